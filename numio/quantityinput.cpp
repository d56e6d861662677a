#include "numio/quantityinput.h"

#include "numtext/angles.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <iterator>

namespace numio {
namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// --- Prefixes

constexpr int LowestGroup = -6, HighestGroup = 5; // 10^-18 ('a') .. 10^15 ('P')

struct TPrefix {
  std::string_view Letter; // UTF-8
  int Group;               // the power of 1000
};
constexpr TPrefix Prefixes[] = {{"a", -6},
                                {"f", -5},
                                {"p", -4},
                                {"n", -3},
                                {"u", -2},
                                {"\xC2\xB5", -2} /* U+00B5 */,
                                {"\xCE\xBC", -2} /* U+03BC */,
                                {"m", -1},
                                {"k", 1},
                                {"K", 1}, // kilo as often typed ("4K7"), wherever it is not the unit
                                {"M", 2},
                                {"G", 3},
                                {"T", 4},
                                {"P", 5}};
// The prefix written for each group, LowestGroup first.
constexpr std::string_view GroupLetters[] = {"a", "f", "p", "n", "\xC2\xB5", "m",
                                             "",  "k", "M", "G", "T",        "P"};
static_assert(std::size(GroupLetters) == HighestGroup - LowestGroup + 1, "a letter for every group");

// The prefix Text begins with, or nothing.
const TPrefix* PrefixAt(std::string_view Text) {
  for (const TPrefix& P : Prefixes)
    if (Text.starts_with(P.Letter)) return &P;
  return nullptr;
}

// Whether Unit is the ohm, where 'R' stands for the decimal point as on
// resistors: the Greek capital omega, the ohm sign U+2126, "ohm" or "Ohm".
bool IsOhm(std::string_view Unit) {
  return Unit == "\xCE\xA9" || Unit == "\xE2\x84\xA6" || Unit == "ohm" || Unit == "Ohm";
}

// --- Separators

constexpr std::string_view Degree = "\xC2\xB0", Prime = "\xE2\x80\xB2", DoublePrime = "\xE2\x80\xB3";
// The blanks that group digits: space, no-break space, thin space, narrow no-break space.
constexpr std::string_view GroupBlanks[] = {" ", "\xC2\xA0", "\xE2\x80\x89", "\xE2\x80\xAF"};

bool IsPoint(char C, const TEditSettings& S) {
  if (S.DecPlaceSep == compbase::dsBoth) return C == '.' || C == ',';
  return C == (CommaMode(S.DecPlaceSep) ? ',' : '.');
}

char PointOf(const TEditSettings& S) { return CommaMode(S.DecPlaceSep) ? ',' : '.'; }

// The length of the group separator Text begins with, or 0.
size_t GroupSeparatorAt(std::string_view Text, const TEditSettings& S) {
  if (Text.empty()) return 0;
  for (const std::string_view Blank : GroupBlanks)
    if (Text.starts_with(Blank)) return Blank.size();
  if (S.DecPlaceSep == compbase::dsBoth) return 0;
  return Text[0] == (CommaMode(S.DecPlaceSep) ? '.' : ',') ? 1 : 0;
}

// Where a decimal text's integer digits begin: after blanks and a sign.
size_t IntegerStart(std::string_view T) {
  size_t I = 0;
  while (I < T.size() && T[I] == ' ') ++I;
  if (I < T.size() && (T[I] == '+' || T[I] == '-')) ++I;
  return I;
}

struct TUngrouped {
  std::string Text;       // without the group marks of its integer part, a decimal comma read as the point
  bool NoGroup = false;   // a mark that is no group of three digits: the text is no value
  size_t Dangling = 0;    // the length of a blank that ended the text after a digit (not in Text)
  bool GroupLast = false; // the text ends with a whole group: more digits come three at a time
};

bool GroupedFormat(const TQuantitySettings& Q);

// Text read for its marks between the digits of the integer part; nothing
// when it holds none that counts. A group mark counts as a group only where
// exactly three digits follow it, up to the next mark, the point or
// whatever follows the digits; every other mark between digits makes the
// text no value ("1,5", "1,5000"). In Engineering, the other one of '.'
// and ',' than the point stands for the point where it can be nothing else:
// the first mark, its digits not a group of three, and a prefix, a blank or
// the unit right after them ("4,7k" is 4.7k, "4,7 V" 4.7 V; "4,7" and
// "4,700k" without groups are no value, never 47 or 4.7).
std::optional<TUngrouped> ReadGroups(std::string_view T, const TQuantitySettings& Q) {
  const TEditSettings& S = Q.Edit;
  const bool Groups = Q.Groups && GroupedFormat(Q);
  const bool CommaPoint = Q.Kind == qkEngineering && S.DecPlaceSep != compbase::dsBoth;
  const char Other = CommaMode(S.DecPlaceSep) ? '.' : ',';
  std::optional<TUngrouped> G;
  const auto Begin = [&] {
    if (!G) G.emplace();
  };
  size_t I = IntegerStart(T), Copied = 0;
  bool First = true;
  while (I < T.size() && IsDigit(T[I])) {
    ++I;
    if (I < T.size() && IsDigit(T[I])) continue;
    const bool OtherMark = CommaPoint && I < T.size() && T[I] == Other;
    size_t Length = Groups ? GroupSeparatorAt(T.substr(I), S) : 0;
    if (Length == 0 && OtherMark) Length = 1;
    if (Length == 0) break;
    const bool Blank = T[I] != '.' && T[I] != ',';
    const size_t J = I + Length;
    size_t K = J;
    while (K < T.size() && IsDigit(T[K])) ++K;
    const size_t Digits = K - J;
    if (Digits == 0) {
      if (J != T.size()) break; // not between digits: a blank before a unit ("1,k" stays for the grammar)
      // A mark last: digits may follow it.
      Begin();
      G->Text.append(T.substr(Copied, I - Copied));
      if (Blank)
        G->Dangling = Length; // or a prefix, or the unit
      else
        G->NoGroup = true;
      return G;
    }
    Begin();
    G->Text.append(T.substr(Copied, I - Copied));
    Copied = J;
    const bool Group = Groups && Digits == 3;
    if (!Group && OtherMark && First && K < T.size()) {
      const char After = T[K];
      const bool EndsNumber = After != '.' && After != ',' && After != 'e' && After != 'E' && After != '+' &&
                              After != '-' && !(Digits == 3);
      if (EndsNumber) { // the decimal mark
        G->Text += PointOf(S);
        G->Text.append(T.substr(J));
        return G;
      }
    }
    if (!Group) G->NoGroup = true;
    G->GroupLast = Group && K == T.size();
    First = false;
    I = J;
  }
  if (G) G->Text.append(T.substr(Copied));
  return G;
}

// Text with the integer digits of its number in groups of three.
std::string Regrouped(std::string_view T, std::string_view Separator) {
  const size_t Start = IntegerStart(T);
  size_t End = Start;
  while (End < T.size() && IsDigit(T[End])) ++End;
  std::string R(T.substr(0, Start));
  for (size_t K = Start; K < End; ++K) {
    if (K > Start && (End - K) % 3 == 0) R += Separator;
    R += T[K];
  }
  R += T.substr(End);
  return R;
}

bool GroupedFormat(const TQuantitySettings& Q) {
  if (Q.Kind != qkPlain) return Q.Kind == qkEngineering;
  const TInFormat F = Q.Edit.InputFormat;
  return F == itExp || F == itFloat || F == itFixPoint || F == itInt;
}

// How close a judgement is to a value: Acceptable, then the Intermediate
// problems from a beginning of a value to what reads as none, then Invalid.
int Rank(const TTextState& S) {
  if (S.State == esAcceptable) return 9;
  if (S.State == esInvalid) return 0;
  switch (S.Problem) {
  case tpUnfinished:
    return 8;
  case tpOutOfRange:
    return 7;
  case tpForeignUnit:
    return 6;
  default:
    return 5;
  }
}

TTextState Better(const TTextState& A, const TTextState& B) { return Rank(B) > Rank(A) ? B : A; }

// A text that reads as no value of the field, though the numbers in it do.
TTextState NotAValue(const TTextState& Number, TTextProblem Problem) {
  if (Number.State == esInvalid) return {};
  return {esIntermediate, 0, Problem};
}

// --- Decimal integers as digit strings

// N x Mul + Add for a decimal digit string N (Mul, Add small); no leading zeros.
std::string MulAdd(std::string_view N, int Mul, int Add) {
  std::string R(N.size() + 6, '0');
  int Carry = Add;
  size_t K = R.size();
  for (size_t I = N.size(); I-- > 0;) {
    const int V = (N[I] - '0') * Mul + Carry;
    R[--K] = static_cast<char>('0' + V % 10);
    Carry = V / 10;
  }
  while (Carry > 0) {
    R[--K] = static_cast<char>('0' + Carry % 10);
    Carry /= 10;
  }
  const size_t First = R.find_first_not_of('0');
  return First == std::string::npos ? "0" : R.substr(First);
}

// --- Engineering texts

// One way to read a text: a number that a group's classification judges,
// and what may follow it.
struct TReading {
  int Group = 0;
  std::string_view Number;  // blanks, sign, mantissa (and exponent) of the group's classification
  bool Open = false;        // nothing follows: the number's own continuations count
  bool OpenPoint = false;   // "4k": decimals may follow the prefix ("4k7")
  bool Complete = false;    // the text is whole when the number is complete
  bool WholeUnit = false;   // the letters after the number are exactly the unit
  bool PointLetter = false; // 'R' in place of the point: a number without exponent, of the unit itself
};

// The readings of the letters after a closed number (Suffix not empty).
template <class Visit>
void SuffixReadings(std::string_view Number, std::string_view Suffix, bool AllowPrefix, bool Integer,
                    std::string_view U, Visit&& V) {
  const bool Space = Suffix[0] == ' ';
  const std::string_view R = Suffix.substr(Space ? 1 : 0);
  if (R.empty()) { // a blank last: a prefix or the unit follows
    if (AllowPrefix)
      for (int G = LowestGroup; G <= HighestGroup; ++G)
        if (G != 0) V(TReading{G, Number});
    if (!U.empty()) V(TReading{0, Number});
    return;
  }
  if (R[0] == ' ') return;
  if (!U.empty() && U.starts_with(R)) {
    const bool Whole = R.size() == U.size();
    V(TReading{0, Number, false, false, Whole, Whole});
  }
  const TPrefix* P = AllowPrefix ? PrefixAt(R) : nullptr;
  if (P == nullptr) return;
  std::string_view Rest = R.substr(P->Letter.size());
  if (Rest.empty()) {
    // A prefix after a blank waits for its unit; "4k" may go on as "4k7".
    V(TReading{P->Group, Number, false, !Space && Integer, !Space || U.empty()});
    return;
  }
  if (U.empty()) return;
  if (Rest[0] == ' ') Rest.remove_prefix(1);
  if (Rest.empty() || U.starts_with(Rest))
    V(TReading{P->Group, Number, false, false, Rest.size() == U.size()});
}

// Every reading of T; the numbers may point into Buffer.
template <class Visit>
void ForEachReading(std::string_view T, const TQuantitySettings& Q, std::string& Buffer, Visit&& V) {
  const TEditSettings& S = Q.Edit;
  const bool Ohm = IsOhm(Q.Unit);
  size_t I = IntegerStart(T);
  const size_t IntStart = I;
  // Whether Rest (not empty), after a number that only the unit may
  // follow, is a blank, the unit or its beginning, or a blank and either;
  // Whole when it ends with the whole unit.
  const auto UnitFollows = [&](std::string_view Rest, bool& Whole) {
    const std::string_view R = Rest.substr(Rest[0] == ' ' ? 1 : 0);
    Whole = !R.empty() && R.size() == Q.Unit.size();
    return R.empty() ? !Q.Unit.empty() : std::string_view(Q.Unit).starts_with(R);
  };
  // The digits after a letter in place of the point ("4k7", "4R7", "R47")
  // are the decimals of a number in Buffer; the unit may follow.
  const auto Decimals = [&](int Group, bool PointLetter, std::string_view Rest) {
    bool Whole = false;
    if (Rest.empty())
      V(TReading{Group, Buffer, true, false, false, false, PointLetter});
    else if (UnitFollows(Rest, Whole))
      V(TReading{Group, Buffer, false, false, Whole, false, PointLetter});
  };
  if (Ohm && I < T.size() && T[I] == 'R') { // "R47" is 0.47
    size_t K = I + 1;
    while (K < T.size() && IsDigit(T[K])) ++K;
    Buffer.assign(T.substr(0, IntStart));
    Buffer += PointOf(S);
    Buffer += T.substr(I + 1, K - I - 1);
    Decimals(0, true, T.substr(K));
    return;
  }
  while (I < T.size() && IsDigit(T[I])) ++I;
  const size_t IntEnd = I;
  const bool Point = I < T.size() && IsPoint(T[I], S);
  if (Point) {
    ++I;
    while (I < T.size() && IsDigit(T[I])) ++I;
  }
  const size_t MantissaEnd = I;
  if (MantissaEnd == T.size()) {
    // The number alone: its continuations as itExp reach every value that
    // a prefix or a unit after it can give.
    V(TReading{0, T, true});
    return;
  }
  const bool Digit = IntEnd > IntStart || MantissaEnd > IntEnd + 1;
  if (Digit && (T[I] == 'e' || T[I] == 'E')) {
    size_t J = I + 1;
    if (J < T.size() && (T[J] == '+' || T[J] == '-')) ++J;
    while (J < T.size() && IsDigit(T[J])) ++J;
    if (J == T.size())
      V(TReading{0, T, true});
    else
      SuffixReadings(T.substr(0, J), T.substr(J), false, false, Q.Unit, V);
  }
  const bool Integer = IntEnd > IntStart && !Point;
  if (Integer) {
    // The prefix in place of the point: "4k7" is 4.7k; in ohms 'R' is the
    // point itself: "4R7" is 4.7.
    const bool PointLetter = Ohm && T[MantissaEnd] == 'R';
    const TPrefix* P = PointLetter ? nullptr : PrefixAt(T.substr(MantissaEnd));
    const size_t J = MantissaEnd + (PointLetter ? 1 : P != nullptr ? P->Letter.size() : 0);
    if ((P != nullptr || PointLetter) && J < T.size() && IsDigit(T[J])) {
      size_t K = J;
      while (K < T.size() && IsDigit(T[K])) ++K;
      Buffer.assign(T.substr(0, IntEnd));
      Buffer += PointOf(S);
      Buffer += T.substr(J, K - J);
      Decimals(PointLetter ? 0 : P->Group, PointLetter, T.substr(K));
      return;
    }
    if (PointLetter) { // "47R" is 47: decimals may follow, or the unit
      const std::string_view Number = T.substr(0, IntEnd), Rest = T.substr(J);
      bool Whole = false;
      if (Rest.empty())
        V(TReading{0, Number, false, true, true, false, true});
      else if (UnitFollows(Rest, Whole)) // the ohm: never an empty unit
        V(TReading{0, Number, false, false, Whole, false, true});
      return;
    }
  }
  SuffixReadings(T.substr(0, MantissaEnd), T.substr(MantissaEnd), true, Integer, Q.Unit, V);
}

// --- Angle texts

// An angle text as a count of its smallest unit.
struct TAngle {
  enum TMode : uint8_t {
    Open,   // the count's own continuations (more digits, decimals) count
    Closed, // nothing can follow
    Field   // a whole count: decimals or a smaller field may follow
  };
  TMode Mode = Closed;
  int Unit = 0;       // 0 degrees, 1 minutes, 2 seconds
  std::string Sign;   // as typed
  std::string Number; // sign and count in the unit, as the unit's classification reads it
  bool Complete = false;
  // A one-digit field below 6 may get a second digit: the count with that
  // digit as tens (the units digit still to add).
  std::string Tens;
};

// The parts of an angle text, or nothing when it is no beginning of one.
std::optional<TAngle> ParseAngle(std::string_view T, const TEditSettings& S) {
  TAngle A;
  size_t I = 0;
  while (I < T.size() && T[I] == ' ') ++I;
  std::string& Sign = A.Sign;
  if (I < T.size() && (T[I] == '+' || T[I] == '-')) Sign = T[I++];
  const size_t DegStart = I;
  while (I < T.size() && IsDigit(T[I])) ++I;
  const std::string_view Degrees = T.substr(DegStart, I - DegStart);
  if (I == T.size()) {
    A.Mode = TAngle::Open;
    A.Number = T;
    return A;
  }
  if (IsPoint(T[I], S)) { // decimal degrees
    ++I;
    while (I < T.size() && IsDigit(T[I])) ++I;
    A.Number = Sign;
    A.Number += T.substr(DegStart, I - DegStart);
    const std::string_view Rest = T.substr(I);
    if (!Rest.empty() && Rest != Degree) return std::nullopt;
    A.Mode = Rest.empty() ? TAngle::Open : TAngle::Closed;
    return A;
  }
  if (Degrees.empty()) return std::nullopt;
  enum { Symbols, Blanks, Colons } Style;
  bool BlankAfter = false;
  const auto SignBlank = [&] {
    BlankAfter = I < T.size() && T[I] == ' ';
    if (BlankAfter) ++I;
  };
  if (T.substr(I).starts_with(Degree)) {
    Style = Symbols;
    I += Degree.size();
    SignBlank();
  } else if (T[I] == ' ' || T[I] == ':') {
    Style = T[I] == ' ' ? Blanks : Colons;
    ++I;
  } else {
    return std::nullopt;
  }
  A.Mode = TAngle::Field;
  A.Number = Sign;
  A.Number += Degrees;
  if (I == T.size()) {
    A.Complete = Style == Symbols && !BlankAfter;
    return A;
  }
  // Minutes, then seconds: at most two integer digits, below 60; decimals
  // and a closing sign only in the last field.
  std::string Count(Degrees);
  for (int Unit = 1; Unit <= 2; ++Unit) {
    const size_t Start = I;
    while (I < T.size() && IsDigit(T[I]) && I - Start < 2) ++I;
    const std::string_view Digits = T.substr(Start, I - Start);
    if (Digits.empty() || (I < T.size() && IsDigit(T[I]))) return std::nullopt;
    const int Value = Digits.size() == 1 ? Digits[0] - '0' : (Digits[0] - '0') * 10 + (Digits[1] - '0');
    if (Value >= 60) return std::nullopt;
    const std::string Before = std::move(Count);
    Count = MulAdd(Before, 60, Value);
    A.Unit = Unit;
    A.Number = Sign;
    A.Number += Count;
    const std::string_view Closing = Unit == 1 ? Prime : DoublePrime;
    const char AsciiClosing = Unit == 1 ? '\'' : '"';
    const auto ClosedBy = [&](std::string_view Rest) {
      return Style == Symbols && (Rest == Closing || (Rest.size() == 1 && Rest[0] == AsciiClosing));
    };
    if (I == T.size()) {
      A.Complete = true;
      if (Digits.size() == 1 && Value < 6) A.Tens = MulAdd(Before, 60, Value * 10);
      return A;
    }
    if (IsPoint(T[I], S)) {
      const size_t Point = I++;
      while (I < T.size() && IsDigit(T[I])) ++I;
      A.Number += T.substr(Point, I - Point);
      if (I == T.size()) {
        A.Mode = TAngle::Open;
        return A;
      }
      if (!ClosedBy(T.substr(I))) return std::nullopt;
      A.Mode = TAngle::Closed;
      return A;
    }
    if (Unit == 2) {
      if (!ClosedBy(T.substr(I))) return std::nullopt;
      A.Complete = true;
      return A;
    }
    // The separator before the seconds.
    if (Style == Symbols) {
      if (T.substr(I).starts_with(Prime))
        I += Prime.size();
      else if (T[I] == '\'')
        ++I;
      else
        return std::nullopt;
      SignBlank();
    } else {
      if (T[I] != (Style == Blanks ? ' ' : ':')) return std::nullopt;
      ++I;
      BlankAfter = true;
    }
    if (I == T.size()) {
      A.Complete = Style == Symbols && !BlankAfter;
      return A;
    }
  }
  return std::nullopt;
}

} // namespace

