// FormatDateTime with arbitrary patterns, values (every double, also
// infinities and NaNs) and locale formats of the settings, which the
// elements c, t, tt, ddddd and dddddd expand.
//
// Properties:
//   - it returns (never throws) a text of at most 256 characters;
//   - the text is empty exactly when the value, rounded to milliseconds,
//     lies outside 0001-01-01 .. 9999-12-31;
//   - for a value inside, the date and time that a fixed numeric pattern
//     writes equal those of an independent calendar (std::chrono) and an
//     independent rounding to milliseconds (in long double).
#include "check.h"

#include "rtl/datetime.h"
#include "rtl/formatsettings.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

using fuzz::Check;
using fuzz::Fail;

std::string Write(const std::string& Pattern, double Value) {
  try {
    return rtl::FormatDateTime(Pattern, Value);
  } catch (...) {
    Fail("FormatDateTime threw", Pattern);
  }
}

// Day and millisecond of the day of Value, rounded to milliseconds half up;
// false when the rounding lies too near a half millisecond to tell in long
// double, or outside the years 1 to 9999.
bool Moment(double Value, long long& Day, long long& Ms, bool& Inside) {
  if (!std::isfinite(Value) || std::fabs(Value) > 1e7) return false;
  const long double Whole = std::trunc(static_cast<long double>(Value));
  const long double Exact = std::fabs(static_cast<long double>(Value) - Whole) * 86400000.0L;
  const long double Rounded = std::floor(Exact + 0.5L);
  if (std::fabs(Exact + 0.5L - Rounded) < 1e-6L) return false;
  Day = static_cast<long long>(Whole);
  Ms = static_cast<long long>(Rounded);
  if (Ms == 86400000) {
    ++Day;
    Ms = 0;
  }
  Inside = Day >= -693593 && Day <= 2958465;
  return true;
}

void CheckAgainstCalendar(double Value) {
  if (!std::isfinite(Value) || std::fabs(Value) > 4e6) {
    Check(Write("yyyy", Value).empty(), "a value far outside the years 1 to 9999 gives an empty text");
    return;
  }
  long long Day = 0, Ms = 0;
  bool Inside = false;
  if (!Moment(Value, Day, Ms, Inside)) return;
  const std::string Text = Write("yyyy|mm|dd|hh|nn|ss|zzz", Value);
  if (!Inside) return Check(Text.empty(), "a value outside the years 1 to 9999 gives an empty text");
  // Day 25569 is 1970-01-01, where std::chrono's days count from.
  using namespace std::chrono;
  const year_month_day Date{sys_days{days{Day - 25569}}};
  char Expected[64];
  std::snprintf(Expected, sizeof Expected, "%04d|%02u|%02u|%02lld|%02lld|%02lld|%03lld", int{Date.year()},
                unsigned{Date.month()}, unsigned{Date.day()}, Ms / 3600000, Ms / 60000 % 60, Ms / 1000 % 60,
                Ms % 1000);
  Check(Text == Expected, "the date and time agree with an independent calendar", Text + " / " + Expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzz::TInput In(Data, Size);
  const auto Choice = In.Take<uint8_t>();
  double Value = 0;
  switch (Choice % 4) {
  case 0: // any double
    Value = In.Take<double>();
    break;
  case 1: // days of the years 1 to 9999 and a little beyond
    Value = static_cast<double>(In.Take<int32_t>() % 3700000) + In.Take<uint32_t>() / 4294967296.0;
    break;
  case 2: // days and milliseconds
    Value = static_cast<double>(In.Take<int32_t>() % 3700000) + (In.Take<uint32_t>() % 86400001) / 86400000.0;
    break;
  default: // around the edges of the range
    Value = (Choice & 0x80 ? -693594.0 : 2958466.0) + In.Take<int16_t>() / 65536.0;
    break;
  }

  rtl::TFormatSettings& S = rtl::FormatSettings();
  S = rtl::TFormatSettings{};
  if (Choice & 4) {
    // Locale formats of the input's own: they may hold any element, also
    // those that expand locale formats again.
    S.ShortDateFormat = In.TakeTextToZero();
    S.LongDateFormat = In.TakeTextToZero();
    S.ShortTimeFormat = In.TakeTextToZero();
    S.LongTimeFormat = In.TakeTextToZero();
    S.TimeAMString = In.TakeTextToZero();
    S.DateSeparator = In.Take<char>();
  }
  const std::string Pattern = In.Rest();
  const std::string Text = Write(Pattern, Value);
  Check(Text.size() <= 256, "FormatDateTime writes at most 256 characters", Pattern);

  S = rtl::TFormatSettings{};
  long long Day = 0, Ms = 0;
  bool Inside = false;
  if (Moment(Value, Day, Ms, Inside) && !Inside)
    Check(Write(Pattern, Value).empty(), "a value outside the years 1 to 9999 gives an empty text", Pattern);
  CheckAgainstCalendar(Value);
  return 0;
}
