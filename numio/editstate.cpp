#include "numio/editstate.h"

#include "numio/roundedtext.h"
#include "numtext/radixdigits.h"
#include "numtext/scanners.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>

namespace numio {
namespace {

using TDecimal = TEditClassifier::TDecimal;
using TSide = TEditClassifier::TSide;

constexpr double IntLimit = 9007199254740991.0; // 2^53 - 1
constexpr int64_t Bits32 = int64_t{1} << 32;
constexpr int64_t Bits31 = int64_t{1} << 31;

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// The decimals of itFixPoint: 0 (integers, as QDoubleSpinBox takes them) to 8.
int FixDecimals(const TEditSettings& S) { return std::clamp(S.FixPointDecPlaces, 0, 8); }

// The value of C as a digit of Radix, or -1.
int DigitOf(char C, int Radix) {
  int V = 99;
  if (C >= '0' && C <= '9')
    V = C - '0';
  else if (C >= 'a' && C <= 'z')
    V = C - 'a' + 10;
  else if (C >= 'A' && C <= 'Z')
    V = C - 'A' + 10;
  return V < Radix ? V : -1;
}

std::string_view WithoutLeadingZeros(std::string_view S) {
  const size_t First = S.find_first_not_of('0');
  return First == std::string_view::npos ? std::string_view() : S.substr(First);
}

// --- Exact decimals (0.D x 10^Q)

TDecimal Normalized(std::string Digits, int64_t Q) {
  const size_t First = Digits.find_first_not_of('0');
  if (First == std::string::npos) return {};
  Q -= static_cast<int64_t>(First);
  Digits.erase(0, First);
  Digits.erase(Digits.find_last_not_of('0') + 1);
  return {std::move(Digits), Q};
}

// The decimal of Int.Frac.
TDecimal DecimalOf(std::string_view Int, std::string_view Frac) {
  std::string Digits(Int);
  Digits += Frac;
  return Normalized(std::move(Digits), static_cast<int64_t>(Int.size()));
}

// The integer N (decimal digits) times 10^-Scale.
TDecimal Scaled(std::string N, int64_t Scale) {
  const auto Length = static_cast<int64_t>(N.size());
  return Normalized(std::move(N), Length - Scale);
}

// The exact decimal of a non-negative long double.
TDecimal DecimalOf(long double X) {
  if (X == 0) return {};
  char Buffer[1200];
  const auto R = std::to_chars(Buffer, Buffer + sizeof Buffer, X, std::chars_format::scientific, 1100);
  assert(R.ec == std::errc());
  const std::string_view Text(Buffer, static_cast<size_t>(R.ptr - Buffer));
  const size_t E = Text.find('e');
  std::string Digits;
  for (const char C : Text.substr(0, E))
    if (IsDigit(C)) Digits += C;
  int Exponent = 0;
  const std::string_view Exp = Text.substr(E + 1);
  std::from_chars(Exp.data() + (Exp[0] == '+' ? 1 : 0), Exp.data() + Exp.size(), Exponent);
  return Normalized(std::move(Digits), Exponent + 1);
}

int Compare(const TDecimal& A, const TDecimal& B) {
  if (A.D.empty() || B.D.empty()) return A.D.empty() == B.D.empty() ? 0 : A.D.empty() ? -1 : 1;
  if (A.Q != B.Q) return A.Q < B.Q ? -1 : 1;
  const int C = A.D.compare(B.D);
  return C < 0 ? -1 : C > 0 ? 1 : 0;
}

// The first K digits of A.D, padded with zeros, compared with Prefix.
int ComparePrefix(const TDecimal& A, std::string_view Prefix) {
  std::string Head = A.D.substr(0, Prefix.size());
  Head.resize(Prefix.size(), '0');
  const int C = Head.compare(Prefix);
  return C < 0 ? -1 : C > 0 ? 1 : 0;
}

// N + 1 for a decimal digit string.
std::string Incremented(std::string N) {
  size_t I = N.size();
  while (I > 0 && N[I - 1] == '9') N[--I] = '0';
  if (I == 0)
    N.insert(N.begin(), '1');
  else
    ++N[I - 1];
  return N;
}

// The smallest multiple of 10^-Decimals that is >= X (> X when not Incl).
TDecimal CeilOnGrid(const TDecimal& X, bool Incl, int Decimals) {
  if (X.D.empty()) return Incl ? X : Scaled("1", Decimals);
  const int64_t Count = X.Q + Decimals; // the digits of floor(X * 10^Decimals)
  if (Count <= 0) return Scaled("1", Decimals);
  const bool Exact = static_cast<int64_t>(X.D.size()) <= Count;
  if (Exact && Incl) return X;
  std::string Floor =
      X.D.substr(0, static_cast<size_t>(std::min<int64_t>(Count, static_cast<int64_t>(X.D.size()))));
  Floor.resize(static_cast<size_t>(Count), '0');
  return Scaled(Incremented(std::move(Floor)), Decimals);
}

// Whether V (open: only values just above V) lies below the side's top.
bool BelowTop(const TDecimal& V, bool Open, const TSide& Side) {
  const int C = Compare(V, Side.Hi);
  return C < 0 || (C == 0 && !Open && Side.HiIncl);
}

// X times M (2 <= M <= 9999), exactly.
TDecimal Multiplied(const TDecimal& X, int M) {
  assert(M >= 1 && M <= 9999);
  if (X.D.empty() || M == 1) return X;
  // D x M has at most four digits more than D: 0.D x M = 0.R x 10^4.
  std::string R(X.D.size() + 4, '0');
  int Carry = 0;
  for (size_t I = X.D.size(); I-- > 0;) {
    const int V = (X.D[I] - '0') * M + Carry;
    R[I + 4] = static_cast<char>('0' + V % 10);
    Carry = V / 10;
  }
  for (size_t I = 4; I-- > 0;) {
    R[I] = static_cast<char>('0' + Carry % 10);
    Carry /= 10;
  }
  return Normalized(std::move(R), X.Q + 4);
}

// The double nearest to X / Divisor (X >= 0, Divisor 1..9999), or nothing
// beyond the real formats' limit.
std::optional<double> NearestQuotient(const TDecimal& X, int Divisor) {
  if (X.D.empty()) return 0.0;
  const double Max = static_cast<double>(numtext::MaxRealRange);
  if (X.Q > 320) return std::nullopt;
  if (X.Q < -400) return 0.0;
  const auto Length = static_cast<int64_t>(X.D.size());
  const int64_t Scale = Length - X.Q; // X = D / 10^Scale
  if (Length <= 15 && Scale >= Length - 15 && Scale <= 19) {
    // The integer N below 10^15 < 2^53 and Divisor x 10^Scale = 2^k x (odd
    // part below 2^53) are both doubles, and IEEE division rounds the
    // quotient correctly.
    uint64_t N = 0;
    for (const char C : X.D) N = N * 10 + static_cast<uint64_t>(C - '0');
    for (int64_t I = Scale; I < 0; ++I) N *= 10;
    double Denominator = Divisor;
    for (int64_t I = 0; I < Scale; ++I) Denominator *= 10;
    return static_cast<double>(N) / Denominator;
  }
  // Long division, 0.D / Divisor = 0.q1q2..., to 800 digits: beyond the 767
  // significant digits of a midpoint between doubles, a nonzero rest ('1')
  // keeps the rounding on its side.
  std::string Text = "0.";
  int Rest = 0;
  for (size_t I = 0; I < X.D.size() + 800 && (I < X.D.size() || Rest != 0); ++I) {
    Rest = Rest * 10 + (I < X.D.size() ? X.D[I] - '0' : 0);
    Text += static_cast<char>('0' + Rest / Divisor);
    Rest %= Divisor;
  }
  if (Rest != 0) Text += '1';
  Text += 'e';
  Text += std::to_string(X.Q);
  double Value = 0;
  const auto R = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  if (R.ec == std::errc::result_out_of_range) return X.Q > 0 ? std::nullopt : std::optional<double>(0.0);
  if (R.ec != std::errc() || Value > Max) return std::nullopt;
  return Value;
}

bool IsEven(double X) { return (std::bit_cast<uint64_t>(X) & 1) == 0; }

// The magnitudes whose nearest double lies in [A, B], 0 <= A <= B: from the
// midpoint below A to the midpoint above B, a midpoint included where it
// rounds (halves to even) onto the bound.
TSide SideOf(double A, double B) {
  TSide Side;
  Side.Exists = true;
  if (A != 0) {
    const long double Below = std::nextafter(A, 0.0);
    Side.Lo = DecimalOf((Below + static_cast<long double>(A)) / 2);
    Side.LoIncl = IsEven(A);
  }
  const long double Above = std::nextafter(B, std::numeric_limits<double>::infinity());
  Side.Hi = DecimalOf((static_cast<long double>(B) + Above) / 2);
  Side.HiIncl = IsEven(B);
  return Side;
}

// --- The grammar of a text

struct TParts {
  TInFormat Format = itExp; // the effective format (itDynamic resolved)
  int Radix = 10;
  size_t Lead = 0; // leading blanks
  char Sign = 0;
  std::string_view Int; // integer digits, or the digits of a radix text
  bool Point = false;
  char PointChar = 0;
  std::string_view Frac;
  bool Exp = false;
  char ExpChar = 0;
  char ExpSign = 0;
  std::string_view ExpDigits;

