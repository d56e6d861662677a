/*
 * Checks the texts that FormatDateTime writes for date-time values, and the day-number calendar
 * those values count in. Most tests are tables of pattern, value and expected text that ExpectRows
 * runs through FormatDateTime. At builds many of the values with DaysFromCivil, so an error in the
 * calendar would show in formatting tests too; the Calendar tests check it alone, against fixed
 * numbers and a walk over every date. Formatting reads settings shared through FormatSettings(),
 * which the fixture resets before each test and puts back afterwards, so a test may change them.
 */
#include "rtl/calendar.h"
#include "rtl/datetime.h"
#include "rtl/formatsettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The date-time value of a moment, its time of day in milliseconds.
double At(int64_t Year, int Month, int Day, int64_t Ms = 0) {
  const int64_t Days = rtl::DaysFromCivil({Year, Month, Day});
  const double Fraction = static_cast<double>(Ms) / 86'400'000;
  // The fraction counts the time of day away from zero, also before day 0: 06:00 on 29 December
  // 1899 is -1 - 0.25 = -1.25. Adding it would give -0.75, which is 18:00 on the 30th.
  return Days < 0 ? Days - Fraction : Days + Fraction;
}

// Milliseconds since midnight: 14:07:09.045 gives ((14 * 60 + 7) * 60 + 9) * 1000 + 45 = 50829045.
// A whole day is 86400000, so the int arithmetic cannot overflow.
int64_t Time(int H, int N, int S, int Ms = 0) { return ((H * 60 + N) * 60 + S) * 1000 + Ms; }

// Sunday, 5 March 2023, 14:07:09.045.
const double Sunday = At(2023, 3, 5, Time(14, 7, 9, 45));

struct Row {
  const char* Pattern;
  double Value;
  const char* Expected;
};

// Every test starts from the English defaults and leaves the settings as it found them.
class FormatDateTimeTest : public ::testing::Test {
protected:
  void SetUp() override { rtl::FormatSettings() = rtl::TFormatSettings{}; }
  void TearDown() override { rtl::FormatSettings() = Saved; }

  static void ExpectRows(std::initializer_list<Row> Rows) {
    for (const auto& R : Rows) {
      // The trace names the row, and EXPECT_EQ lets the later rows run after a failure.
      SCOPED_TRACE(::testing::Message() << '"' << R.Pattern << "\" at " << R.Value);
      EXPECT_EQ(rtl::FormatDateTime(R.Pattern, R.Value), R.Expected);
    }
  }

private:
  // Copied when the fixture is constructed, which GoogleTest does for each test before SetUp. A
  // copy taken after the reset would hold the defaults, and TearDown would lose the earlier
  // settings.
  rtl::TFormatSettings Saved = rtl::FormatSettings();
};

// Day 45000 is 15 March 2023, and .75 of a day is 18:00. 0.99999999 of a day is 86399999.136 ms
// and rounds to the last millisecond before midnight. An empty pattern writes date and time as "c"
// does.
TEST_F(FormatDateTimeTest, HeaderExamples) {
  ExpectRows({
      {"mmm-dd, yyyy", 0.0, "Dec-30, 1899"},
      {"mmm-dd, yyyy", 45000.75, "Mar-15, 2023"},
      {"dddd d/m/yy hh:nn", -1.25, "Friday 29/12/99 06:00"},
      {"h:mm:ss.zzz am/pm", 0.99999999, "11:59:59.999 pm"},
      {"", 45000.75, "3/15/2023 6:00:00 PM"},
      {"yyyy", 2958466.0, ""},
  });
}