bool ValidUnit(std::string_view Unit) {
  if (Unit.size() > 32) return false;
  for (size_t I = 0; I < Unit.size();) {
    const auto B = static_cast<unsigned char>(Unit[I]);
    if (B < 0x80) {
      if (B < 0x20 || B == 0x7F || IsDigit(static_cast<char>(B)) || B == ' ' || B == '+' || B == '-' ||
          B == '.' || B == ',')
        return false;
      ++I;
      continue;
    }
    // UTF-8: a lead byte and its continuation bytes, shortest forms only.
    const size_t Length = B >= 0xC2 && B <= 0xDF   ? 2
                          : B >= 0xE0 && B <= 0xEF ? 3
                          : B >= 0xF0 && B <= 0xF4 ? 4
                                                   : 0;
    if (Length == 0 || I + Length > Unit.size()) return false;
    for (size_t K = 1; K < Length; ++K)
      if ((static_cast<unsigned char>(Unit[I + K]) & 0xC0) != 0x80) return false;
    const auto Second = static_cast<unsigned char>(Unit[I + 1]);
    if ((B == 0xE0 && Second < 0xA0) || (B == 0xED && Second >= 0xA0) || (B == 0xF0 && Second < 0x90) ||
        (B == 0xF4 && Second >= 0x90))
      return false;
    I += Length;
  }
  return true;
}

