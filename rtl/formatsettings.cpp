#include "rtl/formatsettings.h"

#include "rtl/calendar.h"
#include "rtl/cp1252.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <limits>
#include <locale.h>
#include <optional>

namespace rtl {
namespace {

// The Windows-1252 byte of a character, '?' where it has none.
char Windows1252Byte(char32_t C) {
  const int Byte = UnicodeToWindows1252(C);
  return Byte < 0 ? '?' : static_cast<char>(Byte);
}

bool IsAsciiLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }

// Skips the flags, field width and E/O modifier of a strftime conversion that
// starts after the '%' at Pos; returns the conversion letter (0 at the end)
// and leaves Pos on it. NoPadding tells whether the '-' or '_' flag was given.
char ConversionLetter(std::string_view Format, size_t& Pos, bool& NoPadding, bool& EraModifier) {
  NoPadding = false;
  EraModifier = false;
  while (Pos < Format.size() && (Format[Pos] == '-' || Format[Pos] == '_' || Format[Pos] == '0' ||
                                 Format[Pos] == '^' || Format[Pos] == '#')) {
    if (Format[Pos] == '-' || Format[Pos] == '_') NoPadding = true;
    ++Pos;
  }
  while (Pos < Format.size() && Format[Pos] >= '0' && Format[Pos] <= '9') ++Pos;
  if (Pos < Format.size() && (Format[Pos] == 'E' || Format[Pos] == 'O')) {
    EraModifier = Format[Pos] == 'E';
    ++Pos;
  }
  return Pos < Format.size() ? Format[Pos] : 0;
}

// The pattern elements of the strftime conversions; nullptr for those without one.
const char* PatternOf(char Letter, bool NoPadding, bool EraModifier) {
  if (EraModifier) {
    switch (Letter) {
    case 'C':
      return "gg";
    case 'y':
      return "e";
    case 'Y':
      return "yyyy";
    default:
      break;
    }
  }
  switch (Letter) {
  case 'a':
    return "ddd";
  case 'A':
    return "dddd";
  case 'b':
  case 'h':
    return "mmm";
  case 'B':
    return "mmmm";
  case 'd':
    return NoPadding ? "d" : "dd";
  case 'e':
    return "d";
  case 'm':
    return NoPadding ? "m" : "mm";
  case 'y':
    return "yy";
  case 'Y':
    return "yyyy";
  case 'H':
  case 'I':
    return NoPadding ? "h" : "hh";
  case 'k':
  case 'l':
    return "h";
  case 'M':
    return NoPadding ? "n" : "nn";
  case 'S':
    return NoPadding ? "s" : "ss";
  case 'p':
  case 'P':
    return "ampm";
  case 'D':
    return "mm/dd/yy";
  case 'F':
    return "yyyy-mm-dd";
  case 'T':
    return "hh:nn:ss";
  case 'R':
    return "hh:nn";
  case 'r':
    return "hh:nn:ss ampm";
  default:
    return nullptr;
  }
}

// Literal text of a pattern: quoted when it holds a letter, which would
// otherwise read as an element.
void AppendLiteral(std::string& Out, std::string_view Text) {
  bool HasLetter = false;
  for (char C : Text) HasLetter = HasLetter || IsAsciiLetter(C);
  if (!HasLetter) {
    Out += Text;
    return;
  }
  const char Quote = Text.find('"') == std::string_view::npos ? '"' : '\'';
  Out += Quote;
  for (char C : Text)
    if (C != Quote) Out += C;
  Out += Quote;
}

// The C library's compound conversions %T, %R and %r, written out, so that
// the separators and the order of the fields can be read.
std::string ExpandCompounds(std::string_view Format, std::string_view AmPmTimeFormat) {
  std::string Out;
  for (size_t I = 0; I < Format.size(); ++I) {
    if (Format[I] != '%' || I + 1 >= Format.size()) {
      Out += Format[I];
      continue;
    }
    const char L = Format[I + 1];
    if (L == 'T')
      Out += "%H:%M:%S";
    else if (L == 'R')
      Out += "%H:%M";
    else if (L == 'D')
      Out += "%m/%d/%y";
    else if (L == 'F')
      Out += "%Y-%m-%d";
    else if (L == 'r')
      Out += AmPmTimeFormat.empty() ? std::string_view("%I:%M:%S %p") : AmPmTimeFormat;
    else {
      Out += Format.substr(I, 2);
    }
    ++I;
  }
  return Out;
}

// The first character after the first conversion of a format, when it can
// serve as a separator (not a letter, digit, control character or '?').
std::optional<char> FirstSeparator(std::string_view Format) {
  size_t Pos = Format.find('%');
  if (Pos == std::string_view::npos) return std::nullopt;
  ++Pos;
  bool NoPadding, EraModifier;
  if (ConversionLetter(Format, Pos, NoPadding, EraModifier) == 0) return std::nullopt;
  if (++Pos >= Format.size()) return std::nullopt;
  const unsigned char C = Format[Pos];
  if (C == '%' || C == '?' || C < 0x20 || C == 0x7F || std::isalnum(C)) return std::nullopt;
  return static_cast<char>(C);
}

// The order of day, month and year in a date format, e.g. "DMY"; empty when
// the format lacks one of them.
std::string FieldOrder(std::string_view Format) {
  std::string Order;
  for (size_t I = 0; I < Format.size(); ++I) {
    if (Format[I] != '%') continue;
    ++I;
    bool NoPadding, EraModifier;
    const char L = ConversionLetter(Format, I, NoPadding, EraModifier);
    char Field = 0;
    if (L == 'd' || L == 'e')
      Field = 'D';
    else if (L == 'm' || L == 'b' || L == 'B' || L == 'h')
      Field = 'M';
    else if (L == 'y' || L == 'Y')
      Field = 'Y';
    if (Field != 0 && Order.find(Field) == std::string::npos) Order += Field;
  }
  return Order.size() == 3 ? Order : std::string();
}

// The C library gives no long date format; one is built in the order of the
// short one.
std::string LongDateFormatFor(std::string_view Order, char DateSeparator) {
  if (Order == "DMY") return DateSeparator == '.' ? "dddd, d. mmmm yyyy" : "dddd, d mmmm yyyy";
  if (Order == "YMD") return "dddd, yyyy mmmm d";
  return "dddd, mmmm d, yyyy";
}

// "yyyy/mm/dd" with an optional '-' on the year, "+*" or "-*", as a day number.
std::optional<int64_t> EraDay(std::string_view Text, int64_t& Year) {
  if (Text == "+*") return std::numeric_limits<int64_t>::max();
  if (Text == "-*") return std::numeric_limits<int64_t>::min();
  int64_t Y = 0;
  int M = 0, D = 0;
  const char* P = Text.data();
  const char* End = Text.data() + Text.size();
  auto R = std::from_chars(P, End, Y);
  if (R.ec != std::errc() || R.ptr == End || *R.ptr != '/' || Y < -100000 || Y > 100000) return std::nullopt;
  R = std::from_chars(R.ptr + 1, End, M);
  if (R.ec != std::errc() || R.ptr == End || *R.ptr != '/' || M < 1 || M > 12) return std::nullopt;
  R = std::from_chars(R.ptr + 1, End, D);
  if (R.ec != std::errc() || R.ptr != End || D < 1 || D > 31) return std::nullopt;
  Year = Y;
  return DaysFromCivil({Y, M, D});
}

} // namespace

