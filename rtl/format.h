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

// One argument of Format: an integer, a real or a string.
struct FormatArg {
  std::variant<int64_t, long double, std::string> Value;
  FormatArg(int V) : Value(int64_t{V}) {}
  FormatArg(long V) : Value(int64_t{V}) {}
  FormatArg(long long V) : Value(int64_t{V}) {}
  FormatArg(unsigned V) : Value(int64_t{V}) {}
  FormatArg(double V) : Value(static_cast<long double>(V)) {}
  FormatArg(long double V) : Value(V) {}
  FormatArg(const char* V) : Value(std::string(V)) {}
  FormatArg(std::string_view V) : Value(std::string(V)) {}
  FormatArg(std::string V) : Value(std::move(V)) {}
};

std::string Format(std::string_view Pattern, std::initializer_list<FormatArg> Args);

} // namespace rtl