TQuantityClassifier::TQuantityClassifier(const TQuantitySettings& Settings) : Q(Settings) {
  Q.AngleDecimals = std::clamp(Q.AngleDecimals, 0, 8);
  if (Q.AngleForm > afDegMinSec) Q.AngleForm = afDegrees;
  if (Q.Kind > qkAngle) Q.Kind = qkPlain;
  if (Q.Kind == qkEngineering) Q.Edit.InputFormat = itExp;
  if (Q.Kind == qkAngle) Q.Edit.InputFormat = itFloat;
  if (Q.Kind != qkEngineering || !ValidUnit(Q.Unit)) Q.Unit.clear();
  if (Q.GroupSeparator.empty() || GroupSeparatorAt(Q.GroupSeparator, Q.Edit) != Q.GroupSeparator.size())
    Q.GroupSeparator = Q.Edit.DecPlaceSep == compbase::dsBoth ? "\xE2\x80\x89"
                       : CommaMode(Q.Edit.DecPlaceSep)        ? "."
                                                              : ",";
  Scaled.reserve(HighestGroup - LowestGroup + 2);
  // The classifications keep what is out of the range; Classify refuses it
  // for StrictRange.
  Scaled.emplace_back(Q.Edit);
  if (Q.Kind == qkEngineering)
    for (int G = LowestGroup; G <= HighestGroup; ++G) Scaled.emplace_back(Scaled.front(), itFloat, 3 * G, 1);
  if (Q.Kind == qkAngle) {
    Scaled.emplace_back(Scaled.front(), itFloat, 0, 60);
    Scaled.emplace_back(Scaled.front(), itFloat, 0, 3600);
  }
}

