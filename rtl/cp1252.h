// The Windows-1252 code page, the one table of the system: the texts of the
// number routines and components are Windows-1252 bytes, and every
// conversion to and from Unicode (UTF-8 here, QString in the toolkit) goes
// through these two functions.
#pragma once

#include <cstdint>

namespace rtl {

// The Unicode character of one Windows-1252 byte. 0x80 to 0x9F are the
// typographic characters (not the C1 controls of Latin-1); the five bytes
// that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to
// the C1 controls of the same value, so every byte comes back unchanged.
//   0x41 -> U+0041 'A'     0x80 -> U+20AC (euro sign)     0xB0 -> U+00B0 (degree sign)
//   0x9F -> U+0178         0x81 -> U+0081
char32_t Windows1252ToUnicode(uint8_t Byte);

// The Windows-1252 byte of a Unicode character, or -1 when it has none.
//   U+00B0 -> 0xB0     U+20AC -> 0x80     U+0080 -> -1 (0x80 is the euro sign)
//   U+2212 (minus sign) -> -1 (no look-alike '-')
int UnicodeToWindows1252(char32_t Char);

} // namespace rtl
