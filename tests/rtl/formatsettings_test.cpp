#include "rtl/calendar.h"
#include "rtl/cp1252.h"
#include "rtl/formatsettings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <locale.h>

namespace {

struct TextRow {
  std::string In;
  std::string Out;
};

TEST(Utf8ToWindows1252, HeaderExamples) {
  EXPECT_EQ(rtl::Utf8ToWindows1252("M\xC3\xA4rz"), "M\xE4rz");
  EXPECT_EQ(rtl::Utf8ToWindows1252("\xE2\x82\xAC"), "\x80");
  EXPECT_EQ(rtl::Utf8ToWindows1252("\xC2\x80"), "?");
  EXPECT_EQ(rtl::Utf8ToWindows1252("\xE4\xBB\xA4"), "?");
}

TEST(Windows1252, BothDirectionsAgreeAndEveryByteComesBack) {
  EXPECT_EQ(rtl::Windows1252ToUtf8("12\xB0"), "12\xC2\xB0");
  EXPECT_EQ(rtl::Windows1252ToUtf8("\x80"), "\xE2\x82\xAC");
  for (int B = 0; B < 256; ++B) {
    SCOPED_TRACE(B);
    const char32_t C = rtl::Windows1252ToUnicode(static_cast<uint8_t>(B));
    EXPECT_EQ(rtl::UnicodeToWindows1252(C), B);
    const std::string Byte(1, static_cast<char>(B));
    EXPECT_EQ(rtl::Utf8ToWindows1252(rtl::Windows1252ToUtf8(Byte)), Byte);
  }
  // Characters without a byte, the C1 control at the euro's place among them.
  for (const char32_t C : {char32_t{0x80}, char32_t{0x100}, char32_t{0x2212}, char32_t{0x1F600}})
    EXPECT_EQ(rtl::UnicodeToWindows1252(C), -1);
}

TEST(Utf8ToWindows1252, MapsTheBytes80To9FByTheirOwnCharacters) {
  const TextRow Rows[] = {
      {"\xE2\x80\x9A", "\x82"},         // U+201A single low quotation mark
      {"\xC6\x92", "\x83"},             // U+0192 f with hook
      {"\xE2\x80\xA6", "\x85"},         // U+2026 ellipsis
      {"\xC5\xA0", "\x8A"},             // U+0160 S with caron
      {"\xC5\xBD", "\x8E"},             // U+017D Z with caron
      {"\xE2\x80\x9C", "\x93"},         // U+201C left double quotation mark
      {"\xE2\x80\x94", "\x97"},         // U+2014 em dash
      {"\xE2\x84\xA2", "\x99"},         // U+2122 trade mark
      {"\xC5\xBE", "\x9E"},             // U+017E z with caron
      {"\xC5\xB8", "\x9F"},             // U+0178 Y with diaeresis
      {"\xC2\x81\xC2\x9F", "\x81?"},    // the undefined bytes keep their C1 control; others have none
      {"\xC2\xA0\xC3\xBF", "\xA0\xFF"}, // Latin-1 keeps its bytes
      {"\xE2\x80\xAF", "?"},            // U+202F narrow no-break space
      {"\xF0\x9F\x98\x80", "?"},        // beyond the basic plane
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(R.In);
    EXPECT_EQ(rtl::Utf8ToWindows1252(R.In), R.Out);
  }
}

TEST(Utf8ToWindows1252, MalformedSequencesBecomeOneQuestionMarkEach) {
  const TextRow Rows[] = {
      {"a\x80z", "a?z"},               // a lone continuation byte
      {"\xC3", "?"},                   // cut at the end
      {"\xC3z", "?z"},                 // cut before an ASCII character, which stays
      {"\xC0\xAF", "??"},              // overlong '/'
      {"\xE0\x80\xAF", "???"},         // overlong '/' in three bytes
      {"\xED\xA0\x80", "???"},         // a surrogate
      {"\xF4\x90\x80\x80", "????"},    // beyond U+10FFFF
      {"\xE2\x82z\xC3\xA4", "?z\xE4"}, // a broken sequence does not swallow what follows
      {"\xFF", "?"},
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(R.In);
    EXPECT_EQ(rtl::Utf8ToWindows1252(R.In), R.Out);
  }
}

TEST(StrftimeToPattern, HeaderExamples) {
  EXPECT_EQ(rtl::StrftimeToPattern("%d.%m.%Y"), "dd.mm.yyyy");
  EXPECT_EQ(rtl::StrftimeToPattern("%I:%M:%S %p"), "hh:nn:ss ampm");
  EXPECT_EQ(rtl::StrftimeToPattern("%I:%M:%S %p", true), "hh:nn ampm");
  EXPECT_EQ(rtl::StrftimeToPattern("%Hh%M"), "hh\"h\"nn");
}

TEST(StrftimeToPattern, ConvertsEveryDateAndTimeConversion) {
  struct Row {
    std::string In;
    bool WithoutSeconds;
    std::string Out;
  };
  const Row Rows[] = {
      {"%m/%d/%y", false, "mm/dd/yy"},
      {"%-d.%-m.%Y", false, "d.m.yyyy"},  // the C library's no-padding flag
      {"%e %B %Y", false, "d mmmm yyyy"}, // %e pads with a blank; we write no padding
      {"%a %b %d", false, "ddd mmm dd"},
      {"%A, %h", false, "dddd, mmm"},
      {"%k:%M", false, "h:nn"},
      {"%l:%M %P", false, "h:nn ampm"},
      {"%T", false, "hh:nn:ss"},
      {"%T", true, "hh:nn"},
      {"%r", true, "hh:nn ampm"},
      {"%R", false, "hh:nn"},
      {"%D", false, "mm/dd/yy"},
      {"%F", false, "yyyy-mm-dd"},
      {"%H.%M.%S", true, "hh.nn"}, // the separator before the seconds goes with them
      {"%H:%M:%S Uhr", true, "hh:nn\" Uhr\""},
      {"%d de %B", false, "dd\" de \"mmmm"}, // literal letters are quoted
      {"%Hh\"%M", false, "hh'h\"'nn"},       // with the other quote when the text holds one
      {"%H:%M %Z", false, "hh:nn "},         // conversions without an element are dropped
      {"%Y?%m?%d?", false, "yyyy?mm?dd?"},   // characters that Windows-1252 lacks
      {"100%% %n%t", false, "100%   "},
      {"%EC %Ey %EY %Od", false, "gg e yyyy dd"},
      {"%", false, ""},
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(R.In);
    EXPECT_EQ(rtl::StrftimeToPattern(R.In, R.WithoutSeconds), R.Out);
  }
}

TEST(ParseLocaleEra, HeaderExamples) {
  const auto Reiwa = rtl::ParseLocaleEra("+:2:2020/01/01:+*:Reiwa:%EC%Ey");
  ASSERT_TRUE(Reiwa);
  EXPECT_EQ(*Reiwa, (rtl::TEra{"Reiwa", rtl::DaysFromCivil({2020, 1, 1}), std::numeric_limits<int64_t>::max(),
                               2020, 2, 1}));
  const auto Bc = rtl::ParseLocaleEra("-:1:-0001/12/31:-*:BC:%Ey");
  ASSERT_TRUE(Bc);
  EXPECT_EQ(*Bc, (rtl::TEra{"BC", rtl::DaysFromCivil({-1, 12, 31}), std::numeric_limits<int64_t>::min(), -1,
                            1, -1}));
  EXPECT_FALSE(rtl::ParseLocaleEra("+:1:2020/13/01:+*:X:%Ey"));
}

TEST(ParseLocaleEra, RefusesMalformedEntries) {
  const char* Rows[] = {
      "*:1:2020/01/01:+*:X:%Ey", // no direction
      "+:a:2020/01/01:+*:X:%Ey", // no offset
      "+:1:+*:2020/01/01:X:%Ey", // an open start
      "+:1:2020/01:+*:X:%Ey",    // a date without a day
      "+:1:2020/01/32:+*:X:%Ey", "+:1:2020/01/01:+*", "",
  };
  for (const char* R : Rows) {
    SCOPED_TRACE(R);
    EXPECT_FALSE(rtl::ParseLocaleEra(R));
  }
  const auto Closed = rtl::ParseLocaleEra("+:1:1989/01/08:1989/12/31:X:%EC");
  ASSERT_TRUE(Closed);
  EXPECT_EQ(Closed->EndDay, rtl::DaysFromCivil({1989, 12, 31}));
}

TEST(ReadFormatSettings, TheCLocaleAndMissingLocalesGiveTheDefaults) {
  for (const char* Name : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE", "xx_NOWHERE.UTF-8"}) {
    SCOPED_TRACE(Name);
    EXPECT_TRUE(rtl::ReadFormatSettings(Name) == rtl::TFormatSettings{});
  }
}

TEST(ReadFormatSettings, ReadsGermanFromItsLocale) {
  const locale_t German = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
  if (German == locale_t(0)) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
  freelocale(German);
  const rtl::TFormatSettings S = rtl::ReadFormatSettings("de_DE.UTF-8");
  EXPECT_EQ(S.DecimalSeparator, ',');
  EXPECT_EQ(S.DateSeparator, '.');
  EXPECT_EQ(S.TimeSeparator, ':');
  EXPECT_EQ(S.ShortDateFormat, "dd.mm.yyyy");
  EXPECT_EQ(S.LongDateFormat, "dddd, d. mmmm yyyy");
  EXPECT_EQ(S.ShortTimeFormat, "hh:nn");
  EXPECT_EQ(S.LongTimeFormat, "hh:nn:ss");
  EXPECT_EQ(S.TimeAMString, "AM"); // the locale has none: the English ones stay
  EXPECT_EQ(S.TimePMString, "PM");
  EXPECT_EQ(S.LongMonthNames[2], "M\xE4rz");
  EXPECT_EQ(S.ShortMonthNames[2], "M\xE4r");
  EXPECT_EQ(S.LongMonthNames[11], "Dezember");
  EXPECT_EQ(S.ShortDayNames[0], "So");
  EXPECT_EQ(S.LongDayNames[6], "Samstag");
  EXPECT_TRUE(S.Eras.empty());
}

TEST(FormatSettings, IsReadOnceFromTheEnvironmentAndStaysWritable) {
  rtl::TFormatSettings& S = rtl::FormatSettings();
  EXPECT_EQ(&S, &rtl::FormatSettings());
  EXPECT_TRUE(S == rtl::ReadFormatSettings(""));
  const char Saved = S.DecimalSeparator;
  S.DecimalSeparator = '#';
  EXPECT_EQ(rtl::FormatSettings().DecimalSeparator, '#');
  S.DecimalSeparator = Saved;
}

TEST(FormatSettings, LeavesTheGlobalLocaleAlone) {
  const std::string Before = std::setlocale(LC_ALL, nullptr);
  (void)rtl::ReadFormatSettings("");
  (void)rtl::ReadFormatSettings("de_DE.UTF-8");
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), Before);
}

} // namespace