const TEditClassifier& TQuantityClassifier::OfGroup(int Group, bool PointLetter) const {
  assert(Q.Kind == qkEngineering && Group >= LowestGroup && Group <= HighestGroup);
  // Group 0 reads its numbers as itExp, but after 'R' as itFloat.
  if (Group == 0 && !PointLetter) return Scaled.front();
  return Scaled[static_cast<size_t>(Group - LowestGroup + 1)];
}

bool TQuantityClassifier::ReadsGroups() const {
  return (Q.Groups && GroupedFormat(Q)) || Q.Kind == qkEngineering;
}

TTextState TQuantityClassifier::Classify(std::string_view Text) const {
  const TTextState State = ClassifyKept(Text);
  if (Q.StrictRange && State.State == esIntermediate && State.Problem == tpOutOfRange) return {};
  return State;
}

TTextState TQuantityClassifier::ClassifyKept(std::string_view Text) const {
  if (!ReadsGroups()) return ClassifyUngrouped(Text);
  const auto G = ReadGroups(Text, Q);
  if (!G) return ClassifyUngrouped(Text);
  if (G->Dangling != 0) {
    // A blank last: more integer digits follow it, or a prefix or the unit.
    std::string Next = G->Text;
    Next += Text.substr(Text.size() - G->Dangling);
    TTextState Best = ClassifyUngrouped(Next);
    if (Best.State == esAcceptable) Best = {esIntermediate, 0, tpUnfinished};
    return Better(Best, NotAValue(ClassifyUngrouped(G->Text), tpNotANumber));
  }
  TTextState State = ClassifyUngrouped(G->Text);
  if (G->NoGroup) return NotAValue(State, tpNotANumber);
  // After a whole group, digits come three at a time: the digits alone
  // would count continuations of one or two more.
  if (G->GroupLast && State.State == esIntermediate && State.Problem == tpUnfinished) {
    // What may follow the digits but a digit: the point, an exponent, a
    // blank, the point letter, a prefix or the unit.
    std::vector<std::string> Next = {std::string(1, PointOf(Q.Edit)), "e", " ", "R"};
    if (Q.Kind == qkEngineering) {
      for (const TPrefix& P : Prefixes) Next.emplace_back(P.Letter);
      if (!Q.Unit.empty()) Next.push_back(Q.Unit.substr(0, 1));
    }
    int Budget = 400;
    if (!GroupsReach(G->Text, Next, Budget)) State.Problem = tpOutOfRange;
  }
  return State;
}

