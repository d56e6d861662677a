/*
 * Converts whole texts by running each character through the run-time library's table. On the way
 * back a character without a byte comes as -1 and is replaced.
 */
#include "toolkit/cp1252.h"

#include "rtl/cp1252.h"

#include <QString>

namespace toolkit {

// The table is the run-time library's, the one of the whole system.
char32_t Cp1252ToUnicode(uint8_t Byte) { return rtl::Windows1252ToUnicode(Byte); }

int UnicodeToCp1252(char32_t Char) { return rtl::UnicodeToWindows1252(Char); }

QString Cp1252ToQString(std::string_view Text) {
  // Leaves the units unset, so the loop must write exactly one for each byte.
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
    // A pair such as D83D DE00 is one character, so both units together give one '?', not two.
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
