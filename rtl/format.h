// A printf-like formatting routine with the texts of the display label:
// conversions d, x, e, f, g and s, '*' for width and precision, '-' for left
// justification. The decimal separator is FormatSettings().DecimalSeparator.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace rtl {

// One argument of Format: an integer, a real or a string. Unsigned 64-bit
// integers are taken modulo 2^64 as signed ones (%x writes them unchanged).
struct FormatArg {
  std::variant<int64_t, long double, std::string> Value;
  FormatArg(int V) : Value(int64_t{V}) {}
  FormatArg(long V) : Value(int64_t{V}) {}
  FormatArg(long long V) : Value(int64_t{V}) {}
  FormatArg(unsigned V) : Value(int64_t{V}) {}
  FormatArg(unsigned long V) : Value(static_cast<int64_t>(V)) {}
  FormatArg(unsigned long long V) : Value(static_cast<int64_t>(V)) {}
  FormatArg(double V) : Value(static_cast<long double>(V)) {}
  FormatArg(long double V) : Value(V) {}
  FormatArg(const char* V) : Value(std::string(V)) {}
  FormatArg(std::string_view V) : Value(std::string(V)) {}
  FormatArg(std::string V) : Value(std::move(V)) {}
};

// Writes Args into Pattern. A specifier is '%' ['-'] [width] ['.' precision]
// conversion, where width and precision are digits or '*' (taken from the
// next argument, an integer; a negative width from '*' justifies left, a
// negative precision counts as none), and "%%" writes '%'. The conversion,
// in either case:
//   d  an integer in decimal, at least precision digits (zeros in front);
//   x  an integer as an unsigned 64-bit number in upper-case hexadecimal,
//      at least precision digits;
//   e  a real as d.dddE+ddd, precision (at least 2, default 15) significant digits;
//   g  a real in the shortest of plain and exponent form, precision (at least
//      2, default 15) significant digits;
//   f  a real with precision decimals (default 2), in exponent form from 1E18 on;
//   s  a string, at most precision characters.
// Reals are rounded half up from their 18-significant-digit approximation and
// written 'INF', '-INF' or 'NAN' when not finite. The text is padded with
// blanks to width, on the left unless '-' is given. A bad specifier, a
// missing argument or one of the wrong kind raises EConvertError.
//   Format("%*.*f", {1, 2, 0.125})     -> "0.13"
//   Format("%*.*g", {1, 2, 12345.678}) -> "1.2E004"
//   Format("%*.*e", {1, 3, 12345.678}) -> "1.23E+004"
//   Format("%*.*d", {1, 5, -42})       -> "-00042"
//   Format("%*.*x", {1, 4, 300})       -> "012C"
//   Format("[%-4s|%3d]", {"ab", 7})    -> "[ab  |  7]"
std::string Format(std::string_view Pattern, std::initializer_list<FormatArg> Args);

// One real conversion of Format on its own: Conversion 'e', 'f' or 'g' (in
// either case; any other letter counts as 'g'), Precision as after the '.'
// (negative: none), and Separator as the decimal separator. The same text
// as Format's, without a pattern to read or arguments to hold.
//   FormatReal('f', 0.125, 2, '.')      -> "0.13"
//   FormatReal('g', 12345.678, 2, ',')  -> "1,2E004"
//   FormatReal('e', -0.0, 3, '.')       -> "0.00E+000"
//   FormatReal('f', 1e20, 2, '.')       -> "1E20"
std::string FormatReal(char Conversion, double X, int Precision, char Separator);
std::string FormatReal(char Conversion, long double X, int Precision, char Separator);

} // namespace rtl