bool TQuantityClassifier::GroupsReach(const std::string& Digits, const std::vector<std::string>& Next,
                                      int& Budget) const {
  // Digits (a text without groups that ends with a digit and is no value)
  // followed by one of Next, or by three more digits.
  const auto Judged = [&](const std::string& T) {
    --Budget;
    return ClassifyUngrouped(T);
  };
  const auto Reaches = [](const TTextState& State) {
    return Rank(State) >= Rank(TTextState{esIntermediate, 0, tpUnfinished});
  };
  for (const std::string& C : Next)
    if (Reaches(Judged(Digits + C))) return true;
  // Or three more digits, and so on, a digit only where the digits so far
  // still reach the range. Past the budget the digits alone decide.
  const auto More = [&](const auto& Self, std::string T, int Left) -> bool {
    for (char D = '0'; D <= '9'; ++D) {
      if (Budget <= 0) return true;
      T.push_back(D);
      const TTextState State = Judged(T);
      if (Reaches(State) &&
          (Left > 1 ? Self(Self, T, Left - 1) : State.State == esAcceptable || GroupsReach(T, Next, Budget)))
        return true;
      T.pop_back();
    }
    return false;
  };
  return More(More, Digits, 3);
}

TTextState TQuantityClassifier::Unreadable(std::string_view T) const {
  // The number: a mantissa that ends with a digit, and an exponent with
  // digits.
  size_t I = 0;
  while (I < T.size() && T[I] == ' ') ++I;
  if (I < T.size() && (T[I] == '+' || T[I] == '-')) ++I;
  const size_t SignEnd = I;
  size_t Start = I;
  while (I < T.size() && IsDigit(T[I])) ++I;
  bool Digits = I > Start, Last = Digits;
  if (IsOhm(Q.Unit) && I < T.size() && T[I] == 'R') {
    // "4R7", "R47", "47R": the point letter and the decimals.
    Start = ++I;
    while (I < T.size() && IsDigit(T[I])) ++I;
    if (!Digits && I == Start) return {};
    std::string Sign(T.substr(0, SignEnd));
    Sign += '0';
    return UnreadableTail(T.substr(I), Scaled.front().Classify(Sign));
  }
  if (I < T.size() && IsPoint(T[I], Q.Edit)) {
    Start = ++I;
    while (I < T.size() && IsDigit(T[I])) ++I;
    Last = I > Start;
    Digits = Digits || Last;
  }
  if (!Digits || !Last) return {};
  if (I < T.size() && (T[I] == 'e' || T[I] == 'E')) {
    size_t J = I + 1;
    if (J < T.size() && (T[J] == '+' || T[J] == '-')) ++J;
    Start = J;
    while (J < T.size() && IsDigit(T[J])) ++J;
    if (J > Start) I = J;
  }
  return UnreadableTail(T.substr(I), Scaled.front().Classify(T.substr(0, I)));
}

