#include "rtl/datetime.h"

#include "rtl/ascii.h"
#include "rtl/calendar.h"
#include "rtl/formatsettings.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace rtl {
namespace {

constexpr size_t MaxLength = 256;
constexpr int64_t MsPerDay = 86'400'000;
constexpr int64_t FirstDay = DaysFromCivil({1, 1, 1});
constexpr int64_t LastDay = DaysFromCivil({9999, 12, 31});
static_assert(FirstDay == -693593 && LastDay == 2958465);

__extension__ typedef unsigned __int128 TUint128;

// Fraction (0 <= Fraction < 1) of a day in milliseconds, rounded half up,
// exactly: Fraction is Mantissa / 2^Shift, and Mantissa * MsPerDay < 2^80.
// Mantissa and Shift come straight from the bits of the double.
int64_t RoundedMilliseconds(double Fraction) {
  assert(Fraction >= 0 && Fraction < 1);
  uint64_t Bits;
  std::memcpy(&Bits, &Fraction, sizeof Bits);
  const int Biased = static_cast<int>(Bits >> 52); // the sign bit is clear
  const uint64_t Mantissa = (Bits & ((uint64_t{1} << 52) - 1)) | (Biased != 0 ? uint64_t{1} << 52 : 0);
  if (Mantissa == 0) return 0;
  // Fraction = Mantissa x 2^(max(Biased, 1) - 1075), and the exponent is negative.
  const int Shift = 1075 - (Biased != 0 ? Biased : 1); // at least 53
  if (Shift > 120) return 0;                           // far below half a millisecond
  const TUint128 Product = static_cast<TUint128>(Mantissa) * MsPerDay;
  const TUint128 Whole = Product >> Shift;
  const TUint128 Rest = Product - (Whole << Shift);
  return static_cast<int64_t>(Whole) + (Rest >= (static_cast<TUint128>(1) << (Shift - 1)) ? 1 : 0);
}

struct TMoment {
  int64_t Day = 0;
  TCivilDate Date;
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};

// The moment of a date-time value; false outside 0001-01-01 .. 9999-12-31.
bool DecodeDateTime(double DateTime, TMoment& M) {
  if (!std::isfinite(DateTime) || DateTime <= FirstDay - 1 || DateTime >= LastDay + 1) return false;
  // Truncated toward zero; the conversion is exact within the range checked.
  M.Day = static_cast<int64_t>(DateTime);
  const auto Whole = static_cast<double>(M.Day);
  int64_t Ms = RoundedMilliseconds(std::fabs(DateTime - Whole)); // the fraction is exact
  if (Ms == MsPerDay) { // rounded up to midnight: the next day begins
    ++M.Day;
    Ms = 0;
  }
  if (M.Day < FirstDay || M.Day > LastDay) return false;
  M.Date = CivilFromDays(M.Day);
  M.Hour = static_cast<int>(Ms / 3'600'000);
  M.Minute = static_cast<int>(Ms / 60'000 % 60);
  M.Second = static_cast<int>(Ms / 1000 % 60);
  M.Millisecond = static_cast<int>(Ms % 1000);
  return true;
}

bool IsLetter(char C) { return LowerAscii(C) >= 'a' && LowerAscii(C) <= 'z'; }

// Whether Pattern holds Word (lower case) at Pos, in either case.
bool HasWordAt(std::string_view Pattern, size_t Pos, std::string_view Word) {
  if (Pattern.size() - Pos < Word.size()) return false;
  for (size_t I = 0; I < Word.size(); ++I)
    if (LowerAscii(Pattern[Pos + I]) != Word[I]) return false;
  return true;
}

// The length of an am/pm, a/p or ampm element at Pos; 0 when none begins there.
size_t AmPmLength(std::string_view Pattern, size_t Pos) {
  if (HasWordAt(Pattern, Pos, "am/pm")) return 5;
  if (HasWordAt(Pattern, Pos, "a/p")) return 3;
  if (HasWordAt(Pattern, Pos, "ampm")) return 4;
  return 0;
}

// Whether the first a or h from Pos on, outside quotes, begins an am/pm,
// a/p or ampm element.
bool AmPmFollows(std::string_view Pattern, size_t Pos) {
  for (; Pos < Pattern.size(); ++Pos) {
    const char C = Pattern[Pos];
    if (C == '"' || C == '\'') {
      Pos = Pattern.find(C, Pos + 1);
      if (Pos == std::string_view::npos) return false;
    } else if (LowerAscii(C) == 'h') {
      return false;
    } else if (LowerAscii(C) == 'a') {
      return AmPmLength(Pattern, Pos) > 0;
    }
  }
  return false;
}

// The text being written, at most MaxLength characters: what goes past them
// is dropped at once, as the result is cut there anyway. So it lives in a
// buffer of fixed size and needs no allocation while it grows.
class TBoundedText {
public:
  TBoundedText& operator+=(char C) {
    if (Size < MaxLength) Buf[Size++] = C;
    return *this;
  }
  TBoundedText& operator+=(std::string_view Piece) {
    const size_t N = std::min(Piece.size(), MaxLength - Size);
    if (N != 0) std::memcpy(Buf + Size, Piece.data(), N); // an empty view may hold no pointer
    Size += N;
    return *this;
  }
  void Append(size_t Count, char C) {
    const size_t N = std::min(Count, MaxLength - Size);
    std::memset(Buf + Size, C, N);
    Size += N;
  }
  size_t Length() const { return Size; }
  std::string Text() const { return std::string(Buf, Size); }

private:
  char Buf[MaxLength];
  size_t Size = 0;
};

// V in decimal, with zeros in front up to MinDigits digits (the sign not
// counted).
void AppendNumber(TBoundedText& Out, int64_t V, int MinDigits) {
  char Buf[24];
  char* const End = Buf + sizeof Buf;
  char* P = End;
  uint64_t Magnitude = V < 0 ? 0 - static_cast<uint64_t>(V) : static_cast<uint64_t>(V);
  do {
    *--P = static_cast<char>('0' + Magnitude % 10);
    Magnitude /= 10;
  } while (Magnitude != 0);
  if (V < 0) Out += '-';
  if (End - P < MinDigits) Out.Append(static_cast<size_t>(MinDigits - (End - P)), '0');
  Out += std::string_view(P, static_cast<size_t>(End - P));
}

class TDateTimeWriter {
public:
  TDateTimeWriter(const TMoment& M, const TFormatSettings& S) : M(M), S(S) {}

  std::string Result(std::string_view Pattern) {
    Write(Pattern.empty() ? "c" : Pattern, false);
    return Out.Text();
  }

private:
  // Writes one pattern; Nested is set inside the expansion of a locale format,
  // where the expanding elements write nothing. Each pattern decides its own
  // 12-hour clock and minutes-after-hours.
  void Write(std::string_view Pattern, bool Nested) {
    bool AmPmSeen = false;    // an am/pm, a/p or ampm element came earlier
    char PreviousElement = 0; // letter of the previous letter element
    size_t I = 0;
    while (I < Pattern.size() && Out.Length() < MaxLength) {
      const char C = Pattern[I];
      if (C == '"' || C == '\'') {
        const size_t Close = Pattern.find(C, I + 1);
        Out +=
            Pattern.substr(I + 1, Close == std::string_view::npos ? std::string_view::npos : Close - I - 1);
        I = Close == std::string_view::npos ? Pattern.size() : Close + 1;
        continue;
      }
      if (!IsLetter(C)) {
        Out += C == '/' ? S.DateSeparator : C == ':' ? S.TimeSeparator : C;
        ++I;
        continue;
      }
      const char L = LowerAscii(C);
      const bool Pm = M.Hour >= 12;
      if (const size_t Length = L == 'a' ? AmPmLength(Pattern, I) : 0; Length > 0) {
        if (Length == 5)
          Out += Pattern.substr(I + (Pm ? 3 : 0), 2);
        else if (Length == 3)
          Out += Pattern[I + (Pm ? 2 : 0)];
        else
          Out += Pm ? S.TimePMString : S.TimeAMString;
        I += Length;
        AmPmSeen = true;
        PreviousElement = 'a';
        continue;
      }
      size_t Count = 1;
      while (I + Count < Pattern.size() && LowerAscii(Pattern[I + Count]) == L) ++Count;
      const int N = static_cast<int>(std::min<size_t>(Count, 7));
      bool Element = true;
      switch (L) {
      case 'd':
        if (N <= 2)
          AppendNumber(Out, M.Date.Day, N);
        else if (N == 3)
          Out += S.ShortDayNames[DayOfWeek(M.Day)];
        else if (N == 4)
          Out += S.LongDayNames[DayOfWeek(M.Day)];
        else if (!Nested)
          Write(N == 5 ? S.ShortDateFormat : S.LongDateFormat, true);
        break;
      case 'm':
        if (N <= 2 && PreviousElement == 'h')
          AppendNumber(Out, M.Minute, N);
        else if (N <= 2)
          AppendNumber(Out, M.Date.Month, N);
        else if (N == 3)
          Out += S.ShortMonthNames[M.Date.Month - 1];
        else
          Out += S.LongMonthNames[M.Date.Month - 1];
        break;
      case 'y':
        if (N <= 2)
          AppendNumber(Out, M.Date.Year % 100, 2);
        else
          AppendNumber(Out, M.Date.Year, 4);
        break;
      case 'h': {
        const bool TwelveHour = AmPmSeen || AmPmFollows(Pattern, I + Count);
        AppendNumber(Out, TwelveHour ? (M.Hour + 11) % 12 + 1 : M.Hour, std::min(N, 2));
        break;
      }
      case 'n':
        AppendNumber(Out, M.Minute, std::min(N, 2));
        break;
      case 's':
        AppendNumber(Out, M.Second, std::min(N, 2));
        break;
      case 'z':
        AppendNumber(Out, M.Millisecond, std::min(N, 3));
        break;
      case 't':
        if (!Nested) Write(N == 1 ? S.ShortTimeFormat : S.LongTimeFormat, true);
        break;
      case 'c':
        if (Nested) break;
        Write(S.ShortDateFormat, true);
        if (M.Hour != 0 || M.Minute != 0 || M.Second != 0) {
          Out += ' ';
          Write(S.LongTimeFormat, true);
        }
        break;
      case 'a':
        if (N >= 3)
          Out += (N == 3 ? S.ShortDayNames : S.LongDayNames)[DayOfWeek(M.Day)];
        else
          Element = false;
        break;
      case 'e':
      case 'g': {
        const TEra* Era = EraOf(M.Day);
        if (L == 'g')
          Out += Era != nullptr ? std::string_view(Era->Name) : std::string_view();
        else
          AppendNumber(Out,
                       Era != nullptr ? Era->Offset + Era->Direction * (M.Date.Year - Era->StartYear)
                                      : M.Date.Year,
                       std::min(N, 2));
        break;
      }
      default:
        Element = false;
        break;
      }
      if (Element)
        PreviousElement = L;
      else
        Out += Pattern.substr(I, Count); // letters without a meaning stand for themselves
      I += Count;
    }
  }

  const TEra* EraOf(int64_t Day) const {
    for (const TEra& Era : S.Eras)
      if (Day >= std::min(Era.StartDay, Era.EndDay) && Day <= std::max(Era.StartDay, Era.EndDay)) return &Era;
    return nullptr;
  }

  const TMoment& M;
  const TFormatSettings& S;
  TBoundedText Out;
};

} // namespace

std::string FormatDateTime(std::string_view Pattern, double DateTime) {
  TMoment M;
  if (!DecodeDateTime(DateTime, M)) return "";
  return TDateTimeWriter(M, FormatSettings()).Result(Pattern);
}

} // namespace rtl
