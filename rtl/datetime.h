// Dates and times as text by a pattern ("mmm-dd, yyyy", "c", "hh:nn:ss"...),
// with the names and separators of FormatSettings().
#pragma once

#include <string>
#include <string_view>

namespace rtl {

// DateTime counts days from 30 December 1899: its whole part is the day
// (negative before that day), the absolute value of its fraction the time of
// day. The value is first rounded to whole milliseconds, half up; a time that
// rounds to midnight moves to the next day. Then Pattern is written element by
// element (letters in either case; a run of one letter, whatever its case, is
// one element):
//   d dd / ddd dddd      day of the month, 1 or 2 digits / short, long day name
//   ddddd / dddddd       ShortDateFormat / LongDateFormat, written by these rules
//   m mm                 month, 1 or 2 digits; minutes right after an h element
//   mmm / mmmm (or more) short / long month name (also right after an h element)
//   y yy / yyy (or more) year modulo 100, two digits / year, four digits
//   h hh                 hour, 1 or 2 digits; 12-hour when an am/pm, a/p or ampm
//                        element came before it, or when the first a or h
//                        after it outside quotes begins such an element
//   n nn / s ss / z zz zzz   minutes / seconds / milliseconds, at least 1, 2 (3) digits
//   t / tt               ShortTimeFormat / LongTimeFormat
//   c                    ShortDateFormat, then a blank and LongTimeFormat unless
//                        the time is 00:00:00 (an empty pattern works as "c")
//   am/pm  a/p           the pattern's own "am"/"pm" or "a"/"p", by the hour
//   ampm                 TimeAMString or TimePMString
//   aaa / aaaa           short / long day name
//   e ee / g gg          year within the era, 1 or 2 digits / era name, from
//                        Eras (no era: the year, and no name)
//   / and :              DateSeparator and TimeSeparator
//   '...' and "..."      the text between the quotes
// and any other character as itself. The time formats are 12-hour only by
// their own am/pm elements. Inside ShortDateFormat, LongDateFormat,
// ShortTimeFormat or LongTimeFormat, the elements ddddd, dddddd, t, tt and c
// write nothing. The result is cut after 256 characters.
// Values from 0001-01-01 00:00:00.000 to 9999-12-31 23:59:59.999 (after the
// rounding) are written; others, infinities and NaN give an empty text.
// With the English defaults of TFormatSettings:
//   FormatDateTime("mmm-dd, yyyy", 0.0)          -> "Dec-30, 1899"
//   FormatDateTime("mmm-dd, yyyy", 45000.75)     -> "Mar-15, 2023"
//   FormatDateTime("dddd d/m/yy hh:nn", -1.25)   -> "Friday 29/12/99 06:00"
//   FormatDateTime("h:mm:ss.zzz am/pm", 0.99999999) -> "11:59:59.999 pm"
//   FormatDateTime("", 45000.75)                 -> "3/15/2023 6:00:00 PM"
//   FormatDateTime("yyyy", 2958466.0)            -> ""
std::string FormatDateTime(std::string_view Pattern, double DateTime);

} // namespace rtl
