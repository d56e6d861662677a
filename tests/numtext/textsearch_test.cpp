/*
 * Checks numtext::FindNthOccurrence against a table in which each row holds the arguments of one
 * call and the position it must return, so a new case needs only a new row.
 */
#include "numtext/textsearch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SearchRow {
  const char* Sub;
  const char* Text;
  int32_t Start;
  int32_t Count;
  bool IgnoreCase;
  // Counted from 1 at the beginning of Text, not from Start: "." in "1.2.3" searched from 3 gives
  // 4. 0 means no such occurrence.
  int32_t Expected;
};

TEST(FindNthOccurrence, CountsNonOverlappingOccurrencesFromStart) {
  const SearchRow Rows[] = {
      {".", "1.2.3", 1, 1, false, 2},      {".", "1.2.3", 1, 2, false, 4},  {".", "1.2.3", 1, 3, false, 0},
      {".", "1.2.3", 3, 1, false, 4},      {".", "1.2.3", 0, 1, false, 2}, // Start below 1 counts as 1
      {".", "1.2.3", 6, 1, false, 0},      {".", "1.2.3", 99, 1, false, 0}, {".", "1.2", 3, 1, true, 0},
      {"aa", "aaaa", 1, 2, false, 3}, // the occurrence at 2 overlaps the first
      {"aa", "aaaa", 1, 3, false, 0},      {"AB", "xxabAB", 1, 1, true, 3}, {"AB", "xxabAB", 1, 1, false, 5},
      {"\xC4", "\xE4\xC4", 1, 1, true, 2}, // only ASCII letters fold
      {".", "1.2.3", 1, 0, false, 0},      {".", "1.2.3", 1, -1, false, 0}, {"", "1.2.3", 1, 1, false, 0},
      {".", "", 1, 1, false, 0},
  };
  for (const auto& R : Rows) {
    // Rows that differ only in Start, Count or IgnoreCase share the same trace text.
    SCOPED_TRACE(std::string(R.Sub) + " in " + R.Text);
    EXPECT_EQ(numtext::FindNthOccurrence(R.Sub, R.Text, R.Start, R.Count, R.IgnoreCase), R.Expected);
  }
}

} // namespace