// The month, day, hour, minute, second and millisecond of this moment all differ, so a row shows
// which part was written, and the one-digit ones show the padding. A run longer than the longest
// form of its letter writes that longest form.
TEST_F(FormatDateTimeTest, WritesEveryElement) {
  ExpectRows({
      {"d", Sunday, "5"},
      {"dd", Sunday, "05"},
      {"ddd", Sunday, "Sun"},
      {"dddd", Sunday, "Sunday"},
      {"ddddd", Sunday, "3/5/2023"},
      {"dddddd", Sunday, "Sunday, March 5, 2023"},
      {"ddddddddd", Sunday, "Sunday, March 5, 2023"},
      {"m", Sunday, "3"},
      {"mm", Sunday, "03"},
      {"mmm", Sunday, "Mar"},
      {"mmmm", Sunday, "March"},
      {"mmmmmm", Sunday, "March"},
      {"y", Sunday, "23"},
      {"yy", Sunday, "23"},
      {"yyy", Sunday, "2023"},
      {"yyyyy", Sunday, "2023"},
      {"h", Sunday, "14"},
      {"hh", Sunday, "14"},
      {"hhh", Sunday, "14"},
      {"n", Sunday, "7"},
      {"nn", Sunday, "07"},
      {"nnn", Sunday, "07"},
      {"s", Sunday, "9"},
      {"ss", Sunday, "09"},
      {"sss", Sunday, "09"},
      {"z", Sunday, "45"},
      {"zz", Sunday, "45"},
      {"zzz", Sunday, "045"},
      {"zzzz", Sunday, "045"},
      {"t", Sunday, "2:07 PM"},
      {"tt", Sunday, "2:07:09 PM"},
      {"c", Sunday, "3/5/2023 2:07:09 PM"},
      {"am/pm", Sunday, "pm"},
      {"AM/PM", Sunday, "PM"},
      {"aM/Pm", Sunday, "Pm"}, // the pattern's own letters
      {"a/p", Sunday, "p"},
      {"A/P", Sunday, "P"},
      {"ampm", Sunday, "PM"},
      {"aaa", Sunday, "Sun"},
      {"aaaa", Sunday, "Sunday"},
      {"e", Sunday, "2023"}, // no alternative calendar: the year, and no era name
      {"g", Sunday, ""},
      {"/", Sunday, "/"},
      {":", Sunday, ":"},
      {"'dd' \"mm\"", Sunday, "dd mm"},
      {"'it''s'", Sunday, "its"},
      {"'open", Sunday, "open"}, // an unclosed quote runs to the end
      {"x#-, ", Sunday, "x#-, "},
      {"b", Sunday, "b"}, // letters without a meaning stand for themselves
      {"a aa", Sunday, "a aa"},
  });
}

// A change of case does not end a run: "Dd" is one dd and gives "05", where two separate d
// elements would give "55".
TEST_F(FormatDateTimeTest, RunsOfOneLetterInMixedCaseAreOneElement) {
  ExpectRows({
      {"Dd", Sunday, "05"},
      {"dD", Sunday, "05"},
      {"mM", Sunday, "03"},
      {"MmM", Sunday, "Mar"},
      {"YYyy", Sunday, "2023"},
      {"hH:Nn", Sunday, "14:07"},
      {"DDDD", Sunday, "Sunday"},
  });
}

// Whether m or mm is the month depends on the last letter element before it. Month 3 and minute 7
// differ, so each row shows which was meant.
TEST_F(FormatDateTimeTest, MonthElementAfterAnHourElementIsMinutes) {
  ExpectRows({
      {"hh:mm", Sunday, "14:07"},
      {"h:m", Sunday, "14:7"},
      {"hh 'x' mm", Sunday, "14 x 07"},       // quoted text and other characters do not count
      {"hh:nn:ss mm", Sunday, "14:07:09 03"}, // the previous letter element is s
      {"mm hh", Sunday, "03 14"},
      {"h mmm", Sunday, "14 Mar"}, // only m and mm turn into minutes
      {"h mmmm", Sunday, "14 March"},
  });
}

