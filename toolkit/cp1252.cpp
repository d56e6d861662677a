#include "toolkit/cp1252.h"

#include <QString>

#include <array>

namespace toolkit {

namespace {

// Unicode of the bytes 0x80 to 0x9F; the rest of Windows-1252 equals Latin-1.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

} // namespace

char32_t Cp1252ToUnicode(uint8_t Byte) {
  if (Byte >= 0x80 && Byte <= 0x9F) return HighControls[Byte - 0x80];
  return Byte;
}

int UnicodeToCp1252(char32_t Char) {
  if (Char < 0x80 || (Char >= 0xA0 && Char <= 0xFF)) return static_cast<int>(Char);
  for (size_t I = 0; I < HighControls.size(); ++I)
    if (HighControls[I] == Char) return static_cast<int>(0x80 + I);
  return -1;
}

QString Cp1252ToQString(std::string_view Text) {
  QString Result(static_cast<qsizetype>(Text.size()), Qt::Uninitialized);
  QChar* Out = Result.data();
  for (char C : Text) *Out++ = QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<uint8_t>(C))));
  return Result;
}

std::string QStringToCp1252(const QString& Text) {
  std::string Result;
  Result.reserve(static_cast<size_t>(Text.size()));
  for (qsizetype I = 0; I < Text.size(); ++I) {
    const QChar C = Text[I];
    if (C.isHighSurrogate() && I + 1 < Text.size() && Text[I + 1].isLowSurrogate()) {
      Result.push_back(Cp1252Replacement);
      ++I;
      continue;
    }
    const int Byte = UnicodeToCp1252(C.unicode());
    Result.push_back(Byte < 0 ? Cp1252Replacement : static_cast<char>(Byte));
  }
  return Result;
}

std::string Cp1252ToUtf8(std::string_view Text) { return Cp1252ToQString(Text).toStdString(); }

} // namespace toolkit
