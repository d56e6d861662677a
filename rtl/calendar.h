// The proleptic Gregorian calendar in exact integer arithmetic, counted in
// days from 30 December 1899 (day 0), as the date-time values count them.
#pragma once

#include <cstdint>

namespace rtl {

struct TCivilDate {
  int64_t Year = 1899;
  int Month = 12; // 1..12
  int Day = 30;   // 1..31
};

// The day number of a date; Month 1..12, Day 1..31 (not checked against the month).
//   DaysFromCivil({1899, 12, 30}) -> 0      DaysFromCivil({1, 1, 1}) -> -693593
//   DaysFromCivil({2023, 3, 15})  -> 45000  DaysFromCivil({9999, 12, 31}) -> 2958465
constexpr int64_t DaysFromCivil(const TCivilDate& D) {
  // Years counted from March, so that the leap day ends the year; eras of 400 years.
  const int64_t Y = D.Year - (D.Month <= 2);
  const int64_t Era = (Y >= 0 ? Y : Y - 399) / 400;
  const int64_t YearOfEra = Y - Era * 400;                                                  // 0..399
  const int64_t DayOfYear = (153 * (D.Month + (D.Month > 2 ? -3 : 9)) + 2) / 5 + D.Day - 1; // 0..365
  const int64_t DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
  // 719468 days lie between 0000-03-01 and 1970-01-01, 25569 between 1899-12-30 and 1970-01-01.
  return Era * 146097 + DayOfEra - 719468 + 25569;
}

// The date of a day number; the inverse of DaysFromCivil.
//   CivilFromDays(0) -> 1899-12-30    CivilFromDays(-1) -> 1899-12-29    CivilFromDays(60) -> 1900-02-28
constexpr TCivilDate CivilFromDays(int64_t Days) {
  const int64_t Z = Days - 25569 + 719468;
  const int64_t Era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const int64_t DayOfEra = Z - Era * 146097; // 0..146096
  const int64_t YearOfEra =
      (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;            // 0..399
  const int64_t DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100); // 0..365
  const int64_t MonthFromMarch = (5 * DayOfYear + 2) / 153;                                 // 0..11
  TCivilDate D;
  D.Day = static_cast<int>(DayOfYear - (153 * MonthFromMarch + 2) / 5 + 1);
  D.Month = static_cast<int>(MonthFromMarch < 10 ? MonthFromMarch + 3 : MonthFromMarch - 9);
  D.Year = YearOfEra + Era * 400 + (D.Month <= 2);
  return D;
}

// 0 for Sunday .. 6 for Saturday; day 0 was a Saturday.
constexpr int DayOfWeek(int64_t Days) { return static_cast<int>(((Days + 6) % 7 + 7) % 7); }

} // namespace rtl
