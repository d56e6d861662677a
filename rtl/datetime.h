// Dates and times as text by a pattern ("mmm-dd, yyyy", "c", "hh:nn:ss"...),
// with the names and separators of FormatSettings().
#pragma once

#include <string>
#include <string_view>

namespace rtl {

// DateTime counts days from 30 December 1899; its fraction is the time of day.
// The result is at most 256 characters long.
std::string FormatDateTime(std::string_view Pattern, double DateTime);

} // namespace rtl
