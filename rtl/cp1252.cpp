#include "rtl/cp1252.h"

#include <array>
#include <cstddef>

namespace rtl {
namespace {

// Unicode of the bytes 0x80 to 0x9F; the rest of Windows-1252 equals Latin-1.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

} // namespace

char32_t Windows1252ToUnicode(uint8_t Byte) {
  if (Byte >= 0x80 && Byte <= 0x9F) return High[Byte - 0x80];
  return Byte;
}

int UnicodeToWindows1252(char32_t Char) {
  if (Char < 0x80 || (Char >= 0xA0 && Char <= 0xFF)) return static_cast<int>(Char);
  for (std::size_t I = 0; I < High.size(); ++I)
    if (High[I] == Char) return static_cast<int>(0x80 + I);
  return -1;
}

} // namespace rtl