  bool MantissaHasDigit() const { return !Int.empty() || !Frac.empty(); }
  bool Complete() const {
    if (Radix != 10) return !Int.empty();
    if (!MantissaHasDigit()) return false;
    if (Exp) return !ExpDigits.empty();
    return Point ? !Frac.empty() : true;
  }
};

// The format itDynamic reads Rest in, by the radix prefix it begins with
// ('$', '&', '%', or "0x", "0o", "0b" in either case), and that prefix's
// length; itExp (no prefix) otherwise.
struct TDynamicPrefix {
  TInFormat Format = itExp;
  size_t Length = 0;
};
TDynamicPrefix DynamicPrefix(std::string_view Rest) {
  if (Rest.empty()) return {};
  if (Rest.size() >= 2 && Rest[0] == '0') {
    const char L = static_cast<char>(Rest[1] | 0x20);
    if (L == 'x') return {itHex, 2};
    if (L == 'o') return {itOct, 2};
    if (L == 'b') return {itBin, 2};
  }
  const char C = Rest[0];
  return C == '$' ? TDynamicPrefix{itHex, 1}
         : C == '%' ? TDynamicPrefix{itBin, 1}
         : C == '&' ? TDynamicPrefix{itOct, 1}
                    : TDynamicPrefix{};
}

// The parts of Text, or nothing when it is no beginning of a text of the
// format.
std::optional<TParts> Parse(std::string_view T, const TEditSettings& S) {
  TParts P;
  size_t I = 0;
  while (I < T.size() && T[I] == ' ') ++I;
  P.Lead = I;
  const TDynamicPrefix Dynamic =
      S.InputFormat == itDynamic ? DynamicPrefix(T.substr(I)) : TDynamicPrefix{S.InputFormat, 0};
  P.Format = Dynamic.Format;
  if (P.Format == itHex || P.Format == itOct || P.Format == itBin) {
    P.Radix = P.Format == itHex ? 16 : P.Format == itOct ? 8 : 2;
    const char Prefix = P.Format == itHex ? '$' : P.Format == itOct ? '&' : '%';
    if (Dynamic.Length != 0)
      I += Dynamic.Length; // "$1F", "0x1F", "0o17", "0b101"
    else if (I < T.size() && T[I] == Prefix)
      ++I;
    const size_t Start = I;
    while (I < T.size() && DigitOf(T[I], P.Radix) >= 0) ++I;
    if (I != T.size()) return std::nullopt;
    P.Int = T.substr(Start);
    return P;
  }
  const bool Comma = CommaMode(S.DecPlaceSep);
  const auto IsSeparator = [&](char C) {
    return S.DecPlaceSep == compbase::dsBoth ? (C == '.' || C == ',') : C == (Comma ? ',' : '.');
  };
  if (I < T.size() && (T[I] == '+' || T[I] == '-')) P.Sign = T[I++];
  size_t Start = I;
  while (I < T.size() && IsDigit(T[I])) ++I;
  P.Int = T.substr(Start, I - Start);
  if (I < T.size() && P.Format != itInt && !(P.Format == itFixPoint && FixDecimals(S) == 0) &&
      IsSeparator(T[I])) {
    P.Point = true;
    P.PointChar = T[I++];
    Start = I;
    while (I < T.size() && IsDigit(T[I])) ++I;
    P.Frac = T.substr(Start, I - Start);
    if (P.Format == itFixPoint && P.Frac.size() > static_cast<size_t>(FixDecimals(S))) return std::nullopt;
  }
  if (I < T.size() && (T[I] == 'e' || T[I] == 'E') && P.Format == itExp && P.MantissaHasDigit()) {
    P.Exp = true;
    P.ExpChar = T[I++];
    if (I < T.size() && (T[I] == '+' || T[I] == '-')) P.ExpSign = T[I++];
    Start = I;
    while (I < T.size() && IsDigit(T[I])) ++I;
    P.ExpDigits = T.substr(Start, I - Start);
  }
  if (I != T.size()) return std::nullopt;
  return P;
}

// The number of a complete decimal text times 10^Shift / Divisor, or nothing
// when it lies beyond what the real formats can show.
std::optional<double> ScaledValueOf(const TParts& P, int Shift, int Divisor) {
  if (!P.Exp && P.Int.size() + P.Frac.size() <= 15) {
    // The common short mantissa: N x 10^-Scale / Divisor from the digits at
    // once, N below 10^15 (as NearestQuotient's first way).
    uint64_t N = 0;
    for (const char C : P.Int) N = N * 10 + static_cast<uint64_t>(C - '0');
    for (const char C : P.Frac) N = N * 10 + static_cast<uint64_t>(C - '0');
    int64_t Scale = static_cast<int64_t>(P.Frac.size()) - Shift;
    uint64_t Limit = 1000000000000000; // 10^15
    for (; Scale < 0 && N < Limit / 10; ++Scale) N *= 10;
    if (N == 0) return 0.0;
    if (Scale >= 0 && Scale <= 19) {
      double Denominator = Divisor;
      for (int64_t I = 0; I < Scale; ++I) Denominator *= 10;
      const double X = static_cast<double>(N) / Denominator;
      return P.Sign == '-' ? -X : X;
    }
  }
  TDecimal M = DecimalOf(P.Int, P.Frac);
  if (M.D.empty()) return 0.0;
  if (P.Exp) {
    const std::string_view E = WithoutLeadingZeros(P.ExpDigits);
    if (E.size() > 9) {
      if (P.ExpSign == '-') return 0.0;
      return std::nullopt;
    }
    int64_t N = 0;
    std::from_chars(E.data(), E.data() + E.size(), N);
    M.Q += P.ExpSign == '-' ? -N : N;
  }
  M.Q += Shift;
  const auto X = NearestQuotient(M, Divisor);
  if (!X || *X == 0) return X;
  return P.Sign == '-' ? -*X : *X;
}

// The number of a complete text, or nothing when it lies beyond what the
// format can show.
std::optional<double> ValueOf(const TParts& P, std::string_view Text, const TEditSettings& S, int Shift = 0,
                              int Divisor = 1) {
  if (P.Radix == 10 && P.Format != itInt && (Shift != 0 || Divisor != 1))
    return ScaledValueOf(P, Shift, Divisor);
  if (P.Radix != 10 || P.Format == itInt) {
    // Stops long before N could overflow: both limits lie below 2^54.
    const uint64_t Limit =
        P.Radix != 10 ? static_cast<uint64_t>(Bits32 - 1) : static_cast<uint64_t>(IntLimit);
    uint64_t N = 0;
    for (const char C : WithoutLeadingZeros(P.Int)) {
      N = N * static_cast<uint64_t>(P.Radix) + static_cast<uint64_t>(DigitOf(C, P.Radix));
      if (N > Limit) return std::nullopt;
    }
    if (P.Radix != 10) return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(N)));
    return P.Sign == '-' && N != 0 ? -static_cast<double>(N) : static_cast<double>(N);
  }
  double X = 0;
  if (!RecognizeText(std::string(Text), S.InputFormat, S.DecPlaceSep, X)) return std::nullopt;
  const double Max = static_cast<double>(numtext::MaxRealRange);
  if (std::fabs(X) >= Max) {
    // The scanner holds a real at the limit; whether the text lies beyond
    // it is decided by its own nearest double.
    std::string Plain = "0";
    Plain += P.Int;
    Plain += '.';
    Plain += P.Frac;
    if (P.Exp) {
      Plain += 'e';
      if (P.ExpSign == '-') Plain += '-';
      Plain += P.ExpDigits;
    }
    double Nearest = 0;
    const auto R = std::from_chars(Plain.data(), Plain.data() + Plain.size(), Nearest);
    if (R.ec != std::errc() || Nearest > Max) return std::nullopt;
  }
  return X == 0 ? 0.0 : X;
}