TTextState TQuantityClassifier::UnreadableTail(std::string_view Tail, const TTextState& Number) const {
  if (Tail.empty()) return {};
  // A point, a comma or a sign can never be part of what follows a number.
  if (Tail.find_first_of(".,+-") != std::string_view::npos || static_cast<unsigned char>(Tail[0]) < 0x20)
    return {};
  // Letters after it: a unit, with a prefix or without, that is not the
  // field's; anything else reads as no number.
  std::string_view R = Tail.substr(Tail[0] == ' ' ? 1 : 0), Word = R;
  bool PrefixOnly = false;
  if (const TPrefix* P = PrefixAt(R)) {
    std::string_view W = R.substr(P->Letter.size());
    if (!W.empty() && W[0] == ' ') W.remove_prefix(1);
    if (W.empty())
      PrefixOnly = true;
    else if (ValidUnit(W))
      Word = W;
  }
  const bool Foreign = !PrefixOnly && !Word.empty() && ValidUnit(Word) && Word != Q.Unit;
  return NotAValue(Number, Foreign ? tpForeignUnit : tpNotANumber);
}

TTextState TQuantityClassifier::ClassifyUngrouped(std::string_view Text) const {
  switch (Q.Kind) {
  case qkPlain:
    return Scaled.front().Classify(Text);
  case qkEngineering: {
    // The letters that are the whole unit decide the reading; else the best
    // of the readings counts.
    std::string Buffer;
    TTextState Best, Whole;
    bool WholeUnit = false;
    ForEachReading(Text, Q, Buffer, [&](const TReading& R) {
      // A text that waits for more (a blank last: twelve groups) is
      // unfinished as soon as one reading is.
      if (!R.Open && !R.Complete && !R.WholeUnit && Rank(Best) >= Rank({esIntermediate, 0, tpUnfinished}))
        return;
      const TEditClassifier& C = OfGroup(R.Group, R.PointLetter);
      TTextState State;
      if (R.Open) {
        State = C.Classify(R.Number);
      } else {
        // A prefix or unit closes the number; after "4k" decimals may follow.
        State = C.ClassifyClosed(R.Number);
        if (R.OpenPoint) {
          std::string Point(R.Number);
          Point += PointOf(Q.Edit);
          State = Better(State, C.Classify(Point));
        }
        if (!R.Complete && State.State == esAcceptable) State = {esIntermediate, 0, tpUnfinished};
      }
      if (R.WholeUnit) {
        WholeUnit = true;
        Whole = State;
      } else {
        Best = Better(Best, State);
      }
    });
    if (WholeUnit) {
      if (Whole.State == esAcceptable) return Whole;
      if (Best.State == esAcceptable) Best = {esIntermediate, 0, tpUnfinished};
      Best = Better(Best, Whole);
    }
    return Best.State != esInvalid ? Best : Unreadable(Text);
  }
  case qkAngle: {
    const auto A = ParseAngle(Text, Q.Edit);
    if (!A) return {};
    const TEditClassifier& C = Scaled[static_cast<size_t>(A->Unit)];
    if (A->Mode == TAngle::Closed) return C.ClassifyClosed(A->Number);
    const TTextState State = C.Classify(A->Number);
    if (A->Mode == TAngle::Open) return State;
    const TTextState Unfinished{esIntermediate, 0, tpUnfinished};
    if (State.State == esAcceptable) return A->Complete ? State : Unfinished;
    // Decimals or a smaller field: [N, N + 1) of the unit; a second digit:
    // [Tens, Tens + 10).
    std::string Next = A->Number + PointOf(Q.Edit);
    if (Rank(C.Classify(Next)) >= Rank(Unfinished)) return Unfinished;
    if (!A->Tens.empty()) {
      for (int D = 0; D <= 9; ++D) {
        Next = A->Sign;
        Next += MulAdd(A->Tens, 1, D);
        Next += PointOf(Q.Edit);
        if (Rank(C.Classify(Next)) >= Rank(Unfinished)) return Unfinished;
      }
    }
    // A well-formed angle that no typing brings into the range.
    return C.ClassifyClosed(A->Number);
  }
  }
  return {};
}

