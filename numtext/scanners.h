// Scanners that read numbers out of text at a 1-based cursor and leave the
// cursor on the first character they did not take.
//
// Texts are Windows-1252 byte strings; positions count from 1, and
// Length + 1 is the position just past the end. The scanners never fail and
// throw nothing: they stop at the first character that does not fit, and a
// caller learns how far they got from the cursor. A text is all number when
// the cursor ends on Length + 1. The cursor must be 1 or more, and the text
// shorter than INT32_MAX characters; a cursor beyond the end gives 0 and
// stays where it is.
#pragma once

#include <cstdint>
#include <string_view>

namespace numtext {

// The largest magnitude the components handle. As a double it is exactly the
// double nearest to 1.7e308.
inline constexpr long double MaxRealRange = 1.7e308L;

// Integers in binary, octal, hexadecimal and signed decimal notation.
//
// Blanks (0x20 only, not tabs) before the number are passed over, but never
// the last character of the text: a text of blanks leaves the cursor on its
// last blank. Letters are upper-cased before they are tested, so hexadecimal
// digits may be written in either case. Digits accumulate modulo 2^32 and the
// bit pattern is read as a signed number: long digit strings wrap silently.
// A text without digits gives 0.
//
//   ScanBinInt("101", Cursor = 1)             -> 5,  Cursor 4
//   ScanBinInt("  101x", Cursor = 1)          -> 5,  Cursor 6   (stops on the 'x')
//   ScanBinInt("12", Cursor = 1)              -> 1,  Cursor 2
//   ScanBinInt("111...1" (32 '1'), Cursor = 1) -> -1, Cursor 33  (bit pattern 0xFFFFFFFF)
//   ScanBinInt("   ", Cursor = 1)             -> 0,  Cursor 3   (on the last blank)
int32_t ScanBinInt(std::string_view Text, int32_t& Cursor);

//   ScanOctInt("777", Cursor = 1)  -> 511, Cursor 4
//   ScanOctInt("78", Cursor = 1)   -> 7,   Cursor 2
//   ScanOctInt(" 17", Cursor = 1)  -> 15,  Cursor 4
int32_t ScanOctInt(std::string_view Text, int32_t& Cursor);

// A '$' that stands at position 1 of the text is passed over; a '$' anywhere
// else is not a digit, also when only blanks stand before it.
//
//   ScanHexInt("$1F", Cursor = 1)      -> 31,  Cursor 4
//   ScanHexInt("ff", Cursor = 1)       -> 255, Cursor 3
//   ScanHexInt("ffffffff", Cursor = 1) -> -1,  Cursor 9
//   ScanHexInt(" $1F", Cursor = 1)     -> 0,   Cursor 2   (the '$' is not at position 1)
//   ScanHexInt("$$1", Cursor = 1)      -> 0,   Cursor 2
int32_t ScanHexInt(std::string_view Text, int32_t& Cursor);

// One optional '+' or '-' after the blanks, taken even when no digit
// follows. A '-' negates modulo 2^32. An empty text leaves the cursor alone.
//
//   ScanDecInt("  -12x", Cursor = 1)     -> -12,         Cursor 6
//   ScanDecInt(" +5", Cursor = 1)        -> 5,           Cursor 4
//   ScanDecInt("-", Cursor = 1)          -> 0,           Cursor 2
//   ScanDecInt("12 3", Cursor = 1)       -> 12,          Cursor 3
//   ScanDecInt("2147483648", Cursor = 1) -> -2147483648, Cursor 11  (wraps)
int32_t ScanDecInt(std::string_view Text, int32_t& Cursor);

// A real number in decimal notation. Its parts, drawn on one text:
//
//     "  -12.50E+3x"
//      ^^            blanks: passed over before the number only
//        ^           sign: '+' or '-', optional
//         ^^         integer digits, any number (also none: ".5")
//           ^        decimal separator, optional; SeparatorMode 1: '.',
//                    2: ',', 3: either, any other: none
//            ^^      fraction digits, any number
//              ^     exponent letter 'E' or 'e', only when ExponentAllowed
//               ^    exponent sign, optional
//                ^   exponent digits
//                 ^  the cursor ends here: the 'x' is not part of the number
//
// Once a digit or the separator has been read, the number ends at the first
// character that cannot continue it: a blank, a sign (except right after the
// exponent letter), a separator after the exponent digits, a second 'E', any
// other character, or the end of the text. The text is rejected instead,
// with the result 0 and the cursor on the offending character,
//   - when only blanks and a sign precede a character that cannot start a
//     number: a letter ("E5", "x"), a second sign, a blank after the sign
//     ("- 1");
//   - when a second separator follows the first ("1..5", "1.5.");
//   - when a separator, blank or 'E' comes right after the exponent letter or
//     its sign, or a second sign after its sign ("1e 5", "1e+-5").
//
// Unfinished numbers have a value: a mantissa without digits (".", "-.",
// ".E5") is 0; an exponent letter without digits ("1e", "1.5E", "-1e+")
// adds nothing. Reaching the end of the text after nothing but blanks and a
// sign ("", "   ", "+") gives 0 with the cursor on Length + 1, just as a
// complete number does.
//
// The value is the text's decimal value correctly rounded to a double,
// independent of the process locale, then limited to +-MaxRealRange. An
// exponent above 4200 is cut to its leading digits up to that value (its
// further digits are read but not used): "1E5000" is read as 1E500. Results
// below the smallest double round to the nearest subnormal or to zero; a
// zero keeps the text's sign ("-0" gives -0.0).
//
//   ScanRealNumber("12.5", true, 1, Cursor = 1)       -> 12.5,     Cursor 5
//   ScanRealNumber(" -3.25E+2x", true, 1, Cursor = 1) -> -325,     Cursor 10
//   ScanRealNumber("1,5", false, 2, Cursor = 1)       -> 1.5,      Cursor 4
//   ScanRealNumber("1,5", true, 1, Cursor = 1)        -> 1,        Cursor 2  (',' is no separator in mode 1)
//   ScanRealNumber("1e", true, 1, Cursor = 1)         -> 1,        Cursor 3
//   ScanRealNumber("-1e400", true, 1, Cursor = 1)     -> -1.7e308, Cursor 7
//   ScanRealNumber("1..5", true, 1, Cursor = 1)       -> 0,        Cursor 3  (rejected)
double ScanRealNumber(std::string_view Text, bool ExponentAllowed, int SeparatorMode, int32_t& Cursor);

} // namespace numtext