// --- Whether some continuation of a text lies in the range

// The exponents E that continuations of the exponent part can give, tested
// against [Min, Max].
bool ExponentReaches(const TParts& P, int64_t Min, int64_t Max) {
  if (Min > Max) return false;
  const std::string_view X = WithoutLeadingZeros(P.ExpDigits);
  if (X.empty()) {
    // No exponent digit yet, or zeros only: any exponent of the sign.
    if (P.ExpSign == '-') return Min <= 0;
    if (P.ExpSign == '+' || !P.ExpDigits.empty()) return Max >= 0;
    return true;
  }
  if (X.size() > 17) return false;
  int64_t N = 0;
  std::from_chars(X.data(), X.data() + X.size(), N);
  const int64_t Reach = std::max(std::abs(Min), std::abs(Max));
  // N followed by J more digits: [N * 10^J, (N + 1) * 10^J - 1].
  for (int64_t Low = N, High = N; Low <= Reach; Low *= 10, High = High * 10 + 9) {
    const int64_t A = P.ExpSign == '-' ? -High : Low;
    const int64_t B = P.ExpSign == '-' ? -Low : High;
    if (A <= Max && Min <= B) return true;
  }
  return false;
}

// Decimal texts on one side of zero (the magnitudes of Side).
bool DecimalReaches(const TParts& P, const TEditSettings& S, const TSide& Side) {
  if (!Side.Exists) return false;
  const bool Grid = P.Format == itFixPoint || P.Format == itInt;
  const int Decimals = P.Format == itFixPoint ? FixDecimals(S) : 0;
  // The smallest value of the grid (or, for reals, the infimum) in the side.
  const auto Start = [&](bool& Open) {
    Open = !Grid && !Side.LoIncl;
    return Grid ? CeilOnGrid(Side.Lo, Side.LoIncl, Decimals) : Side.Lo;
  };

  if (P.Exp) {
    const TDecimal M = DecimalOf(P.Int, P.Frac);
    if (M.D.empty()) return Side.Lo.D.empty();
    // M x 10^E lies in the side for E in [Min, Max].
    constexpr int64_t Far = int64_t{1} << 40;
    const int LoOrder = M.D.compare(Side.Lo.D);
    const int64_t Min = Side.Lo.D.empty()                              ? -Far
                        : LoOrder > 0 || (LoOrder == 0 && Side.LoIncl) ? Side.Lo.Q - M.Q
                                                                       : Side.Lo.Q - M.Q + 1;
    const int HiOrder = M.D.compare(Side.Hi.D);
    const int64_t Max = HiOrder < 0 || (HiOrder == 0 && Side.HiIncl) ? Side.Hi.Q - M.Q : Side.Hi.Q - M.Q - 1;
    return ExponentReaches(P, Min, Max);
  }

  if (P.Format == itExp) {
    // The exponent is still free: only the significant digits stay.
    std::string Significant(P.Int);
    Significant += P.Frac;
    const std::string_view Sig = WithoutLeadingZeros(Significant);
    if (Sig.empty() || Side.Lo.D.empty()) return true; // any magnitude, or arbitrarily small ones
    const int Order = ComparePrefix(Side.Lo, Sig);
    const TDecimal V = Order == 0 ? Side.Lo : Normalized(std::string(Sig), Side.Lo.Q + (Order < 0 ? 0 : 1));
    return BelowTop(V, Order == 0 && !Side.LoIncl, Side);
  }

  if (P.Point) {
    // [Int.Frac, Int.Frac + 10^-|Frac|): the digits after the point go on.
    const TDecimal A = DecimalOf(P.Int, P.Frac);
    std::string Whole(P.Int);
    Whole += P.Frac;
    const TDecimal U = Scaled(Incremented(Whole.empty() ? "0" : Whole), static_cast<int64_t>(P.Frac.size()));
    bool Open = false;
    TDecimal Lower = Start(Open);
    if (Compare(A, Lower) >= 0) {
      Lower = A;
      Open = false;
    }
    return Compare(Lower, U) < 0 && BelowTop(Lower, Open, Side);
  }

  const std::string_view Lead = WithoutLeadingZeros(P.Int);
  bool Open = false;
  const TDecimal First = Start(Open);
  if (Lead.empty()) return BelowTop(First, Open, Side); // every value of the side is ahead
  // The integer digits go on: values whose integer part begins with Lead.
  const auto K = static_cast<int64_t>(Lead.size());
  const int64_t T = First.D.empty() ? 0 : std::max<int64_t>(First.Q, 0);
  if (T < K) return BelowTop(Normalized(std::string(Lead), K), false, Side);
  const int Order = ComparePrefix(First, Lead);
  if (Order == 0) return BelowTop(First, Open, Side);
  return BelowTop(Normalized(std::string(Lead), Order < 0 ? T : T + 1), false, Side);
}