std::optional<TEra> ParseLocaleEra(std::string_view Entry) {
  std::string_view Fields[5];
  for (auto& F : Fields) {
    const size_t Colon = Entry.find(':');
    if (Colon == std::string_view::npos) return std::nullopt;
    F = Entry.substr(0, Colon);
    Entry.remove_prefix(Colon + 1);
  }
  TEra Era;
  if (Fields[0] != "+" && Fields[0] != "-") return std::nullopt;
  Era.Direction = Fields[0] == "+" ? 1 : -1;
  const auto R = std::from_chars(Fields[1].data(), Fields[1].data() + Fields[1].size(), Era.Offset);
  if (R.ec != std::errc() || R.ptr != Fields[1].data() + Fields[1].size()) return std::nullopt;
  int64_t EndYear = 0;
  const auto Start = EraDay(Fields[2], Era.StartYear);
  const auto End = EraDay(Fields[3], EndYear);
  if (!Start || !End || Fields[2] == "+*" || Fields[2] == "-*") return std::nullopt; // an era starts on a day
  Era.StartDay = *Start;
  Era.EndDay = *End;
  Era.Name = Fields[4];
  return Era;
}

namespace {

bool IsCLocaleName(std::string_view Name) {
  return Name.empty() || Name == "C" || Name == "POSIX" || Name.substr(0, 2) == "C.";
}

// A private locale object and the conversion of its texts to Windows-1252.
class TLocaleReader {
public:
  explicit TLocaleReader(const char* Name) : Locale(newlocale(LC_ALL_MASK, Name, locale_t(0))) {
    if (Locale == locale_t(0)) return;
    const std::string_view Codeset = nl_langinfo_l(CODESET, Locale);
    if (Codeset != "UTF-8") Converter = iconv_open("UTF-8", std::string(Codeset).c_str());
  }
  ~TLocaleReader() {
    if (Converter != NoConverter) iconv_close(Converter);
    if (Locale != locale_t(0)) freelocale(Locale);
  }
  TLocaleReader(const TLocaleReader&) = delete;
  TLocaleReader& operator=(const TLocaleReader&) = delete;

