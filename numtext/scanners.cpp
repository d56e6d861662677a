#include "numtext/scanners.h"

#include "rtl/ascii.h"
#include "rtl/decimal.h"
#include "rtl/halfway.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <system_error>

namespace numtext {
namespace {

// The limit as a double: 1.7e308 converts exactly to the double nearest to
// 1.7e308 (no second rounding between the two), which is what a caller
// comparing with the literal 1.7e308 expects.
constexpr double MaxRealRangeDouble = static_cast<double>(MaxRealRange);
static_assert(MaxRealRangeDouble == 1.7e308);

using rtl::UpperAscii;

// The value of C as a digit of Radix (C upper-cased), or -1 when it is none.
// Requires 2 <= Radix <= 16.
int DigitValue(char C, int Radix) {
  assert(Radix >= 2 && Radix <= 16);
  int D = -1;
  if (C >= '0' && C <= '9')
    D = C - '0';
  else if (C >= 'A' && C <= 'F')
    D = C - 'A' + 10;
  return D < Radix ? D : -1;
}

// The character at the 1-based Cursor; requires 1 <= Cursor <= Length.
char At(std::string_view Text, int32_t Cursor) {
  assert(Cursor >= 1 && static_cast<size_t>(Cursor) <= Text.size());
  return Text[static_cast<size_t>(Cursor) - 1];
}

int64_t Length(std::string_view Text) { return static_cast<int64_t>(Text.size()); }

// Passes over blanks, but never past the last character: a text of blanks
// only leaves the cursor on its last blank.
void SkipBlanks(std::string_view Text, int32_t& Cursor) {
  while (Cursor < Length(Text) && At(Text, Cursor) == ' ') ++Cursor;
}

// Reads digits of Radix from Cursor on and leaves the cursor on the first
// character that is not one. With SkipDollarAtStart a '$' at position 1 of the
// text is passed over. Accumulates modulo 2^32 (unsigned arithmetic wraps).
uint32_t ReadDigits(std::string_view Text, int32_t& Cursor, unsigned Radix, bool SkipDollarAtStart) {
  uint32_t Value = 0;
  while (Cursor <= Length(Text)) {
    const char C = UpperAscii(At(Text, Cursor));
    ++Cursor;
    if (SkipDollarAtStart && C == '$' && Cursor == 2) continue;
    const int D = DigitValue(C, static_cast<int>(Radix));
    if (D < 0) {
      --Cursor;
      break;
    }
    Value = Value * Radix + static_cast<uint32_t>(D);
  }
  return Value;
}

// The bit pattern of Value read as two's complement (well defined since C++20).
int32_t AsSigned(uint32_t Value) { return static_cast<int32_t>(Value); }

int32_t ScanUnsigned(std::string_view Text, int32_t& Cursor, unsigned Radix, bool SkipDollarAtStart) {
  assert(Cursor >= 1);
  SkipBlanks(Text, Cursor);
  return AsSigned(ReadDigits(Text, Cursor, Radix, SkipDollarAtStart));
}

// ---------------------------------------------------------------------------
// The real-number machine.
//
// States 1 to 8 read the number; END and REJECT stop. The drawing shows every
// move from one reading state to another. A character with no arrow ends the
// number (END) in states 3 to 8 (in state 8 a separator too) and rejects the
// text (REJECT) in states 1 and 2, with these exceptions, which REJECT: a
// separator in 4, 5, 6 or 7 (a second separator is never part of a number,
// nor one right after the 'E'), a blank or 'E' in 6 or 7, and a sign in 7:
// after the 'E' only a digit, the end or, once, a sign may follow.
//
//                +------------------sep-------------------+
//     blank      |            digit                       |             digit
//      +-+       |             +-+                        |              +-+
//      v |       |             v |                        v              v |
//  -->( 1 )------+---digit--->( 3 )--------sep-------->( 4 )---digit--->( 5 )
//      |                       ^ |                      ^ |               |
//     sign                     | |                      | |               |
//      v                       | |                      | |               |
//     ( 2 )-------digit--------+ |                      | |               |
//      |                         |                      | |               |
//      +-----------sep-----------|----------------------+ |               |
//                                E                        E               E
//                                |                        v               |
//                                +-------------------->( 6 )<-------------+
//                                                       | |
//                                                       | +-----digit-----+
//                                                     sign                |      digit
//                                                       |                 |       +-+
//                                                       v                 v       v |
//                                                    ( 7 )-----digit----->+---->( 8 )
//
// Without ExponentAllowed, 'E' is classed as OTHER: states 3, 4 and 5 then
// end the number at an 'E', and states 6 to 8 are never reached.
// ---------------------------------------------------------------------------

enum TState : uint8_t {
  stStart,          // 1: nothing but blanks read
  stSign,           // 2: the mantissa's sign read
  stInteger,        // 3: in the integer digits
  stPoint,          // 4: the decimal separator read
  stFraction,       // 5: in the fraction digits
  stExponentMark,   // 6: the exponent letter read
  stExponentSign,   // 7: the exponent's sign read
  stExponentDigits, // 8: in the exponent digits
  stEnd,            // the number is complete; the character just read is not part of it
  stReject,         // the text is not a number
};
constexpr int ReadingStateCount = stExponentDigits + 1;

enum TCharClass : uint8_t { ccSep, ccSign, ccBlank, ccDigit, ccExp, ccOther, ccCount };

// Transitions[state][class] for the reading states 1 to 8.
// clang-format off
constexpr TState Transitions[][ccCount] = {
    //                   SEP       SIGN            BLANK     DIGIT             EXP             OTHER
    /* 1 start       */ {stPoint,  stSign,         stStart,  stInteger,        stReject,       stReject},
    /* 2 sign        */ {stPoint,  stReject,       stReject, stInteger,        stReject,       stReject},
    /* 3 integer     */ {stPoint,  stEnd,          stEnd,    stInteger,        stExponentMark, stEnd},
    /* 4 point       */ {stReject, stEnd,          stEnd,    stFraction,       stExponentMark, stEnd},
    /* 5 fraction    */ {stReject, stEnd,          stEnd,    stFraction,       stExponentMark, stEnd},
    /* 6 exp. mark   */ {stReject, stExponentSign, stReject, stExponentDigits, stReject,       stEnd},
    /* 7 exp. sign   */ {stReject, stReject,       stReject, stExponentDigits, stReject,       stEnd},
    /* 8 exp. digits */ {stEnd,    stEnd,          stEnd,    stExponentDigits, stEnd,          stEnd},
};
// clang-format on
static_assert(std::size(Transitions) == ReadingStateCount, "one row for every reading state");
static_assert(std::size(Transitions[0]) == ccCount, "one column for every character class");

constexpr bool IsReading(TState S) { return S < ReadingStateCount; }

// The class of C (already upper-cased), tested in this order: separator of
// the mode, sign, blank, digit, exponent letter, anything else.
constexpr TCharClass Classify(char C, int SeparatorMode, bool ExponentAllowed) {
  const bool Dot = SeparatorMode == 1 || SeparatorMode == 3;
  const bool Comma = SeparatorMode == 2 || SeparatorMode == 3;
  if ((C == '.' && Dot) || (C == ',' && Comma)) return ccSep;
  if (C == '+' || C == '-') return ccSign;
  if (C == ' ') return ccBlank;
  if (C >= '0' && C <= '9') return ccDigit;
  if (C == 'E' && ExponentAllowed) return ccExp;
  return ccOther;
}

// Classify for every byte, upper-cased first, one table for each separator
// mode (0 for none, 1 to 3) and exponent flag: one load per character
// instead of a row of comparisons.
constexpr int ClassTableCount = 8;
constexpr auto ClassTables = [] {
  std::array<std::array<TCharClass, 256>, ClassTableCount> Tables{};
  for (int Mode = 0; Mode < 4; ++Mode)
    for (int Exponent = 0; Exponent < 2; ++Exponent)
      for (int C = 0; C < 256; ++C)
        Tables[static_cast<size_t>(Mode * 2 + Exponent)][static_cast<size_t>(C)] =
            Classify(UpperAscii(static_cast<char>(C)), Mode, Exponent != 0);
  return Tables;
}();

const std::array<TCharClass, 256>& ClassTable(int SeparatorMode, bool ExponentAllowed) {
  const int Mode = SeparatorMode >= 1 && SeparatorMode <= 3 ? SeparatorMode : 0;
  return ClassTables[static_cast<size_t>(Mode * 2 + (ExponentAllowed ? 1 : 0))];
}

// An exponent counts its digits up to the first that would take its value
// above this; that digit and those after it are still read, but not used
// ("1E5000" is read as 1E500).
constexpr int ExponentCap = 4200;

// The limit is defined on the text's value in extended precision (above
// MaxRealRange, the value is MaxRealRangeDouble), and that rule gives for
// every text the same as limiting the correctly rounded double to
// MaxRealRangeDouble, which is what the scanner does. That double D lies
// below MaxRealRange (L, in [2^1023, 2^1024), where a long double's unit is
// 2^960 and a double's 2^971), and the point T = L + 2^959 halfway to the
// next long double lies less than half a double's unit above D. A value
// above T, which the extended conversion puts beyond L, rounds to D or more
// as a double; one at or below T, which it leaves alone, rounds to D at
// most. (The differences below are exact.)
static_assert(MaxRealRange >= 0x1p1023L && MaxRealRange - MaxRealRangeDouble > 0 &&
                  MaxRealRange - MaxRealRangeDouble < 0x1p970L - 0x1p959L,
              "D < L, and L + 2^959 < D + 2^970");

// What one walk of the machine found out besides where it ended: the
// mantissa's digits as an integer, the number of digits after the
// separator, the exponent's value and the signs.
struct TNumberWalk {
  uint64_t Mantissa = 0;
  bool MantissaFits = true;   // Mantissa holds every digit and is at most 2^53
  bool MantissaExact = true;  // Mantissa holds every digit (at most 19 of them)
  int64_t MantissaDigits = 0; // digits of the mantissa, leading zeros included
  int FractionDigits = 0;
  int ExponentValue = 0; // the value of the exponent digits, up to the first that takes it above ExponentCap
  bool Negative = false, ExponentNegative = false;
};

constexpr bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// Eight characters as the bytes of V, the first in the lowest: whether they
// are all digits (a byte b is one when b and b + 6 both lie in 0x30..0x3F; a
// byte that carries into the next is no digit itself), and their value.
constexpr uint64_t EachByte(uint8_t B) { return B * 0x0101010101010101u; }

bool EightDigits(uint64_t V) {
  return ((V & EachByte(0xF0)) | ((V + EachByte(0x06)) & EachByte(0xF0)) >> 4) == EachByte(0x33);
}

uint64_t EightDigitsValue(uint64_t V) {
  V -= EachByte('0');
  // Pairs: 10 d0 + d1 in byte 0, 10 d2 + d3 in byte 2 ...; then fours in the
  // 32-bit halves; then the eight.
  V = (V * 10 + (V >> 8)) & 0x00FF00FF00FF00FFu;
  V = (V * 100 + (V >> 16)) & 0x0000FFFF0000FFFFu;
  return (V & 0xFFFFFFFFu) * 10000 + (V >> 32);
}

// How many of the eight characters in V, from the first (the lowest byte)
// on, are digits: 0 to 8. A byte that carries in the test of EightDigits
// is no digit itself, and the carry only reaches the bytes after it.
int LeadingDigits(uint64_t V) {
  const uint64_t Other =
      ((V & EachByte(0xF0)) | ((V + EachByte(0x06)) & EachByte(0xF0)) >> 4) ^ EachByte(0x33);
  return Other == 0 ? 8 : __builtin_ctzll(Other) / 8;
}

// The value of the first K (1 to 7) characters of V, which are digits: the
// others are replaced by '0' digits in front of them.
uint64_t LeadingDigitsValue(uint64_t V, int K) {
  const int Shift = 8 * (8 - K);
  return EightDigitsValue(V << Shift | EachByte('0') >> (64 - Shift));
}

// Reads the run of digits at the 1-based position Pos into M (M x 10 + the
// digit for each, modulo 2^64) and returns the position of the first
// character after it. Eight characters are looked at a time: from Pos on
// while eight are left, then the last eight of the text (once), and only a
// text shorter than eight characters is read one character at a time.
int64_t ReadDigitRun(std::string_view Text, int64_t Pos, uint64_t& M) {
  const int64_t Last = Length(Text);
  uint64_t Eight = 0;
  for (; Last - Pos >= 7; Pos += 8) {
    std::memcpy(&Eight, Text.data() + (Pos - 1), sizeof Eight);
    const int K = LeadingDigits(Eight);
    if (K < 8) {
      if (K > 0) M = M * rtl::Pow10[K] + LeadingDigitsValue(Eight, K);
      return Pos + K;
    }
    M = M * 100000000 + EightDigitsValue(Eight);
  }
  if (Pos > Last) return Pos;
  if (Last >= 8) {
    // The 1 to 7 characters left come first once the ones before them are
    // shifted out; the zero bytes that come in above them are no digits.
    std::memcpy(&Eight, Text.data() + (Last - 8), sizeof Eight);
    Eight >>= 8 * (8 - (Last - Pos + 1));
    const int K = LeadingDigits(Eight);
    if (K > 0) M = M * rtl::Pow10[K] + LeadingDigitsValue(Eight, K);
    return Pos + K;
  }
  for (; Pos <= Last && IsDigit(Text[static_cast<size_t>(Pos - 1)]); ++Pos)
    M = M * 10 + static_cast<uint64_t>(Text[static_cast<size_t>(Pos - 1)] - '0');
  return Pos;
}

// A digit leaves the integer, fraction and exponent digits where they are,
// in every mode: runs of digits are read by a tight loop of their own.
static_assert(Transitions[stInteger][ccDigit] == stInteger &&
              Transitions[stFraction][ccDigit] == stFraction &&
              Transitions[stExponentDigits][ccDigit] == stExponentDigits);
static_assert([] {
  for (const auto& Table : ClassTables)
    for (char C = '0'; C <= '9'; ++C)
      if (Table[static_cast<unsigned char>(C)] != ccDigit) return false;
  return true;
}());

// Runs the machine from Cursor until it ends or rejects, leaves the cursor on
// the character that did either (Length + 1 for the end of the text), and
// returns stEnd or stReject.
TState RunMachine(std::string_view Text, bool ExponentAllowed, int SeparatorMode, int32_t& Cursor,
                  TNumberWalk& W) {
  const std::array<TCharClass, 256>& Classes = ClassTable(SeparatorMode, ExponentAllowed);
  const int64_t Last = Length(Text);
  // Locals rather than W's fields or the cursor behind its reference, so
  // that they stay in registers.
  int64_t Pos = Cursor; // the 1-based position read next
  uint64_t Mantissa = 0;
  int64_t MantissaDigits = 0;
  int FractionDigits = 0, ExponentValue = 0;
  TState State = stStart;
  for (;;) {
    // The end of the text reads as '\0', which is OTHER like the end mark.
    const char C = Pos > Last ? '\0' : Text[static_cast<size_t>(Pos - 1)];
    ++Pos;
    const TCharClass Class = Classes[static_cast<unsigned char>(C)];
    const TState Next = Transitions[State][Class];
    State = Next;
    if (!IsReading(Next)) break;
    if (Class == ccSign) {
      if (Next == stSign) W.Negative = C == '-';
      if (Next == stExponentSign) W.ExponentNegative = C == '-';
    } else if (Class == ccDigit && Next == stExponentDigits) {
      // The exponent's digits up to the first that would take it above
      // ExponentCap; that one and those after it are read but not used.
      ExponentValue = C - '0';
      bool Capped = false;
      for (; Pos <= Last && IsDigit(Text[static_cast<size_t>(Pos - 1)]); ++Pos) {
        const int Longer = ExponentValue * 10 + (Text[static_cast<size_t>(Pos - 1)] - '0');
        Capped = Capped || Longer > ExponentCap;
        if (!Capped) ExponentValue = Longer;
      }
    } else if (Class == ccDigit) { // into states 3 or 5
      // The run of digits that begins with C; more than 19 of them in all
      // may no longer fit 64 bits (the value then wraps, and is not used).
      const int64_t RunStart = Pos - 1;
      Mantissa = Mantissa * 10 + static_cast<uint64_t>(C - '0');
      Pos = ReadDigitRun(Text, Pos, Mantissa);
      const int64_t Run = Pos - RunStart;
      MantissaDigits += Run;
      if (Next == stFraction) FractionDigits += static_cast<int>(Run);
    }
  }
  Cursor = static_cast<int32_t>(Pos - 1);
  W.Mantissa = Mantissa;
  W.MantissaDigits = MantissaDigits;
  W.MantissaExact = MantissaDigits <= 19;
  W.MantissaFits = W.MantissaExact && Mantissa <= uint64_t{1} << 53;
  W.FractionDigits = FractionDigits;
  W.ExponentValue = ExponentValue;
  return State;
}

// The mantissa as its first (at most) 19 significant digits, Units, times
// 10^Dropped, plus less than 10^Dropped when Cut.
struct TSignificand {
  uint64_t Units = 0;
  int64_t Dropped = 0; // digits after the 19 significant ones
  bool Cut = false;    // one of them is not 0
};

// The significand of the number at Cursor, which RunMachine has found to be
// one with Digits mantissa digits: they follow the blanks and the sign, with
// at most a separator among them, and end at the first other character.
TSignificand ReadSignificand(std::string_view Text, const std::array<TCharClass, 256>& Classes,
                             int32_t Cursor, int64_t Digits) {
  const int64_t Last = Length(Text);
  const auto At = [&](int64_t Pos) { return Text[static_cast<size_t>(Pos - 1)]; };
  const auto IsSeparator = [&](int64_t Pos) { return Classes[static_cast<unsigned char>(At(Pos))] == ccSep; };
  uint64_t Eight = 0; // eight characters from Pos on (Pos <= Last - 7)
  const auto ReadEight = [&](int64_t Pos) { std::memcpy(&Eight, Text.data() + (Pos - 1), sizeof Eight); };
  int64_t Pos = Cursor;
  while (At(Pos) == ' ') ++Pos;
  if (At(Pos) == '+' || At(Pos) == '-') ++Pos;
  // Zeros in front (eight at a time where possible) and the separator among
  // them.
  int64_t Zeros = 0;
  for (; Last - Pos >= 7; Pos += 8, Zeros += 8) {
    ReadEight(Pos);
    if (Eight != EachByte('0')) break;
  }
  for (; Pos <= Last && (At(Pos) == '0' || IsSeparator(Pos)); ++Pos) Zeros += At(Pos) == '0' ? 1 : 0;
  // From the first significant digit on, 19 digits.
  TSignificand S;
  int Taken = 0;
  while (Pos <= Last && Taken < 19) {
    if (Taken <= 11 && Last - Pos >= 7) {
      ReadEight(Pos);
      if (EightDigits(Eight)) {
        S.Units = S.Units * 100000000 + EightDigitsValue(Eight);
        Taken += 8;
        Pos += 8;
        continue;
      }
    }
    const char C = At(Pos);
    if (IsDigit(C)) {
      S.Units = S.Units * 10 + static_cast<uint64_t>(C - '0');
      ++Taken;
    } else if (!IsSeparator(Pos)) {
      break;
    }
    ++Pos;
  }
  S.Dropped = Digits - Zeros - Taken;
  // Cut as soon as one of the rest is not 0.
  for (; Pos <= Last && !S.Cut && (IsDigit(At(Pos)) || IsSeparator(Pos)); ++Pos)
    S.Cut = At(Pos) >= '1' && At(Pos) <= '9';
  return S;
}

// The magnitude of the number at Cursor, whose mantissa's last digit stands
// for 10^Exponent, and which lies near the point halfway between Below and
// the next double up: the double nearest to it, ties to even, from the exact
// comparison of its significant digits with that point. At most
// MaxHalfwayDigits of them are needed, and a 1 after them for any further
// digit that is not 0 (see CompareWithHalfway).
double ExactNearest(std::string_view Text, const std::array<TCharClass, 256>& Classes, int32_t Cursor,
                    int64_t Exponent, double Below) {
  const int64_t Last = Length(Text);
  const auto At = [&](int64_t Pos) { return Text[static_cast<size_t>(Pos - 1)]; };
  const auto IsSeparator = [&](int64_t Pos) { return Classes[static_cast<unsigned char>(At(Pos))] == ccSep; };
  int64_t Pos = Cursor;
  while (At(Pos) == ' ') ++Pos;
  if (At(Pos) == '+' || At(Pos) == '-') ++Pos;
  while (Pos <= Last && (At(Pos) == '0' || IsSeparator(Pos))) ++Pos;
  char Digits[rtl::MaxHalfwayDigits + 1];
  int Kept = 0;
  // The digits, eight at a time where they are.
  for (; Pos <= Last && Kept < rtl::MaxHalfwayDigits; ++Pos) {
    uint64_t Eight = 0;
    if (Last - Pos >= 7 && Kept <= rtl::MaxHalfwayDigits - 8) {
      std::memcpy(&Eight, Text.data() + (Pos - 1), sizeof Eight);
      if (EightDigits(Eight)) {
        std::memcpy(Digits + Kept, &Eight, sizeof Eight);
        Kept += 8;
        Pos += 7;
        continue;
      }
    }
    if (IsDigit(At(Pos)))
      Digits[Kept++] = At(Pos);
    else if (!IsSeparator(Pos))
      break;
  }
  // The digits left out: their number moves the exponent, and one that is
  // not 0 puts a 1 after the kept ones.
  int64_t Dropped = 0;
  bool Cut = false;
  for (; Pos <= Last && (IsDigit(At(Pos)) || IsSeparator(Pos)); ++Pos) {
    if (!IsDigit(At(Pos))) continue;
    ++Dropped;
    Cut = Cut || At(Pos) != '0';
  }
  Exponent += Dropped;
  if (Cut) {
    Digits[Kept++] = '1';
    --Exponent;
  } else {
    for (; Kept > 0 && Digits[Kept - 1] == '0'; --Kept) ++Exponent; // trailing zeros add nothing
  }
  const int Side = rtl::CompareWithHalfway({Digits, static_cast<size_t>(Kept)}, Exponent, Below);
  uint64_t Bits;
  std::memcpy(&Bits, &Below, sizeof Bits);
  Bits += Side > 0 || (Side == 0 && (Bits & 1) != 0) ? 1 : 0; // up to the next double
  double X;
  std::memcpy(&X, &Bits, sizeof X);
  return X;
}

} // namespace

int32_t ScanBinInt(std::string_view Text, int32_t& Cursor) { return ScanUnsigned(Text, Cursor, 2, false); }

int32_t ScanOctInt(std::string_view Text, int32_t& Cursor) { return ScanUnsigned(Text, Cursor, 8, false); }

int32_t ScanHexInt(std::string_view Text, int32_t& Cursor) { return ScanUnsigned(Text, Cursor, 16, true); }

int32_t ScanDecInt(std::string_view Text, int32_t& Cursor) {
  assert(Cursor >= 1);
  if (Text.empty()) return 0;
  SkipBlanks(Text, Cursor);
  bool Negative = false;
  if (Cursor <= Length(Text)) {
    const char C = At(Text, Cursor);
    if (C == '-' || C == '+') {
      Negative = C == '-';
      ++Cursor;
    }
  }
  uint32_t Value = ReadDigits(Text, Cursor, 10, false);
  if (Negative) Value = 0u - Value; // modulo 2^32: '-2147483648' stays INT32_MIN
  return AsSigned(Value);
}

double ScanRealNumber(std::string_view Text, bool ExponentAllowed, int SeparatorMode, int32_t& Cursor) {
  assert(Cursor >= 1);
  // Beyond the end the machine reads the end mark at once and rejects; the
  // cursor stays. Deciding it here keeps a cursor near INT32_MAX from
  // overflowing.
  if (Cursor > Length(Text)) return 0;
  const int32_t Start = Cursor;
  TNumberWalk Walk;
  if (RunMachine(Text, ExponentAllowed, SeparatorMode, Cursor, Walk) == stReject) return 0;

  // Specialised for the common case, a typed number of at most 15 digits
  // and a small exponent: both the mantissa (at most 2^53) and the power of
  // ten (at most 10^22) are exact doubles, so one multiplication or division
  // gives the correctly rounded value, the one that the conversion of the
  // number text gives (Clinger's fast path). Such a value lies far inside
  // +-MaxRealRange.
  static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const int64_t Exponent =
      int64_t{Walk.ExponentNegative ? -Walk.ExponentValue : Walk.ExponentValue} - Walk.FractionDigits;
  if (Walk.MantissaFits && Exponent >= -22 && Exponent <= 22) {
    const auto M = static_cast<double>(Walk.Mantissa);
    const double Value = Exponent >= 0 ? M * Powers[Exponent] : M / Powers[-Exponent];
    return Walk.Negative ? -Value : Value;
  }
  if (Walk.MantissaFits && Walk.Mantissa == 0) return Walk.Negative ? -0.0 : 0.0; // whatever the exponent
  // Otherwise the number is its first 19 significant digits, W, times a
  // power of ten, plus what further digits add (less than one unit of W).
  // The double nearest to W x 10^Q comes from a 128-bit product and is
  // limited to MaxRealRangeDouble, which decides the range limit (see
  // above); with further digits, it stands when W + 1 gives the same (the
  // value lies between the two).
  const std::array<TCharClass, 256>& Classes = ClassTable(SeparatorMode, ExponentAllowed);
  TSignificand S{Walk.Mantissa, 0, false};
  if (!Walk.MantissaExact) S = ReadSignificand(Text, Classes, Start, Walk.MantissaDigits);
  if (S.Units == 0) return Walk.Negative ? -0.0 : 0.0;
  // Beyond +-1000 every power decides alike: zero below 10^-343, infinity
  // from 10^309 on.
  const int Scale = static_cast<int>(-std::clamp<int64_t>(Exponent + S.Dropped, -1000, 1000));
  double Value = 0, Below = 0;
  bool Decided = rtl::NearestDouble({S.Units, Scale}, Value, Below);
  if (Decided && S.Cut) {
    double Next = 0, NextBelow = 0;
    if (!rtl::NearestDouble({S.Units + 1, Scale}, Next, NextBelow) ||
        std::min(Next, MaxRealRangeDouble) != std::min(Value, MaxRealRangeDouble)) {
      // A halfway point lies between W and W + 1 units, or just beside
      // W + 1, and W lies below it (W + 1 is only 10^-18 of it further).
      Decided = false;
      Below = Value;
    }
  }
  // What the product cannot decide lies so near the point halfway between
  // Below and the next double up (within about 10^-19 of a unit in the last
  // place) that only the exact digits can tell its side.
  if (!Decided)
    Value = Below >= MaxRealRangeDouble ? MaxRealRangeDouble
                                        : ExactNearest(Text, Classes, Start, Exponent, Below);
  Value = std::min(Value, MaxRealRangeDouble);
  return Walk.Negative ? -Value : Value;
}

} // namespace numtext