// Radix texts: 32 bits, two's complement.
bool RadixReaches(const TParts& P, double Low, double High) {
  // itDynamic's range is that of the reals; its radix texts hold 32 bits.
  constexpr double Lowest = -static_cast<double>(Bits31), Highest = static_cast<double>(Bits31 - 1);
  if (Low > Highest || High < Lowest) return false;
  const auto Min = static_cast<int64_t>(std::ceil(std::max(Low, Lowest)));
  const auto Max = static_cast<int64_t>(std::floor(std::min(High, Highest)));
  if (Min > Max) return false;
  const std::string_view Digits = WithoutLeadingZeros(P.Int);
  if (Digits.empty()) return true;
  if (Digits.size() > 32) return false;
  int64_t D = 0;
  for (const char C : Digits) {
    D = D * P.Radix + DigitOf(C, P.Radix);
    if (D >= Bits32) return false;
  }
  // D followed by J more digits: [D * r^J, (D + 1) * r^J - 1], within 32 bits.
  for (int64_t A = D, B = D; A < Bits32; A *= P.Radix, B = B * P.Radix + (P.Radix - 1)) {
    const int64_t Top = std::min(B, Bits32 - 1);
    if (A <= std::min(Top, Bits31 - 1) && A <= Max && Min <= std::min(Top, Bits31 - 1)) return true;
    const int64_t NegA = std::max(A, Bits31) - Bits32, NegB = Top - Bits32;
    if (NegA <= NegB && NegA <= Max && Min <= NegB) return true;
  }
  return false;
}

