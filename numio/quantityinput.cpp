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
  std::string Text;    // without the separators between digits of the integer part
  size_t Dangling = 0; // the length of a separator that ended the text after a digit (not in Text)
};

// Text without the group separators of its integer part; nothing when it
// holds none.
std::optional<TUngrouped> WithoutGroups(std::string_view T, const TEditSettings& S) {
  std::optional<TUngrouped> G;
  size_t I = IntegerStart(T), Copied = 0;
  while (I < T.size() && IsDigit(T[I])) {
    ++I;
    if (I < T.size() && IsDigit(T[I])) continue;
    const size_t Length = GroupSeparatorAt(T.substr(I), S);
    if (Length == 0) break;
    const bool Last = I + Length == T.size();
    if (!Last && !IsDigit(T[I + Length])) break; // not between digits: a blank before a unit
    if (!G) G.emplace();
    G->Text.append(T.substr(Copied, I - Copied));
    Copied = I + Length;
    if (Last) {
      G->Dangling = Length;
      return G;
    }
    I += Length;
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

TTextState Better(const TTextState& A, const TTextState& B) { return B.State > A.State ? B : A; }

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
  std::string_view Number; // blanks, sign, mantissa (and exponent) of the group's classification
  bool Open = false;       // nothing follows: the number's own continuations count
  bool OpenPoint = false;  // "4k": decimals may follow the prefix ("4k7")
  bool Complete = false;   // the text is whole when the number is complete
  bool WholeUnit = false;  // the letters after the number are exactly the unit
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
  size_t I = IntegerStart(T);
  const size_t IntStart = I;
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
    // The prefix in place of the point: "4k7" is 4.7k.
    const TPrefix* P = PrefixAt(T.substr(MantissaEnd));
    const size_t J = MantissaEnd + (P != nullptr ? P->Letter.size() : 0);
    if (P != nullptr && J < T.size() && IsDigit(T[J])) {
      size_t K = J;
      while (K < T.size() && IsDigit(T[K])) ++K;
      Buffer.assign(T.substr(0, IntEnd));
      Buffer += PointOf(S);
      Buffer += T.substr(J, K - J);
      const std::string_view Rest = T.substr(K);
      if (Rest.empty()) {
        V(TReading{P->Group, Buffer, true});
      } else {
        const bool Space = Rest[0] == ' ';
        const std::string_view R = Rest.substr(Space ? 1 : 0);
        if (R.empty() ? !Q.Unit.empty() : std::string_view(Q.Unit).starts_with(R))
          V(TReading{P->Group, Buffer, false, false, !R.empty() && R.size() == Q.Unit.size()});
      }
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
  Scaled.emplace_back(Q.Edit);
  if (Q.Kind == qkEngineering)
    for (int G = LowestGroup; G <= HighestGroup; ++G) Scaled.emplace_back(Scaled.front(), itFloat, 3 * G, 1);
  if (Q.Kind == qkAngle) {
    Scaled.emplace_back(Scaled.front(), itFloat, 0, 60);
    Scaled.emplace_back(Scaled.front(), itFloat, 0, 3600);
  }
}

const TEditClassifier& TQuantityClassifier::OfGroup(int Group) const {
  assert(Q.Kind == qkEngineering && Group >= LowestGroup && Group <= HighestGroup);
  return Group == 0 ? Scaled.front() : Scaled[static_cast<size_t>(Group - LowestGroup + 1)];
}

TTextState TQuantityClassifier::Classify(std::string_view Text) const {
  if (!Q.Groups || !GroupedFormat(Q)) return ClassifyUngrouped(Text);
  const auto G = WithoutGroups(Text, Q.Edit);
  if (!G) return ClassifyUngrouped(Text);
  if (G->Dangling == 0) return ClassifyUngrouped(G->Text);
  // A separator last: more integer digits follow it, or (a blank) the unit.
  std::string Next = G->Text;
  Next += Text.substr(Text.size() - G->Dangling);
  TTextState Best = ClassifyUngrouped(Next);
  if (Best.State == esAcceptable) Best = {esIntermediate, 0};
  Next = G->Text + '0';
  for (char D = '0'; D <= '9' && Best.State == esInvalid; ++D) {
    Next.back() = D;
    if (ClassifyUngrouped(Next).State != esInvalid) Best = {esIntermediate, 0};
  }
  return Best;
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
      // Intermediate as soon as one reading is.
      if (!R.Open && !R.Complete && !R.WholeUnit && Best.State != esInvalid) return;
      const TEditClassifier& C = OfGroup(R.Group);
      TTextState State = C.Classify(R.Number);
      if (!R.Open && State.State != esAcceptable) {
        State = {};
        if (R.OpenPoint) {
          std::string Point(R.Number);
          Point += PointOf(Q.Edit);
          if (C.Classify(Point).State != esInvalid) State = {esIntermediate, 0};
        }
      } else if (!R.Open && !R.Complete) {
        State = {esIntermediate, 0};
      }
      if (R.WholeUnit) {
        WholeUnit = true;
        Whole = State;
      } else {
        Best = Better(Best, State);
      }
    });
    if (WholeUnit && Whole.State == esAcceptable) return Whole;
    if (WholeUnit && Best.State == esAcceptable) Best = {esIntermediate, 0};
    return Best;
  }
  case qkAngle: {
    const auto A = ParseAngle(Text, Q.Edit);
    if (!A) return {};
    const TEditClassifier& C = Scaled[static_cast<size_t>(A->Unit)];
    const TTextState State = C.Classify(A->Number);
    switch (A->Mode) {
    case TAngle::Open:
      return State;
    case TAngle::Closed:
      return State.State == esAcceptable ? State : TTextState{};
    case TAngle::Field:
      break;
    }
    if (State.State == esAcceptable) return A->Complete ? State : TTextState{esIntermediate, 0};
    // Decimals or a smaller field: [N, N + 1) of the unit; a second digit:
    // [Tens, Tens + 10).
    std::string Next = A->Number + PointOf(Q.Edit);
    if (C.Classify(Next).State != esInvalid) return {esIntermediate, 0};
    if (!A->Tens.empty()) {
      for (int D = 0; D <= 9; ++D) {
        Next = A->Sign;
        Next += MulAdd(A->Tens, 1, D);
        Next += PointOf(Q.Edit);
        if (C.Classify(Next).State != esInvalid) return {esIntermediate, 0};
      }
    }
    return {};
  }
  }
  return {};
}

std::string TQuantityClassifier::Fixup(std::string_view Text) const {
  if (!Q.Groups || !GroupedFormat(Q)) return FixupUngrouped(Text);
  if (Classify(Text).State == esInvalid) return std::string(Text);
  const auto G = WithoutGroups(Text, Q.Edit);
  return Regrouped(FixupUngrouped(G ? std::string_view(G->Text) : Text), Q.GroupSeparator);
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
  if (!Q.Groups || !GroupedFormat(Q)) return LenientUngrouped(Text);
  const auto G = WithoutGroups(Text, Q.Edit);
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
    const auto X = OfGroup(R.Group).LenientValue(R.Number);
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
    std::string Text;
    bool Digit = false, Exponent = Bytes.empty();
    for (const char C : Bytes) {
      if (C == ' ') continue;
      if (C == '\xB0')
        Text += Degree;
      else if (C == '\'')
        Text += Prime;
      else if (C == '"')
        Text += DoublePrime;
      else if (C == '.')
        Text += Point;
      else
        Text += C;
      Digit = Digit || (C >= '1' && C <= '9');
      Exponent = Exponent || C == 'E';
    }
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