std::string TQuantityClassifier::Fixup(std::string_view Text) const {
  if (!ReadsGroups()) return FixupUngrouped(Text);
  if (Classify(Text).State == esInvalid) return std::string(Text);
  const auto G = ReadGroups(Text, Q);
  if (G && G->NoGroup) return std::string(Text); // no value: kept as typed
  const std::string Fixed = FixupUngrouped(G ? std::string_view(G->Text) : Text);
  return Q.Groups && GroupedFormat(Q) ? Regrouped(Fixed, Q.GroupSeparator) : Fixed;
}

std::string TQuantityClassifier::FixupUngrouped(std::string_view Text) const {
  if (Q.Kind == qkPlain) return Scaled.front().Fixup(Text);
  if (ClassifyUngrouped(Text).State == esInvalid) return std::string(Text);
  size_t I = 0;
  while (I < Text.size() && Text[I] == ' ') ++I;
  if (Q.Kind == qkAngle) {
    // Separators and a point without anything after them go.
    std::string T(Text.substr(I));
    while (!T.empty() && (T.back() == ' ' || T.back() == ':' || IsPoint(T.back(), Q.Edit)) &&
           T.find_first_of("0123456789") < T.size() - 1)
      T.pop_back();
    return T;
  }
  // Engineering: the number completed as itExp completes it, a blank last
  // dropped, a unit begun completed.
  const std::string_view T = Text.substr(I);
  size_t N = IntegerStart(T);
  const size_t IntStart = N;
  while (N < T.size() && IsDigit(T[N])) ++N;
  const bool Integer = N > IntStart;
  bool PointSeen = false;
  if (N < T.size() && IsPoint(T[N], Q.Edit)) {
    PointSeen = true;
    ++N;
    while (N < T.size() && IsDigit(T[N])) ++N;
  }
  std::string Number;
  const TPrefix* Letter = PrefixAt(T.substr(N));
  const bool InPlaceOfPoint = Integer && !PointSeen && Letter != nullptr &&
                              N + Letter->Letter.size() < T.size() && IsDigit(T[N + Letter->Letter.size()]);
  if (InPlaceOfPoint) {
    // "4k7": the number holds the prefix.
    N += Letter->Letter.size();
    while (N < T.size() && IsDigit(T[N])) ++N;
    Number = T.substr(0, N);
  } else {
    if (N < T.size() && (T[N] == 'e' || T[N] == 'E')) {
      size_t J = N + 1;
      if (J < T.size() && (T[J] == '+' || T[J] == '-')) ++J;
      const size_t Digits = J;
      while (J < T.size() && IsDigit(T[J])) ++J;
      if (J > Digits || J == T.size()) N = J;
    }
    Number = Scaled.front().Fixup(T.substr(0, N));
  }
  std::string_view Suffix = T.substr(N);
  if (!Suffix.empty() && Suffix.back() == ' ') Suffix.remove_suffix(1);
  if (Suffix.empty()) return Number;
  const bool Space = Suffix[0] == ' ';
  std::string R(Suffix.substr(Space ? 1 : 0));
  const std::string_view U = Q.Unit;
  if (!U.empty() && R != U) {
    const TPrefix* P = PrefixAt(R);
    // A prefix right after the number is whole: "5P" stays.
    const bool WholePrefix = P != nullptr && !Space && !InPlaceOfPoint && P->Letter.size() == R.size();
    if (U.starts_with(R) && !WholePrefix) {
      R = U; // "5 P" -> "5 Pa"
    } else if (P != nullptr && !InPlaceOfPoint) {
      std::string_view Rest = std::string_view(R).substr(P->Letter.size());
      const bool Blank = !Rest.empty() && Rest[0] == ' ';
      if (Blank) Rest.remove_prefix(1);
      if (Rest.size() < U.size() && U.starts_with(Rest) && (Space || Blank || !Rest.empty()))
        R = std::string(P->Letter) + (Blank ? " " : "") + std::string(U);
    }
  }
  return Number + (Space ? " " : "") + R;
}

std::optional<double> TQuantityClassifier::LenientValue(std::string_view Text) const {
  if (!ReadsGroups()) return LenientUngrouped(Text);
  const auto G = ReadGroups(Text, Q);
  if (G && G->NoGroup) return std::nullopt;
  return LenientUngrouped(G ? std::string_view(G->Text) : Text);
}

std::optional<double> TQuantityClassifier::LenientUngrouped(std::string_view Text) const {
  if (Q.Kind == qkPlain) return Scaled.front().LenientValue(Text);
  const std::string Fixed = FixupUngrouped(Text);
  if (Q.Kind == qkAngle) {
    const auto A = ParseAngle(Fixed, Q.Edit);
    if (!A || (A->Mode == TAngle::Field && !A->Complete)) return std::nullopt;
    return Scaled[static_cast<size_t>(A->Unit)].LenientValue(A->Number);
  }
  std::string Buffer;
  std::optional<double> First, Whole;
  ForEachReading(Fixed, Q, Buffer, [&](const TReading& R) {
    if (!R.Open && !R.Complete) return;
    const auto X = OfGroup(R.Group, R.PointLetter).LenientValue(R.Number);
    if (R.WholeUnit)
      Whole = X;
    else if (!First)
      First = X;
  });
  return Whole ? Whole : First;
}

std::optional<std::pair<size_t, int>> TQuantityClassifier::EngineeringNumber(std::string_view Text) const {
  if (Q.Kind != qkEngineering) return std::nullopt;
  std::string Buffer;
  std::optional<std::pair<size_t, int>> First, Whole;
  ForEachReading(Text, Q, Buffer, [&](const TReading& R) {
    if (!R.Open && !R.Complete) return;
    if (R.Number.data() != Text.data()) return; // "4k7": the number is no part of the text
    const std::pair Number{R.Number.size(), R.Group};
    if (R.WholeUnit)
      Whole = Number;
    else if (!First)
      First = Number;
  });
  return Whole ? Whole : First;
}