// The text of an integer in the radix formats: two's complement, no leading zeros.
std::string RadixText(int64_t N, TInFormat Format) {
  const auto Bits = static_cast<uint32_t>(static_cast<int32_t>(N));
  std::string Digits = Format == itHex   ? numtext::FormatHexDigits(Bits, 8)
                       : Format == itOct ? numtext::FormatOctDigits(Bits, 11)
                                         : numtext::FormatBinDigits(Bits, 32);
  const size_t First = Digits.find_first_not_of('0');
  return First == std::string::npos ? "0" : Digits.substr(First);
}

std::string WithSeparator(std::string Text, const TEditSettings& S) {
  if (CommaMode(S.DecPlaceSep)) std::replace(Text.begin(), Text.end(), '.', ',');
  return Text;
}

} // namespace

double FormatLimit(TInFormat Format) {
  switch (Format) {
  case itInt:
    return IntLimit;
  case itHex:
  case itOct:
  case itBin:
    return static_cast<double>(Bits31);
  default:
    return static_cast<double>(numtext::MaxRealRange);
  }
}

TEditClassifier::TEditClassifier(const TEditSettings& Settings, bool StrictRange)
    : S(Settings), Strict(StrictRange) {
  const double Limit = FormatLimit(S.InputFormat);
  const bool Radix = S.InputFormat == itHex || S.InputFormat == itOct || S.InputFormat == itBin;
  // Both bounds within the format's limit, so that Lowest() <= Highest()
  // whenever RangeLow <= RangeHigh (itInt [1e300, 1e300] is [2^53 - 1, 2^53 - 1]).
  const double Top = Radix ? Limit - 1 : Limit;
  Low = std::clamp(S.RangeLow, -Limit, Top);
  High = std::clamp(S.RangeHigh, -Limit, Top);
  if (!(Low <= High)) return; // no value: every text but the empty one is Invalid
  if (High >= 0) Positive = SideOf(std::max(Low, 0.0), High);
  if (Low <= 0) Negative = SideOf(std::max(-High, 0.0), -Low);
}

