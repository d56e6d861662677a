#include "numwidgets/displayform_p.h"

#include "numwidgets/numvalidator_p.h"
#include "rtl/formatsettings.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace numwidgets {
namespace {

// The number an engineering text shows: its mantissa (the prefix letter in
// place of the point read as one) times the letter's power of 1000; nothing
// for a text of another shape (the exponent form beyond the prefixes).
std::optional<double> EngineeringValue(const std::string& text) {
  static constexpr std::string_view Letters = "afpnum kMGT";
  std::string Plain;
  int Group = 0;
  for (size_t I = 0; I < text.size(); ++I) {
    const char C = text[I];
    const size_t L = C == ' ' ? std::string_view::npos : Letters.find(C);
    if (L != std::string_view::npos) {
      Group = static_cast<int>(L) - 6;
      if (I + 1 < text.size()) Plain += '.'; // the letter in place of the point
    } else if (C == ',') {
      Plain += '.';
    } else if (C == '+') {
      continue;
    } else if ((C >= '0' && C <= '9') || C == '.' || C == '-') {
      Plain += C;
    } else {
      return std::nullopt;
    }
  }
  Plain += 'e' + std::to_string(3 * Group);
  double X = 0;
  const auto R = std::from_chars(Plain.data(), Plain.data() + Plain.size(), X);
  if (R.ec != std::errc() || R.ptr != Plain.data() + Plain.size()) return std::nullopt;
  return X;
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

QString ValueText(const numlab::TDisplaySettings& Settings, const QStringList& DateTimeLiterals,
                  const QString& Unit, double Value) {
  numlab::TDisplaySource Source = numlab::TDisplaySource::Value;
  std::string Text = numlab::DisplayTextOf(Settings, Value, &Source);
  // A written value is Windows-1252 (degree and micro signs, month names);
  // the state text and the indicator come back in the UTF-8 they went in as.
  if (Source != numlab::TDisplaySource::Value) return QString::fromStdString(Text);
  if (Settings.DisplayType == numlab::dtDateTime && !DateTimeLiterals.isEmpty()) {
    QString Shown = fromCheckText(Text);
    QString Back;
    for (const QChar C : Shown) {
      const int K = C.unicode() - FirstStandIn;
      Back += K >= 0 && K < DateTimeLiterals.size() ? DateTimeLiterals[K] : QString(C);
    }
    return Back;
  }
  const bool Engineering =
      Settings.DisplayType == numlab::dtEEng || Settings.DisplayType == numlab::dtEEngNoDP;
  if (Engineering) {
    // Rounding may carry the mantissa to the next power of ten ("1000.0",
    // "10.000"): the text is formed again from the rounded value, which
    // picks its group and decimals by its own size.
    if (const auto Rounded = EngineeringValue(Text);
        Rounded && *Rounded != 0 && std::isfinite(Value) && Value != 0) {
      if (std::floor(std::log10(std::fabs(*Rounded))) > std::floor(std::log10(std::fabs(Value))))
        Text = numlab::DisplayTextOf(Settings, *Rounded, &Source);
    }
  }
  QString Shown = fromCheckText(Text);
  // The prefix letter, if any, stands last (or in place of the point).
  int Letter = -1;
  if (Engineering) {
    for (int I = 0; I < Shown.size(); ++I)
      if (Shown[I].isLetter() && Shown[I] != u'E') Letter = I;
    if (Letter >= 0 && Shown[Letter] == u'u') Shown[Letter] = QChar(0x00B5);
  }
  if (!Unit.isEmpty()) {
    if (Letter == Shown.size() - 1)
      Shown.insert(Letter, u' ');
    else
      Shown += u' ';
    Shown += Unit;
  }
  return Shown;
}

} // namespace numwidgets
