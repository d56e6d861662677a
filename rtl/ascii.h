// ASCII case folding, the one kind the system's texts need: the letters of
// patterns, prefixes, identifiers and digits. Bytes outside 'A'..'Z' and
// 'a'..'z' (Windows-1252 letters among them) are never changed, whatever the
// process locale says.
#pragma once

#include <string>
#include <string_view>

namespace rtl {

// 'A'..'Z' to 'a'..'z'; every other byte unchanged.
constexpr char LowerAscii(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

// 'a'..'z' to 'A'..'Z'; every other byte unchanged.
constexpr char UpperAscii(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C; }

// The text with LowerAscii applied to every byte.
//   LowerAscii("TNumIO \xC4") -> "tnumio \xC4"
inline std::string LowerAscii(std::string_view Text) {
  std::string Lower(Text);
  for (char& C : Lower) C = LowerAscii(C);
  return Lower;
}

// Whether A and B are equal but for the case of ASCII letters.
constexpr bool EqualIgnoringAsciiCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (LowerAscii(A[I]) != LowerAscii(B[I])) return false;
  return true;
}

} // namespace rtl