std::string CompactAngleText(std::string_view Bytes, char Point) {
  std::string Text;
  bool Field = false; // after the degree or minute sign: minutes or seconds follow
  for (size_t I = 0; I < Bytes.size();) {
    const char C = Bytes[I];
    if (C == ' ') {
      ++I;
      continue;
    }
    if (Field && IsDigit(C)) {
      size_t J = I;
      while (J < Bytes.size() && IsDigit(Bytes[J])) ++J;
      if (J - I == 1) Text += '0';
      Text.append(Bytes.substr(I, J - I));
      I = J;
      Field = false;
      continue;
    }
    Field = false;
    if (C == '\xB0') {
      Text += Degree;
      Field = true;
    } else if (C == '\'') {
      Text += Prime;
      Field = true;
    } else if (C == '"') {
      Text += DoublePrime;
    } else {
      Text += C == '.' ? Point : C;
    }
    ++I;
  }
  return Text;
}

std::optional<std::string> TQuantityClassifier::NearestText(double X) const {
  const TEditClassifier& Plain = Scaled.front();
  if (Q.Kind == qkPlain) {
    auto Text = Plain.NearestText(X);
    if (Text && Q.Groups && GroupedFormat(Q)) *Text = Regrouped(*Text, Q.GroupSeparator);
    return Text;
  }
  if (std::isnan(X) || !(Plain.Lowest() <= Plain.Highest())) return std::nullopt;
  X = std::clamp(X, Plain.Lowest(), Plain.Highest()) + 0.0;
  const char Point = PointOf(Q.Edit);
  const auto Accepted = [this](std::string T) -> std::optional<std::string> {
    if (Classify(T).State == esAcceptable) return T;
    return std::nullopt;
  };
  char Buffer[400];
  if (Q.Kind == qkEngineering) {
    std::string Text;
    std::string_view Letter;
    const auto R = std::to_chars(Buffer, Buffer + sizeof Buffer, X, std::chars_format::scientific);
    const std::string_view Sci(Buffer, static_cast<size_t>(R.ptr - Buffer));
    const size_t E = Sci.find('e');
    int Exponent = 0;
    std::from_chars(Sci.data() + E + (Sci[E + 1] == '+' ? 2 : 1), Sci.data() + Sci.size(), Exponent);
    const int Group = X == 0 ? 0 : (Exponent >= 0 ? Exponent / 3 : -((2 - Exponent) / 3));
    if (Group < LowestGroup || Group > HighestGroup) {
      // Beyond the prefixes: the exponent form of itExp.
      auto Exp = Plain.NearestText(X);
      if (!Exp) return std::nullopt;
      Text = *Exp;
    } else {
      std::string Digits;
      for (const char C : Sci.substr(0, E))
        if (IsDigit(C)) Digits += C;
      const auto Whole = static_cast<size_t>(Exponent - 3 * Group + 1); // 1..3 digits before the point
      if (X < 0) Text += '-';
      if (Digits.size() < Whole) Digits.resize(Whole, '0');
      Text += std::string_view(Digits).substr(0, Whole);
      if (Digits.size() > Whole) {
        Text += Point;
        Text += std::string_view(Digits).substr(Whole);
      }
      Letter = GroupLetters[Group - LowestGroup];
    }
    if (!Q.Unit.empty()) {
      Text += ' ';
      Text += Letter;
      Text += Q.Unit;
    } else {
      Text += Letter;
    }
    if (Q.Groups) Text = Regrouped(Text, Q.GroupSeparator);
    return Accepted(std::move(Text));
  }
  // Angles: FormatAngle's digits, compact and in Unicode, stepped inward by
  // one unit of the last digit where rounding left the range.
  const int PerDegree = Q.AngleForm == afDegrees ? 1 : Q.AngleForm == afDegMin ? 60 : 3600;
  const double Step = std::pow(10.0, -Q.AngleDecimals) / PerDegree;
  double Y = X;
  for (int Attempt = 0; Attempt < 3; ++Attempt) {
    const std::string Bytes = numtext::FormatAngle(static_cast<uint8_t>(Q.AngleForm), Q.AngleDecimals, Y);
    const bool Exponent = Bytes.empty() || Bytes.find('E') != std::string::npos;
    const bool Digit = Bytes.find_first_of("123456789") != std::string::npos;
    std::string Text = Exponent ? std::string() : CompactAngleText(Bytes, Point);
    if (Exponent) {
      // Beyond what the forms write: the shortest decimal degrees.
      const auto R = std::to_chars(Buffer, Buffer + sizeof Buffer, X, std::chars_format::fixed);
      if (R.ec != std::errc()) return std::nullopt;
      Text.assign(Buffer, R.ptr);
      std::replace(Text.begin(), Text.end(), '.', Point);
      Text += Degree;
      return Accepted(std::move(Text));
    }
    if (!Digit && !Text.empty() && Text[0] == '-') Text.erase(0, 1); // no "-0°0′"
    if (Classify(Text).State == esAcceptable) return Text;
    const auto Read = LenientValue(Text);
    if (!Read) return std::nullopt;
    Y = *Read > Plain.Highest() ? Y - Step : Y + Step;
  }
  return std::nullopt;
}

} // namespace numio