  bool Exists() const { return Locale != locale_t(0); }

  std::string_view Raw(nl_item Item) const { return nl_langinfo_l(Item, Locale); }

  // The text of an item in Windows-1252.
  std::string Text(nl_item Item) const { return ToWindows1252(Raw(Item)); }

  std::string ToWindows1252(std::string_view Raw) const {
    return Utf8ToWindows1252(Converter == NoConverter ? std::string(Raw) : ToUtf8(Raw));
  }

  // Whether the time category is the C library's own English locale.
  bool TimeIsCLocale(const char* Name) const {
#ifdef _NL_LOCALE_NAME
    (void)Name;
    return IsCLocaleName(nl_langinfo_l(_NL_LOCALE_NAME(LC_TIME), Locale));
#else
    if (*Name != 0) return IsCLocaleName(Name);
    for (const char* Var : {"LC_ALL", "LC_TIME", "LANG"}) {
      const char* Value = std::getenv(Var);
      if (Value != nullptr && *Value != 0) return IsCLocaleName(Value);
    }
    return true;
#endif
  }

  // The entries of the alternative calendar, each as its raw text.
  std::vector<std::string_view> EraEntries() const {
    std::vector<std::string_view> Entries;
#ifdef __GLIBC__
    const auto Count =
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(nl_langinfo_l(_NL_TIME_ERA_NUM_ENTRIES, Locale)));
    // The C library keeps the entries one after the other, each ended by a NUL.
    const char* P = nl_langinfo_l(ERA, Locale);
    for (uint32_t I = 0; I < Count && I < 1000; ++I) {
      const std::string_view Entry(P);
      Entries.push_back(Entry);
      P += Entry.size() + 1;
    }
#endif
    return Entries;
  }

private:
  // Text of the locale's own character set in UTF-8; what does not convert becomes '?'.
  std::string ToUtf8(std::string_view Raw) const {
    std::string Out;
    if (Converter == NoConverter) {
      for (unsigned char C : Raw) Out += C < 0x80 ? static_cast<char>(C) : '?';
      return Out;
    }
    iconv(Converter, nullptr, nullptr, nullptr, nullptr);
    std::string In(Raw);
    char* InP = In.data();
    size_t InLeft = In.size();
    while (InLeft > 0) {
      char Buf[256];
      char* OutP = Buf;
      size_t OutLeft = sizeof Buf;
      const size_t R = iconv(Converter, &InP, &InLeft, &OutP, &OutLeft);
      Out.append(Buf, OutP);
      if (R == static_cast<size_t>(-1) && OutP == Buf && InLeft > 0) {
        Out += '?'; // a byte the character set does not define
        ++InP;
        --InLeft;
      }
    }
    return Out;
  }

  static inline const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);
  locale_t Locale;
  iconv_t Converter = NoConverter;
};

void ReadTimeSettings(const TLocaleReader& Reader, TFormatSettings& S) {
  auto Name = [&](nl_item Item, std::string& Field) {
    std::string Text = Reader.Text(Item);
    if (!Text.empty()) Field = std::move(Text);
  };
  for (int I = 0; I < 12; ++I) {
    Name(ABMON_1 + I, S.ShortMonthNames[I]);
    Name(MON_1 + I, S.LongMonthNames[I]);
  }
  for (int I = 0; I < 7; ++I) {
    Name(ABDAY_1 + I, S.ShortDayNames[I]);
    Name(DAY_1 + I, S.LongDayNames[I]);
  }
  Name(AM_STR, S.TimeAMString);
  Name(PM_STR, S.TimePMString);

  const std::string AmPmTime = Reader.Text(T_FMT_AMPM);
  const std::string Date = ExpandCompounds(Reader.Text(D_FMT), AmPmTime);
  if (!Date.empty()) {
    S.DateSeparator = FirstSeparator(Date).value_or(S.DateSeparator);
    S.ShortDateFormat = StrftimeToPattern(Date);
    S.LongDateFormat = LongDateFormatFor(FieldOrder(Date), S.DateSeparator);
  }
  const std::string Time = ExpandCompounds(Reader.Text(T_FMT), AmPmTime);
  if (!Time.empty()) {
    S.TimeSeparator = FirstSeparator(Time).value_or(S.TimeSeparator);
    S.LongTimeFormat = StrftimeToPattern(Time);
    S.ShortTimeFormat = StrftimeToPattern(Time, true);
  }
  for (std::string_view Entry : Reader.EraEntries())
    if (auto Era = ParseLocaleEra(Reader.ToWindows1252(Entry))) S.Eras.push_back(std::move(*Era));
}

} // namespace

