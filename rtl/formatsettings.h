// The process-wide locale data that the number and date-time texts use.
// All texts are Windows-1252 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// One era of an alternative calendar: the days from StartDay to EndDay
// (either order; day numbers as date-time values count them) have the year
// numbers Offset + Direction * (Year - StartYear).
struct TEra {
  std::string Name;
  int64_t StartDay = 0;
  int64_t EndDay = 0;
  int64_t StartYear = 0;
  int64_t Offset = 1;
  int Direction = 1; // +1 or -1
  friend bool operator==(const TEra&, const TEra&) = default;
};

struct TFormatSettings {
  char DecimalSeparator = '.';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  // Date-time patterns, written by the elements ddddd, dddddd, t, tt and c.
  std::string ShortDateFormat = "M/d/yyyy";
  std::string LongDateFormat = "dddd, mmmm d, yyyy";
  std::string ShortTimeFormat = "h:nn AMPM";
  std::string LongTimeFormat = "h:nn:ss AMPM";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames{"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
  // Sunday first.
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
  // The eras of the locale's alternative calendar, if it has one (elements e
  // and g); empty for the plain Gregorian calendar.
  std::vector<TEra> Eras;
  friend bool operator==(const TFormatSettings&, const TFormatSettings&) = default;
};

// The process-wide settings, filled once from the user's locale on first use.
// Writable: programs and tests may change any field.
TFormatSettings& FormatSettings();

// The settings of the named locale ("" for the user's locale from the
// environment), read through a private locale object; the process's global
// locale is neither read nor changed. A locale that does not exist, and the
// "C"/"POSIX" locale, give the defaults above; a name or designator the locale
// leaves empty keeps its English default, and a decimal separator that is not
// one Windows-1252 character stays '.'.
//   ReadFormatSettings("C")           -> DecimalSeparator '.', ShortDateFormat "M/d/yyyy"
//   ReadFormatSettings("de_DE.UTF-8") -> DecimalSeparator ',', LongMonthNames[2] "M\xE4rz",
//                                        ShortDateFormat "dd.mm.yyyy", LongTimeFormat "hh:nn:ss",
//                                        TimeAMString "AM" (the locale has none)
//   ReadFormatSettings("xx_NOWHERE")  -> the defaults
TFormatSettings ReadFormatSettings(const char* LocaleName);

// Windows-1252 bytes of a UTF-8 text, by UnicodeToWindows1252 (cp1252.h); a
// character that Windows-1252 lacks, and a malformed sequence, become '?'.
//   Utf8ToWindows1252("M\xC3\xA4rz")   -> "M\xE4rz"
//   Utf8ToWindows1252("\xE2\x82\xAC")  -> "\x80"  (the euro sign)
//   Utf8ToWindows1252("\xC2\x80")      -> "?"     (U+0080 has no Windows-1252 byte)
//   Utf8ToWindows1252("\xE4\xBB\xA4")  -> "?"
std::string Utf8ToWindows1252(std::string_view Text);

// UTF-8 of a Windows-1252 text, by Windows1252ToUnicode (cp1252.h): the five
// bytes that Windows-1252 leaves undefined become the C1 controls of the same
// value, so that Utf8ToWindows1252 gives every byte back.
//   Windows1252ToUtf8("12\xB0")  -> "12\xC2\xB0"   (the degree sign)
//   Windows1252ToUtf8("\x80")    -> "\xE2\x82\xAC" (the euro sign)
std::string Windows1252ToUtf8(std::string_view Text);

// A strftime-style date or time format of the C library as a date-time
// pattern; conversions without a counterpart are dropped, literal letters are
// quoted. WithoutSeconds drops the seconds and the text in front of them.
//   StrftimeToPattern("%d.%m.%Y")          -> "dd.mm.yyyy"
//   StrftimeToPattern("%I:%M:%S %p")       -> "hh:nn:ss ampm"
//   StrftimeToPattern("%I:%M:%S %p", true) -> "hh:nn ampm"
//   StrftimeToPattern("%Hh%M")             -> "hh\"h\"nn"
std::string StrftimeToPattern(std::string_view Format, bool WithoutSeconds = false);

// One era entry of the C library's alternative calendar,
// "direction:offset:start:end:name:format" with dates "yyyy/mm/dd" (a '-' in
// front of a year before year 1) and "+*" / "-*" for an open end; nothing for
// a malformed entry.
//   ParseLocaleEra("+:2:2020/01/01:+*:Reiwa:%EC%Ey") -> {"Reiwa", 2020-01-01, end of time, 2020, 2, +1}
//   ParseLocaleEra("-:1:-0001/12/31:-*:BC:%Ey")      -> {"BC", -0001-12-31, start of time, -1, 1, -1}
//   ParseLocaleEra("+:1:2020/13/01:+*:X:%Ey")        -> nothing (no month 13)
std::optional<TEra> ParseLocaleEra(std::string_view Entry);

} // namespace rtl
