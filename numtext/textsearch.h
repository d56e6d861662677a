// Searching texts.
#pragma once

#include <cstdint>
#include <string_view>

namespace numtext {

// The 1-based position of the Count-th non-overlapping occurrence of Sub in
// Text that begins at Start or later, or 0 when there is none.
int32_t FindNthOccurrence(std::string_view Sub, std::string_view Text, int32_t Start, int32_t Count,
                          bool IgnoreCase);

} // namespace numtext
