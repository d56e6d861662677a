#include "numwidgets/numvalidator.h"

#include "numtext/scanners.h"
#include "rtl/formatsettings.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace numwidgets {
namespace {

// The formats are those of the shared check, in its order.
static_assert(int{NumValidator::Exp} == int{numio::itExp} && int{NumValidator::Float} == int{numio::itFloat} &&
              int{NumValidator::FixPoint} == int{numio::itFixPoint} && int{NumValidator::Int} == int{numio::itInt} &&
              int{NumValidator::Hex} == int{numio::itHex} && int{NumValidator::Oct} == int{numio::itOct} &&
              int{NumValidator::Bin} == int{numio::itBin} && int{NumValidator::Dynamic} == int{numio::itDynamic});

constexpr double MaxRange = static_cast<double>(numtext::MaxRealRange);

double WithinMaxRange(double X) { return std::clamp(X, -MaxRange, MaxRange); }

} // namespace

std::string toCheckText(const QString& text) { return rtl::Utf8ToWindows1252(text.toStdString()); }

QString fromCheckText(const std::string& text) { return QString::fromStdString(rtl::Windows1252ToUtf8(text)); }

NumValidator::NumValidator(QObject* parent) : NumValidator(Exp, -MaxRange, MaxRange, parent) {}

NumValidator::NumValidator(Format format, double minimum, double maximum, QObject* parent) : QValidator(parent) {
  m_settings.InputFormat = static_cast<numio::TInFormat>(format);
  m_settings.RangeLow = -MaxRange;
  m_settings.RangeHigh = MaxRange;
  m_settings.FixPointDecPlaces = 2;
  setRange(minimum, maximum);
}

NumValidator::~NumValidator() = default;

numio::TEditSettings NumValidator::editSettings() const {
  numio::TEditSettings S = m_settings;
  switch (m_separator) {
  case System:
    S.DecPlaceSep = locale().decimalPoint() == QLatin1String(",") ? compbase::dsComma : compbase::dsDot;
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
  return S;
}

QValidator::State NumValidator::validate(QString& input, int& pos) const {
  if (input.isEmpty()) {
    if (!m_acceptsEmpty) return Invalid;
    m_lastAccepted.clear();
    return Acceptable;
  }
  const std::string Text = toCheckText(input);
  // A text that Windows-1252 holds has one byte per UTF-16 unit, so the
  // caret counts the same in both.
  const numio::TEditDecision D = numio::CheckEdit(editSettings(), m_lastAccepted, Text, pos);
  if (!D.Accepted) return Invalid;
  m_lastAccepted = Text;
  if (D.MoveCaret && D.Caret >= 0) pos = D.Caret;
  if (D.Replace) {
    QString Shown = fromCheckText(D.Text);
    const int Caret = std::clamp(pos, 0, static_cast<int>(Shown.size()));
    if (m_deferReformat) {
      m_reformat = {input, std::move(Shown), Caret};
    } else {
      input = std::move(Shown);
      pos = Caret;
    }
  }
  return Acceptable;
}

NumValidator::Format NumValidator::format() const { return static_cast<Format>(m_settings.InputFormat); }

void NumValidator::setFormat(Format format) {
  if (format < Exp || format > Dynamic) {
    qWarning("NumValidator::setFormat: %d is no format", static_cast<int>(format));
    return;
  }
  if (static_cast<numio::TInFormat>(format) == m_settings.InputFormat) return;
  m_settings.InputFormat = static_cast<numio::TInFormat>(format);
  settingsChanged();
}

double NumValidator::minimum() const { return m_settings.RangeLow; }
double NumValidator::maximum() const { return m_settings.RangeHigh; }

void NumValidator::setMinimum(double minimum) { setRange(minimum, std::max(minimum, m_settings.RangeHigh)); }

void NumValidator::setMaximum(double maximum) { setRange(std::min(maximum, m_settings.RangeLow), maximum); }

void NumValidator::setRange(double minimum, double maximum) {
  if (std::isnan(minimum) || std::isnan(maximum)) {
    qWarning("NumValidator::setRange: a bound is NaN; the range stays [%g, %g]", m_settings.RangeLow,
             m_settings.RangeHigh);
    return;
  }
  minimum = WithinMaxRange(minimum);
  maximum = std::max(minimum, WithinMaxRange(maximum));
  if (minimum == m_settings.RangeLow && maximum == m_settings.RangeHigh) return;
  m_settings.RangeLow = minimum;
  m_settings.RangeHigh = maximum;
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

int NumValidator::decimals() const { return m_settings.FixPointDecPlaces; }

void NumValidator::setDecimals(int decimals) {
  decimals = std::clamp(decimals, 1, 8);
  if (decimals == m_settings.FixPointDecPlaces) return;
  m_settings.FixPointDecPlaces = decimals;
  settingsChanged();
}

bool NumValidator::acceptsEmpty() const { return m_acceptsEmpty; }

void NumValidator::setAcceptsEmpty(bool accepts) {
  if (accepts == m_acceptsEmpty) return;
  m_acceptsEmpty = accepts;
  settingsChanged();
}

double NumValidator::valueFromText(const QString& text) const {
  const numio::TEditSettings S = editSettings();
  return numio::ValueOfText(toCheckText(text), S.InputFormat, S.DecPlaceSep);
}

QString NumValidator::textFromValue(double value) const {
  if (std::isnan(value)) return {};
  const numio::TEditSettings S = editSettings();
  const auto Text = numio::ShortestTextOfValue(S, std::clamp(value, S.RangeLow, S.RangeHigh));
  return Text ? fromCheckText(*Text) : QString();
}

QChar NumValidator::decimalPoint() const { return numio::CommaMode(editSettings().DecPlaceSep) ? u',' : u'.'; }

void NumValidator::settingsChanged() {
  // As the field empties its last valid text: the caret placement starts anew.
  m_lastAccepted.clear();
  emit changed();
}

} // namespace numwidgets