TEditClassifier::TEditClassifier(const TEditClassifier& Base, TInFormat Format, int Shift, int Divisor)
    : S(Base.S), Strict(Base.Strict), Shift(Shift), Divisor(Divisor), Low(Base.Low), High(Base.High) {
  assert(Format == itExp || Format == itFloat);
  assert(Divisor == 1 || Divisor == 60 || Divisor == 3600);
  S.InputFormat = Format;
  // A text's number N stands for N x 10^Shift / Divisor: N lies in the range
  // where it lies in the range x Divisor x 10^-Shift.
  const auto Scale = [&](const TSide& Side) {
    TSide Scaled = Side;
    for (TDecimal* X : {&Scaled.Lo, &Scaled.Hi}) {
      *X = Multiplied(*X, Divisor);
      if (!X->D.empty()) X->Q -= Shift;
    }
    return Scaled;
  };
  Positive = Scale(Base.Positive);
  Negative = Scale(Base.Negative);
}

bool TEditClassifier::SignTaken(char Sign) const {
  // A sign the range can never take is refused, as QDoubleValidator refuses
  // '-' over a range without negative values ("-0" included).
  return Sign == '-' ? Low < 0 : Sign == '+' ? High >= 0 : true;
}

TTextState TEditClassifier::Judge(std::string_view Text, bool Closed) const {
  const auto P = Parse(Text, S);
  if (!P || !(Low <= High) || !SignTaken(P->Sign)) return {};
  const bool Complete = P->Complete();
  if (Complete) {
    const auto Value = ValueOf(*P, Text, S, Shift, Divisor);
    if (Value && Low <= *Value && *Value <= High) {
      // An exponent may still follow a mantissa of itExp (and itDynamic's
      // decimal texts); it scales every number but zero.
      const bool Scalable = !Closed && P->Format == itExp && !P->Exp && *Value != 0;
      return {esAcceptable, *Value, tpNone, Scalable};
    }
  }
  if (Closed) {
    if (!Complete || Strict) return {};
    return {esIntermediate, 0, tpOutOfRange};
  }
  bool Reaches = false;
  if (P->Radix != 10) {
    Reaches = RadixReaches(*P, Low, High);
  } else if (P->Sign == '-') {
    Reaches = DecimalReaches(*P, S, Negative);
  } else {
    const bool Typed = P->Sign != 0 || !P->Int.empty() || P->Point;
    Reaches = DecimalReaches(*P, S, Positive) || (!Typed && DecimalReaches(*P, S, Negative));
  }
  if (Reaches) return {esIntermediate, 0, tpUnfinished};
  // A well-formed beginning of a number that no typing brings into the
  // range: kept (and shown as out of the range) unless the range is strict.
  if (Strict) return {};
  return {esIntermediate, 0, tpOutOfRange};
}

