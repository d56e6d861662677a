/*
 * Repeats a forward byte search from the end of the previous hit, on lower-cased local copies of
 * both texts when case is ignored.
 */
#include "numtext/textsearch.h"

#include "rtl/ascii.h"

#include <string>

namespace numtext {

int32_t FindNthOccurrence(std::string_view Sub, std::string_view Text, int32_t Start, int32_t Count,
                          bool IgnoreCase) {
  if (Count <= 0 || Sub.empty()) return 0;
  std::string FoldedSub, FoldedText;
  if (IgnoreCase) {
    FoldedSub = rtl::LowerAscii(Sub);
    FoldedText = rtl::LowerAscii(Text);
    Sub = FoldedSub;
    Text = FoldedText;
  }
  if (Start < 1) Start = 1;
  size_t From = static_cast<size_t>(Start) - 1;
  size_t Found = std::string_view::npos;
  for (int32_t I = 0; I < Count; ++I) {
    // Guards a Start beyond the end. "aa" in "aaaa" with Count 2 searches from 0, then 2, and
    // returns 3.
    if (From > Text.size()) return 0;
    Found = Text.find(Sub, From);
    if (Found == std::string_view::npos) return 0;
    From = Found + Sub.size(); // occurrences never overlap
  }
  return static_cast<int32_t>(Found) + 1;
}

} // namespace numtext