// An h looks at the whole pattern: an am/pm element before it is enough, and one after it counts
// unless another h comes first. On this clock 14 becomes 2, and both 0 and 12 are written as 12.
TEST_F(FormatDateTimeTest, HoursAreOnATwelveHourClockOnlyWithAnAmPmElement) {
  const double Midnight = At(2023, 3, 5);
  const double Noon = At(2023, 3, 5, Time(12, 0, 0));
  const double One = At(2023, 3, 5, Time(1, 5, 0));
  ExpectRows({
      {"h a/p", Midnight, "12 a"},
      {"h a/p", Noon, "12 p"},
      {"h a/p", One, "1 a"},
      {"hh am/pm", Sunday, "02 pm"},
      {"am/pm h", Sunday, "pm 2"}, // an earlier element counts
      {"h ampm", Sunday, "2 PM"},
      {"h 'am/pm'", Sunday, "14 am/pm"}, // not inside quotes
      {"h aaa", Sunday, "14 Sun"},       // the first a begins no am/pm element
      {"h h a/p", Sunday, "14 2 p"},     // for the first h, the second h comes first
      {"h:nn b a/p", Sunday, "2:07 b p"},
      {"h:nn", Midnight, "0:00"},
  });
}

TEST_F(FormatDateTimeTest, WritesTheNamesAndSeparatorsOfTheSettings) {
  rtl::TFormatSettings& S = rtl::FormatSettings();
  S.DateSeparator = '.';
  S.TimeSeparator = '-';
  // The arrays count from zero, so index 2 is March and day 0 is Sunday. The byte E4 has to come
  // out unchanged.
  S.ShortMonthNames[2] = "M\xE4r";
  S.LongDayNames[0] = "Sonntag";
  S.TimePMString = "nachm.";
  ExpectRows({
      {"dd/mm/yyyy hh:nn", Sunday, "05.03.2023 14-07"},
      {"mmm dddd h ampm", Sunday, "M\xE4r Sonntag 2 nachm."},
      {"'/:'", Sunday, "/:"}, // quoted separators are text
  });
}

// "c" is the short date, a blank and the long time, the time being left out when hours, minutes
// and seconds are all zero. A format taken from the settings is expanded apart from the pattern
// around it, so the am/pm before "t" does not reach its hours.
TEST_F(FormatDateTimeTest, LocaleFormatsAreExpandedOnceAndOnTheirOwn) {
  rtl::TFormatSettings& S = rtl::FormatSettings();
  S.ShortDateFormat = "dd/mm/yyyy";
  S.LongTimeFormat = "hh:nn:ss";
  S.ShortTimeFormat = "hh:nn";
  ExpectRows({
      {"c", Sunday, "05/03/2023 14:07:09"},
      {"am/pm t", Sunday, "pm 14:07"},                         // the time format keeps its own 24-hour clock
      {"c", At(2023, 3, 5), "05/03/2023"},                     // midnight: no time
      {"c", At(2023, 3, 5, Time(0, 0, 0, 500)), "05/03/2023"}, // milliseconds do not count
      {"c", At(2023, 3, 5, Time(0, 0, 1)), "05/03/2023 00:00:01"},
  });
  // Five locale elements stand between the brackets; each writes nothing, which leaves the four
  // blanks between them. Without that rule a short date format containing "ddddd" would expand
  // itself without end.
  S.ShortDateFormat = "d[ddddd dddddd c t tt]m";
  S.LongDateFormat = "[c]";
  S.ShortTimeFormat = "h:mm";
  ExpectRows({
      {"ddddd", Sunday, "5[    ]3"}, // further locale formats write nothing inside one
      {"dddddd", Sunday, "[]"},
      {"t", Sunday, "14:07"}, // minutes after an h element inside the format
  });
}