TTextState TEditClassifier::Classify(std::string_view Text) const { return Judge(Text, false); }

TTextState TEditClassifier::ClassifyClosed(std::string_view Number) const { return Judge(Number, true); }

TTextState TEditClassifier::ClassifyWhole(std::string_view Text) const {
  const TTextState State = Judge(Text, false);
  if (State.State != esInvalid) return State;
  const TInFormat F = S.InputFormat;
  const bool Decimals = F == itExp || F == itFloat || F == itDynamic || (F == itFixPoint && FixDecimals(S) > 0);
  const bool Comma = CommaMode(S.DecPlaceSep);
  const auto IsPoint = [&](char C) {
    return Decimals && (S.DecPlaceSep == compbase::dsBoth ? (C == '.' || C == ',') : C == (Comma ? ',' : '.'));
  };
  const int Radix = F == itHex ? 16 : F == itOct ? 8 : F == itBin ? 2 : F == itDynamic ? 16 : 10;
  // The first mark that is no point of the format, after a digit.
  size_t I = 0;
  while ((I = Text.find_first_of(".,", I)) != std::string_view::npos && IsPoint(Text[I])) ++I;
  if (I == std::string_view::npos || I == 0 || DigitOf(Text[I - 1], Radix) < 0) return State;
  if (Judge(Text.substr(0, I), false).State == esInvalid) return State;
  for (const char C : Text.substr(I + 1))
    if (DigitOf(C, Radix) < 0 && C != '.' && C != ',') return State;
  return {esIntermediate, 0, tpNotANumber};
}

