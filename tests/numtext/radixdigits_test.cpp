/*
 * Runs the hexadecimal, octal and binary digit writers over tables of expected texts. A row
 * carries the function to call along with its arguments, so one loop checks all three radixes and
 * a table can mix them.
 */
#include "numtext/radixdigits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using FormatFn = std::string (*)(uint32_t, uint8_t);

struct DigitsRow {
  FormatFn Format;
  uint32_t X;
  uint8_t Count;
  std::string Expected;
};

void CheckRows(const DigitsRow* Begin, const DigitsRow* End) {
  for (const DigitsRow* R = Begin; R != End; ++R) {
    // to_string promotes Count to int, so 8 shows as "8" and not as a control character.
    SCOPED_TRACE(std::to_string(R->X) + " with " + std::to_string(R->Count) + " digits");
    EXPECT_EQ(R->Format(R->X, R->Count), R->Expected);
  }
}

using numtext::FormatBinDigits;
using numtext::FormatHexDigits;
using numtext::FormatOctDigits;

TEST(RadixDigits, HeaderExamples) {
  // A Count of 0 acts as 1: 8 is 10 in octal, so its lowest digit, "0", is the whole text.
  const DigitsRow Rows[] = {
      {FormatHexDigits, 255, 8, "000000FF"},
      {FormatHexDigits, 0x12345678, 4, "5678"},
      {FormatHexDigits, 7, 0, "7"},
      {FormatHexDigits, 1, 200, "0000000000000001"},
      {FormatOctDigits, 8, 8, "00000010"},
      {FormatOctDigits, 8, 0, "0"},
      {FormatOctDigits, 0xFFFFFFFF, 8, "77777777"},
      {FormatOctDigits, 0xFFFFFFFF, 12, "37777777777"},
      {FormatBinDigits, 5, 8, "00000101"},
      {FormatBinDigits, 5, 2, "01"},
      {FormatBinDigits, 5, 0, "1"},
  };
  CheckRows(std::begin(Rows), std::end(Rows));
}

TEST(RadixDigits, WritesExactlyCountLowestDigitsOfTheTwosComplement) {
  // Counts above 16 hexadecimal, 11 octal or 32 binary digits are cut to those widths: 5 with
  // Count 40 gives 29 zeros and "101", 32 characters.
  const DigitsRow Rows[] = {
      {FormatHexDigits, static_cast<uint32_t>(-5), 8, "FFFFFFFB"},
      {FormatHexDigits, 0xABCDEF01, 16, "00000000ABCDEF01"}, // upper-case letters, zeros above 32 bits
      {FormatHexDigits, 0xFFFFFFFF, 255, "00000000FFFFFFFF"},
      {FormatHexDigits, 0, 0, "0"},
      {FormatHexDigits, 0x10, 1, "0"},                  // the high digit is dropped
      {FormatOctDigits, 0xFFFFFFFF, 11, "37777777777"}, // two bits left for the first digit
      {FormatOctDigits, 0, 3, "000"},
      {FormatBinDigits, 0x80000000, 32, "1" + std::string(31, '0')},
      {FormatBinDigits, 5, 40, std::string(29, '0') + "101"},
      {FormatBinDigits, 0xFFFFFFFF, 255, std::string(32, '1')},
  };
  CheckRows(std::begin(Rows), std::end(Rows));
}

} // namespace