// The time is rounded before the date is split: 0.9999999999 of a day is 86399999.99 ms, rounds to
// 86400000 and so becomes 00:00 of the next day. Rounding the time alone would write 24:00 or the
// wrong date.
TEST_F(FormatDateTimeTest, RoundsToMillisecondsHalfUpAndCarriesTheDate) {
  ExpectRows({
      {"hh:nn:ss.zzz", 1.0 / 2048, "00:00:42.188"}, // exactly 42187.5 ms
      {"hh:nn:ss.zzz", 0.5, "12:00:00.000"},
      {"yyyy-mm-dd hh:nn:ss.zzz", At(2023, 3, 15) + 0.9999999999, "2023-03-16 00:00:00.000"},
      {"yyyy-mm-dd hh:nn:ss.zzz", 0.9999999999, "1899-12-31 00:00:00.000"},
      {"yyyy-mm-dd hh:nn:ss.zzz", -1.9999999999, "1899-12-30 00:00:00.000"}, // 29th, 24:00
      {"yyyy-mm-dd dddd", At(2023, 2, 28) + 0.99999999999, "2023-03-01 Wednesday"},
      {"yyyy-mm-dd hh:nn", -1.25, "1899-12-29 06:00"},
      {"yyyy-mm-dd hh:nn", -0.5, "1899-12-30 12:00"}, // the whole part of -0.5 is day 0
      {"hh:nn:ss.zzz", 1e-300, "00:00:00.000"},
  });
}

// Years divisible by 100 are leap years only if 400 divides them too, so 1900 has no 29 February
// and 2000 has one.
TEST_F(FormatDateTimeTest, CalendarIsProlepticGregorian) {
  ExpectRows({
      {"yyyy-mm-dd ddd", 0, "1899-12-30 Sat"},
      {"yyyy-mm-dd ddd", 2, "1900-01-01 Mon"},
      {"yyyy-mm-dd", 60, "1900-02-28"},
      {"yyyy-mm-dd", 61, "1900-03-01"}, // 1900 is no leap year
      {"yyyy-mm-dd", 36585, "2000-02-29"},
      {"yyyy-mm-dd", -1, "1899-12-29"},
      {"yyyy-mm-dd ddd yy", -693593, "0001-01-01 Mon 01"},
      {"yyyy-mm-dd", 2958465, "9999-12-31"},
  });
}

TEST(Calendar, HeaderExamples) {
  EXPECT_EQ(rtl::DaysFromCivil({1899, 12, 30}), 0);
  EXPECT_EQ(rtl::DaysFromCivil({1, 1, 1}), -693593);
  EXPECT_EQ(rtl::DaysFromCivil({2023, 3, 15}), 45000);
  EXPECT_EQ(rtl::DaysFromCivil({9999, 12, 31}), 2958465);
  const struct {
    int64_t Days;
    rtl::TCivilDate Date;
  } Rows[] = {{0, {1899, 12, 30}}, {-1, {1899, 12, 29}}, {60, {1900, 2, 28}}};
  for (const auto& R : Rows) {
    SCOPED_TRACE(R.Days);
    const rtl::TCivilDate D = rtl::CivilFromDays(R.Days);
    EXPECT_EQ(D.Year, R.Date.Year);
    EXPECT_EQ(D.Month, R.Date.Month);
    EXPECT_EQ(D.Day, R.Date.Day);
  }
}