std::string TEditClassifier::Fixup(std::string_view Text) const {
  const auto P = Parse(Text, S);
  if (!P || !P->MantissaHasDigit()) return std::string(Text);
  if (P->Radix != 10) return std::string(Text.substr(P->Lead));
  std::string T;
  if (P->Sign != 0) T += P->Sign;
  const char Point = P->Point ? P->PointChar : CommaMode(S.DecPlaceSep) ? ',' : '.';
  if (P->Format == itFixPoint) {
    // No sign on a text of zero: "-0" -> "0.00", as the field writes zero.
    const bool Zero = P->Int.find_first_not_of('0') == std::string_view::npos &&
                      P->Frac.find_first_not_of('0') == std::string_view::npos;
    if (Zero && !T.empty() && T[0] == '-') T.clear();
    T += P->Int.empty() ? std::string_view("0") : P->Int;
    if (FixDecimals(S) == 0) return T;
    T += Point;
    T += P->Frac;
    T.append(static_cast<size_t>(FixDecimals(S)) - P->Frac.size(), '0');
    return T;
  }
  const bool ExpDigits = P->Exp && !P->ExpDigits.empty();
  T += P->Int;
  if (P->Point && (!P->Frac.empty() || ExpDigits)) {
    T += Point;
    T += P->Frac;
  }
  if (ExpDigits) {
    T += P->ExpChar;
    if (P->ExpSign != 0) T += P->ExpSign;
    T += P->ExpDigits;
  }
  return T;
}

std::optional<double> TEditClassifier::LenientValue(std::string_view Text) const {
  const std::string Fixed = Fixup(Text);
  const auto P = Parse(Fixed, S);
  if (!P || !P->Complete()) return std::nullopt;
  return ValueOf(*P, Fixed, S, Shift, Divisor);
}

std::optional<std::string> TEditClassifier::NearestText(double X) const {
  if (std::isnan(X) || !(Low <= High)) return std::nullopt;
  X = std::clamp(X, Low, High);
  const auto Accepted = [this](std::string T) -> std::optional<std::string> {
    if (Classify(T).State == esAcceptable) return T;
    return std::nullopt;
  };
  char Buffer[400];
  switch (S.InputFormat) {
  case itExp:
  case itDynamic:
  case itFloat: {
    const auto R = S.InputFormat == itFloat
                       ? std::to_chars(Buffer, Buffer + sizeof Buffer, X + 0.0, std::chars_format::fixed)
                       : std::to_chars(Buffer, Buffer + sizeof Buffer, X + 0.0);
    if (R.ec != std::errc()) return std::nullopt;
    return Accepted(WithSeparator(std::string(Buffer, R.ptr), S));
  }
  case itFixPoint: {
    const int Decimals = FixDecimals(S);
    // Rounded to the grid as the Qt face rounds (ties away from zero, no
    // sign on zero); where that left the range, one unit inward.
    std::string T = FixedDigits(X, Decimals);
    const bool Negative = T[0] == '-';
    std::string Digits;
    for (const char C : T)
      if (IsDigit(C)) Digits += C;
    double Rounded = 0;
    std::from_chars(T.data(), T.data() + T.size(), Rounded);
    if (Rounded < Low || Rounded > High) {
      const bool Up = Rounded < Low; // the value must grow
      if (Up != Negative) {
        Digits = Incremented(std::move(Digits));
      } else { // a magnitude one unit smaller
        size_t I = Digits.size();
        while (I > 0 && Digits[I - 1] == '0') Digits[--I] = '9';
        if (I > 0) --Digits[I - 1];
      }
    }
    const std::string_view Int =
        WithoutLeadingZeros(std::string_view(Digits).substr(0, Digits.size() - Decimals));
    std::string Text;
    if (Negative && Digits.find_first_not_of('0') != std::string::npos) Text += '-';
    Text += Int.empty() ? std::string_view("0") : Int;
    if (Decimals > 0) {
      Text += '.';
      Text += std::string_view(Digits).substr(Digits.size() - Decimals);
    }
    return Accepted(WithSeparator(std::move(Text), S));
  }
  case itInt:
  case itHex:
  case itOct:
  case itBin: {
    double N = std::round(X) + 0.0; // ties away from zero, as the Qt face rounds; no -0
    if (N < Low) N += 1;
    if (N > High) N -= 1;
    if (S.InputFormat == itInt) {
      const auto R = std::to_chars(Buffer, Buffer + sizeof Buffer, N, std::chars_format::fixed, 0);
      return Accepted(std::string(Buffer, R.ptr));
    }
    return Accepted(RadixText(static_cast<int64_t>(N), S.InputFormat));
  }
  }
  return std::nullopt;
}

} // namespace numio
