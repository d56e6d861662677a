#include "numwidgets/numvalidator.h"
#include "numwidgets/numvalidator_p.h"

#include "numtext/scanners.h"
#include "rtl/formatsettings.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace numwidgets {
namespace {

// The formats are those of the shared check, in its order.
static_assert(int{NumValidator::Exp} == int{numio::itExp} &&
              int{NumValidator::Float} == int{numio::itFloat} &&
              int{NumValidator::FixPoint} == int{numio::itFixPoint} &&
              int{NumValidator::Int} == int{numio::itInt} && int{NumValidator::Hex} == int{numio::itHex} &&
              int{NumValidator::Oct} == int{numio::itOct} && int{NumValidator::Bin} == int{numio::itBin} &&
              int{NumValidator::Dynamic} == int{numio::itDynamic});

constexpr double MaxRange = static_cast<double>(numtext::MaxRealRange);

double WithinMaxRange(double X) { return std::clamp(X, -MaxRange, MaxRange); }

} // namespace

std::string toCheckText(const QString& text) {
  // ASCII, as every number is, byte for byte; anything else through UTF-8.
  std::string Bytes(static_cast<size_t>(text.size()), '\0');
  for (qsizetype I = 0; I < text.size(); ++I) {
    const char16_t C = text[I].unicode();
    if (C >= 0x80) return rtl::Utf8ToWindows1252(text.toStdString());
    Bytes[static_cast<size_t>(I)] = static_cast<char>(C);
  }
  return Bytes;
}

QString fromCheckText(const std::string& text) {
  // Windows-1252 is Latin-1 but for the bytes 0x80 to 0x9F.
  for (const char Byte : text) {
    const auto B = static_cast<unsigned char>(Byte);
    if (B >= 0x80 && B < 0xA0) return QString::fromStdString(rtl::Windows1252ToUtf8(text));
  }
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

NumValidator::NumValidator(QObject* parent) : NumValidator(Exp, -MaxRange, MaxRange, parent) {}

NumValidator::NumValidator(Format format, double minimum, double maximum, QObject* parent)
    : QValidator(parent), m_core(std::make_unique<NumValidatorCore>()) {
  numio::TEditSettings& S = m_core->settings;
  S.InputFormat = static_cast<numio::TInFormat>(format);
  S.RangeLow = -MaxRange;
  S.RangeHigh = MaxRange;
  S.FixPointDecPlaces = 2;
  rebuild();
  // setLocale() emits changed(), as every settings write here does: the
  // classification follows.
  connect(this, &QValidator::changed, this, &NumValidator::rebuild);
  setRange(minimum, maximum);
}

NumValidator::~NumValidator() = default;

void NumValidator::rebuild() {
  m_localeComma = locale().decimalPoint() == QLatin1String(",");
  numio::TEditSettings S = m_core->settings;
  switch (m_separator) {
  case System:
    S.DecPlaceSep = m_localeComma ? compbase::dsComma : compbase::dsDot;
    break;
  case Dot:
    S.DecPlaceSep = compbase::dsDot;
    break;
  case Comma:
    S.DecPlaceSep = compbase::dsComma;
    break;
  case Both:
    S.DecPlaceSep = compbase::dsBoth;
    break;
  }
  m_core->classifier = std::make_unique<numio::TEditClassifier>(S);
}

QValidator::State NumValidator::validate(QString& input, int&) const {
  double Value = 0;
  return classify(input, Value);
}

QValidator::State NumValidator::classify(const QString& text, double& value) const {
  value = 0;
  if (text.isEmpty()) return m_acceptsEmpty ? Acceptable : Intermediate;
  const numio::TTextState S = m_core->classifier->Classify(toCheckText(text));
  value = S.Value;
  return S.State == numio::esAcceptable     ? Acceptable
         : S.State == numio::esIntermediate ? Intermediate
                                            : Invalid;
}

void NumValidator::fixup(QString& input) const {
  const QString Fixed = fromCheckText(m_core->classifier->Fixup(toCheckText(input)));
  if (Fixed != input) input = Fixed;
}

NumValidator::Format NumValidator::format() const {
  return static_cast<Format>(m_core->settings.InputFormat);
}

void NumValidator::setFormat(Format format) {
  if (format < Exp || format > Dynamic) {
    qWarning("NumValidator::setFormat: %d is no format", static_cast<int>(format));
    return;
  }
  if (static_cast<numio::TInFormat>(format) == m_core->settings.InputFormat) return;
  m_core->settings.InputFormat = static_cast<numio::TInFormat>(format);
  settingsChanged();
}

double NumValidator::minimum() const { return m_core->classifier->Lowest(); }
double NumValidator::maximum() const { return m_core->classifier->Highest(); }

void NumValidator::setMinimum(double minimum) {
  setRange(minimum, std::max(minimum, m_core->settings.RangeHigh));
}

void NumValidator::setMaximum(double maximum) {
  setRange(std::min(maximum, m_core->settings.RangeLow), maximum);
}

void NumValidator::setRange(double minimum, double maximum) {
  if (std::isnan(minimum) || std::isnan(maximum)) {
    qWarning("NumValidator::setRange: a bound is NaN; the range stays [%g, %g]", m_core->settings.RangeLow,
             m_core->settings.RangeHigh);
    return;
  }
  minimum = WithinMaxRange(minimum);
  maximum = std::max(minimum, WithinMaxRange(maximum));
  if (minimum == m_core->settings.RangeLow && maximum == m_core->settings.RangeHigh) return;
  m_core->settings.RangeLow = minimum;
  m_core->settings.RangeHigh = maximum;
  settingsChanged();
}

NumValidator::Separator NumValidator::decimalSeparator() const { return m_separator; }

void NumValidator::setDecimalSeparator(Separator separator) {
  if (separator < System || separator > Both) {
    qWarning("NumValidator::setDecimalSeparator: %d is no separator", static_cast<int>(separator));
    return;
  }
  if (separator == m_separator) return;
  m_separator = separator;
  settingsChanged();
}

int NumValidator::decimals() const { return m_core->settings.FixPointDecPlaces; }

void NumValidator::setDecimals(int decimals) {
  decimals = std::clamp(decimals, 1, 8);
  if (decimals == m_core->settings.FixPointDecPlaces) return;
  m_core->settings.FixPointDecPlaces = decimals;
  settingsChanged();
}

bool NumValidator::acceptsEmpty() const { return m_acceptsEmpty; }

void NumValidator::setAcceptsEmpty(bool accepts) {
  if (accepts == m_acceptsEmpty) return;
  m_acceptsEmpty = accepts;
  settingsChanged();
}

double NumValidator::valueFromText(const QString& text) const {
  return m_core->classifier->LenientValue(toCheckText(text)).value_or(0.0);
}

QString NumValidator::textFromValue(double value) const {
  const auto Text = m_core->classifier->NearestText(value);
  return Text ? fromCheckText(*Text) : QString();
}

QChar NumValidator::decimalPoint() const {
  return numio::CommaMode(m_core->classifier->Settings().DecPlaceSep) ? u',' : u'.';
}

void NumValidator::settingsChanged() { emit changed(); }

} // namespace numwidgets
