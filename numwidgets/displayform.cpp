#include "numwidgets/displayform_p.h"

#include "numio/quantityinput.h"
#include "numio/roundedtext.h"
#include "numtext/angles.h"
#include "numwidgets/novalue_p.h"
#include "numwidgets/numvalidator_p.h"
#include "rtl/formatsettings.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <cmath>
#include <optional>
#include <string_view>

namespace numwidgets {
namespace {

// The Qt face's own texts of the forms that round: the rounding rule of
// numio/roundedtext.h (ties away from zero on the exact binary value, no
// sign on a text that rounded to zero), '.' as the point (the caller puts
// the mark in). The toolkit label keeps the core's texts.

// The digits and the decimal exponent of ScientificDigits' text:
// "1.25e+03" -> {"125", 3}.
struct TScientific {
  std::string Digits;
  int Exponent = 0;
  bool Negative = false;
};
TScientific Scientific(double X, int Digits) {
  const std::string Text = numio::ScientificDigits(X, Digits);
  TScientific S;
  const size_t E = Text.find('e');
  for (size_t I = 0; I < E && I < Text.size(); ++I) {
    if (Text[I] == '-') S.Negative = true;
    if (Text[I] >= '0' && Text[I] <= '9') S.Digits += Text[I];
  }
  if (E != std::string::npos) {
    const char* First = Text.data() + E + 1;
    if (*First == '+') ++First;
    std::from_chars(First, Text.data() + Text.size(), S.Exponent);
  }
  return S;
}

// The exponent as the exponent forms write it: at least three digits, the
// sign as given ("E+004", "E-188", "E004").
std::string ExponentPart(int Exponent, bool PlusSign) {
  std::string Digits = std::to_string(std::abs(Exponent));
  if (Digits.size() < 3) Digits.insert(0, 3 - Digits.size(), '0');
  return std::string("E") + (Exponent < 0 ? "-" : PlusSign ? "+" : "") + Digits;
}

// Exp: Precision (at least 2) significant digits, "d.dddE+ddd".
std::string ExponentText(double X, int Precision) {
  const int P = std::max(Precision, 2);
  const TScientific S = Scientific(X, P - 1);
  return (S.Negative ? "-" : "") + S.Digits.substr(0, 1) + "." + S.Digits.substr(1) +
         ExponentPart(S.Digits.find_first_not_of('0') == std::string::npos ? 0 : S.Exponent, true);
}

// General: Precision (at least 2) significant digits, trailing zeros
// dropped, plain from 10^-4 up to 10^Precision, else "d.dddEddd".
std::string GeneralText(double X, int Precision) {
  const int P = std::max(Precision, 2);
  if (X == 0) return "0";
  TScientific S = Scientific(X, P - 1);
  while (S.Digits.size() > 1 && S.Digits.back() == '0') S.Digits.pop_back();
  const int K = static_cast<int>(S.Digits.size());
  const int E = S.Exponent + 1; // digits before the point
  std::string Text = S.Negative ? "-" : "";
  if (E < -3 || E > P) {
    Text += S.Digits.substr(0, 1);
    if (K > 1) Text += "." + S.Digits.substr(1);
    return Text + ExponentPart(S.Exponent, false);
  }
  if (E <= 0)
    Text += "0." + std::string(static_cast<size_t>(-E), '0') + S.Digits;
  else if (E >= K)
    Text += S.Digits + std::string(static_cast<size_t>(E - K), '0');
  else
    Text += S.Digits.substr(0, static_cast<size_t>(E)) + "." + S.Digits.substr(static_cast<size_t>(E));
  return Text;
}

// The prefixes of the engineering forms, 10^-18 to 10^15, as the
// engineering field reads them (E stays the exponent; micro is the micro
// sign), in UTF-8.
constexpr int LowestGroup = -6;
constexpr std::string_view PrefixLetters[] = {"a", "f", "p", "n", "\xC2\xB5", "m", "", "k", "M", "G", "T", "P"};

// An engineering text: the mantissa in [1, 1000) with Precision (1 to 9)
// significant digits, more where its integer part needs them, and the
// prefix letter after it, or in place of the point (LetterForPoint: "4k7");
// beyond the prefixes the exponent form the engineering field reads
// ("1.00e+17"). Letter is the prefix written ("" for none).
std::string EngineeringText(double X, int Precision, bool LetterForPoint, std::string& Letter) {
  const int Sig = std::clamp(Precision, 1, 9);
  Letter.clear();
  if (X == 0) return Sig > 1 ? "0." + std::string(static_cast<size_t>(Sig - 1), '0') : "0";
  const auto GroupOf = [](int Exponent) { return Exponent >= 0 ? Exponent / 3 : -((2 - Exponent) / 3); };
  const auto Beyond = [](int Group) {
    return Group < LowestGroup || Group >= LowestGroup + static_cast<int>(std::size(PrefixLetters));
  };
  // The group and the digits by the value's magnitude: Sig significant
  // digits, and every integer digit of the mantissa (123456 with 2 digits
  // is "123k", not "120k").
  int Exponent = Scientific(X, 16).Exponent;
  int Group = GroupOf(Exponent);
  int Whole = Exponent - 3 * Group + 1; // 1 to 3 digits before the point
  TScientific S = Scientific(X, std::max(Sig, Whole) - 1);
  if (S.Exponent != Exponent) {
    // Rounded up to the next power of ten (999.96 with 4 digits): written
    // by its own magnitude, "1.000k".
    Exponent = S.Exponent;
    Group = GroupOf(Exponent);
    Whole = Exponent - 3 * Group + 1;
    S.Digits = "1" + std::string(static_cast<size_t>(std::max(Sig, Whole) - 1), '0');
  }
  if (Beyond(Group)) return numio::ScientificDigits(X, Sig - 1);
  Letter = PrefixLetters[static_cast<size_t>(Group - LowestGroup)];
  const std::string Int = S.Digits.substr(0, static_cast<size_t>(Whole));
  const std::string Fraction = S.Digits.substr(static_cast<size_t>(Whole));
  std::string Text = S.Negative ? "-" : "";
  if (LetterForPoint && !Letter.empty() && !Fraction.empty()) return Text + Int + Letter + Fraction;
  Text += Int;
  if (!Fraction.empty()) Text += "." + Fraction;
  return Text + Letter;
}

// Whether a text of a number shows a digit other than 0 (a text that
// rounded to zero takes no sign).
bool ShowsNonZero(const QString& Text) {
  for (const QChar C : Text)
    if (C >= u'1' && C <= u'9') return true;
  return false;
}

// The first of the bytes that stand in a date-time pattern for characters
// that the core's pattern bytes cannot hold; the control characters 0x01 to
// 0x1F, which no pattern needs.
constexpr char FirstStandIn = 0x01;
constexpr int StandIns = 0x1F;

} // namespace

std::string PatternBytes(const QString& pattern, QStringList& literals) {
  literals.clear();
  std::string Bytes;
  char Quote = 0;
  for (qsizetype I = 0; I < pattern.size(); ++I) {
    const qsizetype Length = pattern[I].isHighSurrogate() && I + 1 < pattern.size() ? 2 : 1;
    const QString C = pattern.mid(I, Length);
    I += Length - 1;
    const std::string Byte = rtl::Utf8ToWindows1252(C.toStdString());
    if ((Byte != "?" || C == QLatin1String("?")) && Byte.size() == 1 &&
        !(Byte[0] >= FirstStandIn && Byte[0] < FirstStandIn + StandIns)) {
      if (Quote == 0 && (Byte[0] == '"' || Byte[0] == '\''))
        Quote = Byte[0];
      else if (Byte[0] == Quote)
        Quote = 0;
      Bytes += Byte;
      continue;
    }
    qsizetype K = literals.indexOf(C);
    if (K < 0 && literals.size() < StandIns) {
      literals.append(C);
      K = literals.size() - 1;
    }
    const char StandIn = K < 0 ? '?' : static_cast<char>(FirstStandIn + K);
    if (Quote != 0) {
      Bytes += StandIn;
    } else {
      Bytes += '"';
      Bytes += StandIn;
      Bytes += '"';
    }
  }
  return Bytes;
}

namespace {

// The text of a form the core writes, made Unicode, with the unit.
QString CoreText(const numlab::TDisplaySettings& Settings, const QStringList& DateTimeLiterals,
                 const QString& Unit, double Value) {
  const numlab::TDisplay Form = Settings.DisplayType;
  const bool Integral = Form == numlab::dtInt || Form == numlab::dtZeroInt || Form == numlab::dtHex ||
                        Form == numlab::dtBin || Form == numlab::dtOct;
  // The integer forms get the value rounded first, a tie away from zero, so
  // that the core has no tie to round (and -0.4 is 0, without a sign); their
  // ranges are tested on the value as it is (4294967295.4 is beyond Hex), as
  // the core tests them. An integral value (a count) is its own rounding:
  // its first text is the one.
  numlab::TDisplaySource Source = numlab::TDisplaySource::Value;
  std::string Text = numlab::DisplayTextOf(Settings, Value, &Source);
  if (const double Rounded = std::round(Value) + 0.0;
      Integral && Source == numlab::TDisplaySource::Value &&
      (Rounded != Value || std::signbit(Rounded) != std::signbit(Value)))
    Text = numlab::DisplayTextOf(Settings, Rounded, &Source);
  // A written value is Windows-1252 (month names); the state text and the
  // indicator come back in the UTF-8 they went in as.
  if (Source != numlab::TDisplaySource::Value) return QString::fromStdString(Text);
  QString Back = fromCheckText(Text);
  if (Form == numlab::dtDateTime && !DateTimeLiterals.isEmpty()) {
    QString Literal;
    for (const QChar C : Back) {
      const int K = C.unicode() - FirstStandIn;
      Literal += K >= 0 && K < DateTimeLiterals.size() ? DateTimeLiterals[K] : QString(C);
    }
    Back = Literal;
  }
  if (!Unit.isEmpty()) Back += u' ' + Unit;
  return Back;
}

} // namespace

QString ValueText(const numlab::TDisplaySettings& Settings, const QStringList& DateTimeLiterals,
                  const QString& Unit, const QString& NoValue, double Value) {
  const numlab::TDisplay Form = Settings.DisplayType;
  if (Form == numlab::dtState) return QString::fromStdString(numlab::DisplayTextOf(Settings, Value));
  if (std::isnan(Value)) return NoValue;
  if (std::isinf(Value)) {
    QString Shown = (Settings.ForcePlusSign && Value > 0 ? QStringLiteral("+") : QString()) + infinityText(Value);
    if (!Unit.isEmpty()) Shown += u' ' + Unit;
    return Shown;
  }

  // The texts of the forms that round, by the Qt face's rule; the others
  // are the core's.
  const int Precision = Settings.Precision;
  std::string Own;    // UTF-8, '.' as the point
  std::string Letter; // the engineering prefix written
  switch (Form) {
  case numlab::dtFixP:
    Own = numio::FixedDigits(Value, Precision);
    break;
  case numlab::dtExp:
    Own = ExponentText(Value, Precision);
    break;
  case numlab::dtFloat:
    Own = GeneralText(Value, Precision);
    break;
  case numlab::dtDeg:
    Own = numio::FixedDigits(Value, Precision) + "\xC2\xB0";
    break;
  case numlab::dtDegMin:
  case numlab::dtDegMinSec: {
    const std::string Bytes = numtext::FormatAngle(Form == numlab::dtDegMin ? 1 : 2, Precision, Value);
    // An angle too large to count: the core's indicator, with its mark and
    // sign, as the core writes it for the same angle.
    if (Bytes.empty()) return CoreText(Settings, DateTimeLiterals, Unit, Value);
    Own = numio::CompactAngleText(Bytes, '.');
    break;
  }
  case numlab::dtEEng:
  case numlab::dtEEngNoDP:
    Own = EngineeringText(Value, Precision, Form == numlab::dtEEngNoDP, Letter);
    break;
  default:
    return CoreText(Settings, DateTimeLiterals, Unit, Value);
  }
  QString Shown = QString::fromStdString(Own);
  if (Settings.Comma) Shown.replace(u'.', u',');
  const bool NonZero = ShowsNonZero(Shown);
  if (!NonZero && Shown.startsWith(u'-')) Shown.remove(0, 1);
  if (Settings.ForcePlusSign && Value > 0 && NonZero) Shown.prepend(u'+');
  if (!Unit.isEmpty()) {
    // After the prefix letter with a space in front of both: "4.70 mV".
    const QString Prefix = QString::fromStdString(Letter);
    if (!Prefix.isEmpty() && Shown.endsWith(Prefix))
      Shown.insert(Shown.size() - Prefix.size(), u' ');
    else
      Shown += u' ';
    Shown += Unit;
  }
  return Shown;
}

} // namespace numwidgets