std::string Utf8ToWindows1252(std::string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  size_t I = 0;
  while (I < Text.size()) {
    const unsigned char Lead = Text[I];
    int Need = 0;
    char32_t C = 0;
    // The allowed range of the second byte excludes overlong forms and surrogates.
    unsigned char Low = 0x80, High = 0xBF;
    if (Lead < 0x80) {
      Out += static_cast<char>(Lead);
      ++I;
      continue;
    } else if (Lead >= 0xC2 && Lead <= 0xDF) {
      Need = 1, C = Lead & 0x1F;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
      Need = 2, C = Lead & 0x0F;
      if (Lead == 0xE0) Low = 0xA0;
      if (Lead == 0xED) High = 0x9F;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
      Need = 3, C = Lead & 0x07;
      if (Lead == 0xF0) Low = 0x90;
      if (Lead == 0xF4) High = 0x8F;
    } else {
      Out += '?';
      ++I;
      continue;
    }
    ++I;
    bool Ok = true;
    for (int K = 0; K < Need; ++K, ++I) {
      const unsigned char B = I < Text.size() ? Text[I] : 0;
      if (B < (K == 0 ? Low : 0x80) || B > (K == 0 ? High : 0xBF)) {
        Ok = false; // the byte that breaks the sequence starts the next one
        break;
      }
      C = (C << 6) | (B & 0x3F);
    }
    Out += Ok ? Windows1252Byte(C) : '?';
  }
  return Out;
}

std::string Windows1252ToUtf8(std::string_view Text) {
  std::string Out;
  Out.reserve(Text.size() + Text.size() / 2);
  for (const char Byte : Text) {
    const char32_t C = Windows1252ToUnicode(static_cast<uint8_t>(Byte));
    if (C < 0x80) {
      Out += static_cast<char>(C);
    } else if (C < 0x800) {
      Out += static_cast<char>(0xC0 | (C >> 6));
      Out += static_cast<char>(0x80 | (C & 0x3F));
    } else {
      Out += static_cast<char>(0xE0 | (C >> 12));
      Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
      Out += static_cast<char>(0x80 | (C & 0x3F));
    }
  }
  return Out;
}

std::string StrftimeToPattern(std::string_view Format, bool WithoutSeconds) {
  std::string Out;
  std::string Literal; // not yet written: dropped when the seconds follow it
  for (size_t I = 0; I < Format.size(); ++I) {
    if (Format[I] != '%') {
      Literal += Format[I];
      continue;
    }
    ++I;
    bool NoPadding, EraModifier;
    const char L = ConversionLetter(Format, I, NoPadding, EraModifier);
    if (L == '%')
      Literal += '%';
    else if (L == 'n' || L == 't')
      Literal += ' ';
    if (L == 0 || L == '%' || L == 'n' || L == 't') continue;
    const char* Element = PatternOf(L, NoPadding, EraModifier);
    if (Element == nullptr) continue;
    std::string_view E = Element;
    if (WithoutSeconds) {
      if (L == 'S') {
        Literal.clear();
        continue;
      }
      if (L == 'T') E = "hh:nn";
      if (L == 'r') E = "hh:nn ampm";
    }
    AppendLiteral(Out, Literal);
    Literal.clear();
    Out += E;
  }
  AppendLiteral(Out, Literal);
  return Out;
}

TFormatSettings ReadFormatSettings(const char* LocaleName) {
  TFormatSettings S;
  const TLocaleReader Reader(LocaleName);
  if (!Reader.Exists()) return S;
  const std::string Radix = Reader.Text(RADIXCHAR);
  if (Radix.size() == 1 && Radix[0] != '?' && static_cast<unsigned char>(Radix[0]) >= 0x20 &&
      !std::isalnum(static_cast<unsigned char>(Radix[0])))
    S.DecimalSeparator = Radix[0];
  if (!Reader.TimeIsCLocale(LocaleName)) ReadTimeSettings(Reader, S);
  return S;
}

TFormatSettings& FormatSettings() {
  static TFormatSettings Settings = ReadFormatSettings("");
  return Settings;
}

} // namespace rtl
