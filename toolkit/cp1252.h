// Texts of the toolkit are Windows-1252 byte strings; Qt holds Unicode. These
// routines convert at that boundary with the full Windows-1252 table (0x80 to
// 0x9F are the typographic characters, not the C1 controls of Latin-1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class QString;

namespace toolkit {

// The Unicode character of one Windows-1252 byte. The five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// controls of the same value, so every byte comes back unchanged.
//   0x41 -> U+0041 'A'
//   0x80 -> U+20AC (euro sign)
//   0xB0 -> U+00B0 (degree sign)
//   0x9F -> U+0178 (Y with diaeresis)
//   0x81 -> U+0081
char32_t Cp1252ToUnicode(uint8_t Byte);

// The Windows-1252 byte of a Unicode character, or -1 when it has none.
//   U+00B0 -> 0xB0
//   U+20AC -> 0x80
//   U+2212 (minus sign) -> -1 (no look-alike '-')
//   U+FF11 (fullwidth digit one) -> -1 (no look-alike '1')
int UnicodeToCp1252(char32_t Char);

// The byte that stands for a character Windows-1252 cannot hold: '?', which
// no number format accepts.
inline constexpr char Cp1252Replacement = '?';

// Whole texts. A character without a Windows-1252 byte becomes '?' (one per
// character, also for characters outside the Basic Multilingual Plane).
//   Cp1252ToQString("\xB0" "C") -> u"°C"
//   QStringToCp1252(u"°C") -> "\xB0" "C"
//   QStringToCp1252(u"1−2") -> "1?2"
QString Cp1252ToQString(std::string_view Text);
std::string QStringToCp1252(const QString& Text);

// Whole texts in UTF-8 (for file names and messages outside Qt).
std::string Cp1252ToUtf8(std::string_view Text);

} // namespace toolkit
