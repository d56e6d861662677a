#include "numtext/scanners.h"

#include <cassert>
#include <charconv>
#include <cmath>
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

// 'a'..'z' to 'A'..'Z'; every other byte unchanged.
constexpr char UpperAscii(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C; }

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
TCharClass Classify(char C, int SeparatorMode, bool ExponentAllowed) {
  const bool Dot = SeparatorMode == 1 || SeparatorMode == 3;
  const bool Comma = SeparatorMode == 2 || SeparatorMode == 3;
  if ((C == '.' && Dot) || (C == ',' && Comma)) return ccSep;
  if (C == '+' || C == '-') return ccSign;
  if (C == ' ') return ccBlank;
  if (C >= '0' && C <= '9') return ccDigit;
  if (C == 'E' && ExponentAllowed) return ccExp;
  return ccOther;
}

// Exponents above this are not collected into the number text; their further
// digits are still read. The number text thereby never holds an exponent
// whose value is above it.
constexpr int ExponentCap = 4200;

// The number text taken apart: sign, integer and fraction digits, and the
// exponent (sign and digits without leading zeros; empty when none).
struct TNumberParts {
  bool Negative = false;
  std::string_view Integer, Fraction;
  bool ExponentNegative = false;
  std::string_view Exponent;
};

// Splits a collected number text. Its form: blanks, an optional sign, digits
// with at most one '.', and optionally 'E', an optional sign and digits.
TNumberParts SplitNumberText(std::string_view T) {
  TNumberParts P;
  size_t I = 0;
  auto Digits = [&]() {
    const size_t From = I;
    while (I < T.size() && T[I] >= '0' && T[I] <= '9') ++I;
    return T.substr(From, I - From);
  };
  while (I < T.size() && T[I] == ' ') ++I;
  if (I < T.size() && (T[I] == '+' || T[I] == '-')) P.Negative = T[I++] == '-';
  P.Integer = Digits();
  if (I < T.size() && T[I] == '.') {
    ++I;
    P.Fraction = Digits();
  }
  if (I < T.size() && T[I] == 'E') {
    ++I;
    if (I < T.size() && (T[I] == '+' || T[I] == '-')) P.ExponentNegative = T[I++] == '-';
    P.Exponent = Digits();
    while (P.Exponent.size() > 1 && P.Exponent.front() == '0') P.Exponent.remove_prefix(1);
  }
  assert(I == T.size());
  return P;
}

// The number in the plain form that std::from_chars reads: "-12.5e-3". A
// mantissa without digits is 0; an 'E' without digits adds nothing.
std::string PlainNumber(const TNumberParts& P) {
  std::string S;
  if (P.Negative) S += '-';
  S += P.Integer.empty() ? std::string_view("0") : P.Integer;
  if (!P.Fraction.empty()) {
    S += '.';
    S += P.Fraction;
  }
  if (!P.Exponent.empty()) {
    S += P.ExponentNegative ? "e-" : "e";
    S += P.Exponent;
  }
  return S;
}

// Reads a plain number (as PlainNumber writes it) with std::from_chars.
// False when its value is out of the range of T; Value is then unchanged.
template <class T> bool ReadPlain(const std::string& Plain, T& Value) {
  const char* Last = Plain.data() + Plain.size();
  const auto [End, Error] = std::from_chars(Plain.data(), Last, Value);
  assert(End == Last && Error != std::errc::invalid_argument);
  (void)End;
  return Error != std::errc::result_out_of_range;
}

// The value of a collected number text, limited to +-MaxRealRange.
//
// The limit is decided on the text's value rounded to extended precision
// (long double), as the range is defined there. A value inside the range is
// then converted once more, straight from the text to double: the result is
// the correctly rounded double, with no second rounding through extended
// precision (which could move a value lying just past a halfway point between
// two doubles onto the wrong side). Both conversions are std::from_chars:
// exact and independent of the process locale.
//
// Near the limit: every value above 1.7e308 gives exactly the double nearest
// to 1.7e308; a value at or below it rounds to a double no larger than that.
//
// Below the smallest double: a value whose magnitude is at least half the
// smallest subnormal (about 2.47e-324) gives the nearest subnormal (gradual
// underflow, as correct rounding asks); a smaller one gives zero. A zero keeps
// the sign of the text, as IEEE rounding does: '-0' and '-1E-500' give -0.0.
double NumberTextToReal(std::string_view NumberText) {
  const TNumberParts Parts = SplitNumberText(NumberText);
  const std::string Plain = PlainNumber(Parts);

  long double Extended = 0;
  if (!ReadPlain(Plain, Extended)) {
    // Beyond the range of long double (about 1.19e4932 down to 3.6e-4951).
    // The exponent is at most 4200 either way, so a mantissa of 1 or more
    // can only have overflowed and one below 1 only underflowed.
    const bool AtLeastOne = Parts.Integer.find_first_not_of('0') != std::string_view::npos;
    Extended = AtLeastOne ? HUGE_VALL : 0.0L;
    if (Parts.Negative) Extended = -Extended;
  }
  if (Extended > MaxRealRange) return MaxRealRangeDouble;
  if (Extended < -MaxRealRange) return -MaxRealRangeDouble;

  double Result = 0;
  // Within +-MaxRealRange nothing overflows a double: out of range here means
  // below half the smallest subnormal.
  if (!ReadPlain(Plain, Result)) Result = Parts.Negative ? -0.0 : 0.0;
  return Result;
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
  TState State = stStart;
  std::string NumberText;
  int ExponentValue = 0; // the value of the exponent digits, held at most ExponentCap + 1
  while (IsReading(State)) {
    const bool AtEnd = Cursor > Length(Text);
    const char C = AtEnd ? '\0' : UpperAscii(At(Text, Cursor));
    ++Cursor;
    const TCharClass Class = AtEnd ? ccOther : Classify(C, SeparatorMode, ExponentAllowed);
    const TState Next = Transitions[State][Class];
    if (Class == ccDigit && Next == stExponentDigits) {
      const int D = C - '0';
      ExponentValue = State == stExponentDigits ? ExponentValue * 10 + D : D;
      if (ExponentValue > ExponentCap) ExponentValue = ExponentCap + 1; // stays above the cap
    }
    if (IsReading(Next) && ExponentValue <= ExponentCap) NumberText += C == ',' ? '.' : C;
    State = Next;
  }
  // Back onto the character that ended or rejected the number (Length + 1
  // when it was the end of the text).
  --Cursor;
  if (State == stReject) return 0;
  return NumberTextToReal(NumberText);
}

} // namespace numtext