TEST(Calendar, DayNumbersFollowTheDatesOneByOne) {
  // Walks every day from 0001-01-01 to 9999-12-31 along an independent calendar.
  rtl::TCivilDate D{1, 1, 1};
  auto Leap = [](int64_t Y) { return (Y % 4 == 0 && Y % 100 != 0) || Y % 400 == 0; };
  for (int64_t Day = -693593; Day <= 2958465; ++Day) {
    const rtl::TCivilDate C = rtl::CivilFromDays(Day);
    // Both directions are checked at each of the 3652059 days: the number to the date, and the
    // date back to the number.
    if (C.Year != D.Year || C.Month != D.Month || C.Day != D.Day || rtl::DaysFromCivil(D) != Day) {
      // FAIL leaves the test at the first wrong day; going on could report the same error for
      // millions of days.
      FAIL() << "day " << Day << " gives " << C.Year << '-' << C.Month << '-' << C.Day;
    }
    // Built anew for each day because the length of February depends on the year reached.
    const int Length[] = {31, Leap(D.Year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (++D.Day > Length[D.Month - 1]) {
      D.Day = 1;
      if (++D.Month > 12) {
        D.Month = 1;
        ++D.Year;
      }
    }
  }
  // Sunday is 0, so 6 is the Saturday of day 0 and 1 the Monday of 1 January of the year 1.
  EXPECT_EQ(rtl::DayOfWeek(0), 6);
  EXPECT_EQ(rtl::DayOfWeek(-693593), 1);
}

// The fraction of -693593.99999 is a time late on the first valid day, so the value still counts
// as inside. 1e300, the infinities and NaN fit no 64-bit day number, and converting them to one
// would be undefined.
TEST_F(FormatDateTimeTest, ValuesOutsideYears1To9999GiveAnEmptyText) {
  ExpectRows({
      {"yyyy-mm-dd", -693593.99999, "0001-01-01"},
      {"yyyy-mm-dd", -693594.0, ""},
      {"yyyy-mm-dd", 2958465.9999, "9999-12-31"},
      {"yyyy-mm-dd", 2958465.9999999995, ""}, // rounds into the year 10000
      {"yyyy-mm-dd", 2958466.0, ""},
      {"yyyy-mm-dd", 1e300, ""},
      {"yyyy-mm-dd", -1e300, ""},
      {"yyyy-mm-dd", std::numeric_limits<double>::infinity(), ""},
      {"yyyy-mm-dd", -std::numeric_limits<double>::infinity(), ""},
      {"yyyy-mm-dd", std::numeric_limits<double>::quiet_NaN(), ""},
  });
}

// Fifty times "March " would be 300 characters. The cut falls on a character and not on an
// element: after 255 dashes only the "2" of 2023 has room.
TEST_F(FormatDateTimeTest, ResultIsCutAfter256Characters) {
  std::string Pattern;
  for (int I = 0; I < 50; ++I) Pattern += "mmmm ";
  const std::string Text = rtl::FormatDateTime(Pattern, Sunday);
  EXPECT_EQ(Text.size(), 256u);
  EXPECT_EQ(Text.substr(0, 12), "March March ");
  EXPECT_EQ(rtl::FormatDateTime("'" + std::string(300, 'x') + "'", Sunday), std::string(256, 'x'));
  EXPECT_EQ(rtl::FormatDateTime(std::string(255, '-') + "yyyy", Sunday), std::string(255, '-') + "2");
}

TEST_F(FormatDateTimeTest, ErasOfAnAlternativeCalendar) {
  rtl::TFormatSettings& S = rtl::FormatSettings();
  // The last three numbers are a calendar year, the era year it stands for and the direction of
  // counting. 2023 gives 2023 - 2019 + 1 = 5; with direction -1, 1890 gives 1900 - 1890 + 1 = 11.
  // An era counted backwards has its later end first.
  S.Eras = {
      {"Heisei", rtl::DaysFromCivil({1989, 1, 8}), rtl::DaysFromCivil({2019, 4, 30}), 1989, 1, 1},
      {"Reiwa", rtl::DaysFromCivil({2019, 5, 1}), std::numeric_limits<int64_t>::max(), 2019, 1, 1},
      {"Before", rtl::DaysFromCivil({1900, 12, 31}), std::numeric_limits<int64_t>::min(), 1900, 1, -1},
  };
  ExpectRows({
      {"g e", Sunday, "Reiwa 5"},
      {"gg ee", Sunday, "Reiwa 05"},
      {"g e", At(2000, 1, 1), "Heisei 12"},
      {"g e", At(2019, 4, 30), "Heisei 31"},
      {"g e", At(2019, 5, 1), "Reiwa 1"},
      {"g e", At(1890, 6, 1), "Before 11"}, // counted backwards
      {"[g] e", At(1950, 1, 1), "[] 1950"}, // no era covers it
  });
}

} // namespace
