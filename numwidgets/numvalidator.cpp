/*
 * Judges, corrects, writes and digit-steps number texts by handing them to classifiers built from
 * the settings in m_core. A setter checks its argument, stores it and emits changed(); the
 * constructor connects that signal to rebuild(), which makes the classifiers anew, so they are not
 * edited in place. m_core->quantities exists for Engineering, Angle and grouped digits and then
 * takes the text as UTF-8. While it is null, m_core->classifier judges instead and takes the bytes
 * of toCheckText(). The plain classifier is built in both cases, because the bounds, the decimal
 * point and the digit steps are read from it.
 */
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
// These two have no TInFormat of their own, so CoreFormat() must map them before its cast; a
// format added to the core has to move them up.
static_assert(int{NumValidator::Engineering} == numio::InFormatCount &&
                  int{NumValidator::Angle} == numio::InFormatCount + 1,
              "the quantities follow the core's formats");
static_assert(int{NumValidator::Degrees} == int{numio::afDegrees} &&
              int{NumValidator::DegMin} == int{numio::afDegMin} &&
              int{NumValidator::DegMinSec} == int{numio::afDegMinSec});

constexpr double MaxRange = static_cast<double>(numtext::MaxRealRange);

// The core's format of a text's numbers: Engineering's mantissas are Exp
// texts, Angle's numbers Float texts.
numio::TInFormat CoreFormat(NumValidator::Format Format) {
  return Format == NumValidator::Engineering ? numio::itExp
         : Format == NumValidator::Angle     ? numio::itFloat
                                             : static_cast<numio::TInFormat>(Format);
}

// An infinity becomes the bound on its side. setRange() turns NaN away before it comes here.
double WithinMaxRange(double X) { return std::clamp(X, -MaxRange, MaxRange); }

} // namespace

// In an ASCII text one QChar is one byte, so a caret position counts the same before and after the
// conversion; steppedText() passes carets on that basis.
std::string toCheckText(const QString& text) {
  // ASCII, as every number is, byte for byte; anything else through UTF-8.
  std::string Bytes(static_cast<size_t>(text.size()), '\0');
  for (qsizetype I = 0; I < text.size(); ++I) {
    const char16_t C = text[I].unicode();
    // The first character outside ASCII drops the bytes gathered so far and converts the whole
    // text again: "5°" becomes the two bytes 0x35 0xB0, where UTF-8 would have three.
    if (C >= 0x80) return rtl::Utf8ToWindows1252(text.toStdString());
    Bytes[static_cast<size_t>(I)] = static_cast<char>(C);
  }
  return Bytes;
}

QString fromCheckText(const std::string& text) {
  // Windows-1252 is Latin-1 but for the bytes 0x80 to 0x9F.
  for (const char Byte : text) {
    const auto B = static_cast<unsigned char>(Byte);
    // Only these bytes need the slower way through UTF-8: 0x80 is the euro sign in Windows-1252
    // but a control character in Latin-1.
    if (B >= 0x80 && B < 0xA0) return QString::fromStdString(rtl::Windows1252ToUtf8(text));
  }
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

NumValidator::NumValidator(QObject* parent) : NumValidator(Exp, -MaxRange, MaxRange, parent) {}

// A wrong format cannot be refused here as setFormat() refuses it, since there is no earlier one
// to keep; Exp takes its place. The full range is stored first, so that a NaN bound, which
// setRange() ignores, still leaves a valid range.
NumValidator::NumValidator(Format format, double minimum, double maximum, QObject* parent)
    : QValidator(parent), m_core(std::make_unique<NumValidatorCore>()) {
  numio::TEditSettings& S = m_core->settings;
  if (format < Exp || format > Angle) {
    qWarning("NumValidator: %d is no format; Exp is taken", static_cast<int>(format));
    format = Exp;
  }
  m_core->format = format;
  S.InputFormat = CoreFormat(format);
  S.RangeLow = -MaxRange;
  S.RangeHigh = MaxRange;
  S.FixPointDecPlaces = 2;
  // Needed before setRange(): with the full range that call finds nothing changed and emits
  // nothing, and there would be no classifier at all.
  rebuild();
  // setLocale() emits changed(), as every settings write here does: the
  // classification follows.
  connect(this, &QValidator::changed, this, &NumValidator::rebuild);
  setRange(minimum, maximum);
}

// Defined here, where NumValidatorCore is a complete type, as the unique_ptr needs to delete it.
NumValidator::~NumValidator() = default;

// Being the first slot connected to changed(), it runs before those connected later, whose
// handlers therefore already meet the new classifiers.
void NumValidator::rebuild() {
  m_localeComma = locale().decimalPoint() == QLatin1String(",");
  // A copy, so that the separator found for System does not replace the choice: m_separator stays
  // System, and the next setLocale() resolves it again.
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
  m_core->classifier = std::make_unique<numio::TEditClassifier>(S, m_strictRange);
  numio::TQuantitySettings& Q = m_core->quantity;
  Q.Kind = m_core->format == Engineering ? numio::qkEngineering
           : m_core->format == Angle     ? numio::qkAngle
                                         : numio::qkPlain;
  // A null quantities is what the other methods test to take the plain path, so it must be reset
  // when the format or the groups no longer need it.
  if (Q.Kind == numio::qkPlain && !Q.Groups) {
    m_core->quantities.reset();
    return;
  }
  Q.Edit = S;
  Q.StrictRange = m_strictRange;
  Q.GroupSeparator = locale().groupSeparator().toStdString();
  m_core->quantities = std::make_unique<numio::TQuantityClassifier>(Q);
}

QValidator::State NumValidator::validate(QString& input, int&) const {
  double Value = 0;
  return classify(input, Value);
}

// value is written whatever the state is; only the returned state tells whether it counts.
QValidator::State NumValidator::classify(const QString& text, double& value) const {
  const TextJudgement J = judge(text);
  value = J.value;
  return J.state;
}

TextJudgement NumValidator::judge(const QString& text) const {
  TextJudgement J;
  // The empty text is decided here and never reaches the classifiers, so m_acceptsEmpty alone
  // rules it.
  if (text.isEmpty()) {
    J.state = m_acceptsEmpty ? Acceptable : Intermediate;
    J.problem = m_acceptsEmpty ? NoProblem : Unfinished;
    return J;
  }
  const numio::TTextState S = m_core->quantities ? m_core->quantities->Classify(text.toStdString())
                                                 : m_core->classifier->ClassifyWhole(toCheckText(text));
  J.value = S.Value;
  J.state = S.State == numio::esAcceptable     ? Acceptable
            : S.State == numio::esIntermediate ? Intermediate
                                               : Invalid;
  // A problem is named for Intermediate texts only. An Invalid text also reports NoProblem, so a
  // caller has to look at the state as well.
  J.problem = J.state != Intermediate             ? NoProblem
              : S.Problem == numio::tpOutOfRange  ? OutOfRange
              : S.Problem == numio::tpForeignUnit ? ForeignUnit
              : S.Problem == numio::tpNotANumber  ? NotANumber
                                                  : Unfinished;
  J.awaitsScale = J.state == Acceptable && S.AwaitsScale;
  return J;
}

NumValidator::Problem NumValidator::problem(const QString& text) const { return judge(text).problem; }

bool NumValidator::strictRange() const { return m_strictRange; }

void NumValidator::setStrictRange(bool strict) {
  if (strict == m_strictRange) return;
  m_strictRange = strict;
  settingsChanged();
}

void NumValidator::fixup(QString& input) const {
  const QString Fixed = m_core->quantities
                            ? QString::fromStdString(m_core->quantities->Fixup(input.toStdString()))
                            : fromCheckText(m_core->classifier->Fixup(toCheckText(input)));
  if (Fixed != input) input = Fixed;
}

NumValidator::Format NumValidator::format() const { return static_cast<Format>(m_core->format); }

void NumValidator::setFormat(Format format) {
  if (format < Exp || format > Angle) {
    qWarning("NumValidator::setFormat: %d is no format", static_cast<int>(format));
    return;
  }
  if (format == m_core->format) return;
  m_core->format = format;
  m_core->settings.InputFormat = CoreFormat(format);
  settingsChanged();
}

// The bounds as the classifier of the last rebuild() gives them, while the setters below compare
// with the stored settings.
double NumValidator::minimum() const { return m_core->classifier->Lowest(); }
double NumValidator::maximum() const { return m_core->classifier->Highest(); }

// Pushes the maximum up when needed: in [0, 10], setMinimum(20) gives [20, 20], and setMaximum(-5)
// gives [-5, -5]. NaN comes through std::max and std::min as it is, because it is their first
// argument, and setRange() then refuses it.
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
  // The minimum is limited first because it wins over a smaller maximum: setRange(20, 10) gives
  // [20, 20]. The comparison with the old range follows the limiting, so infinite bounds on a full
  // range emit nothing.
  minimum = WithinMaxRange(minimum);
  maximum = std::max(minimum, WithinMaxRange(maximum));
  if (minimum == m_core->settings.RangeLow && maximum == m_core->settings.RangeHigh) return;
  m_core->settings.RangeLow = minimum;
  m_core->settings.RangeHigh = maximum;
  settingsChanged();
}

// The choice as it was set, possibly System; decimalPoint() tells the character it comes to.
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
  // Limited without a warning: 12 is stored as 8, and a further call with 9 changes nothing and
  // emits nothing.
  decimals = std::clamp(decimals, 0, 8);
  if (decimals == m_core->settings.FixPointDecPlaces) return;
  m_core->settings.FixPointDecPlaces = decimals;
  settingsChanged();
}

bool NumValidator::acceptsEmpty() const { return m_acceptsEmpty; }

// The classifiers do not use this flag; changed() is emitted so that listeners can judge their
// text again.
void NumValidator::setAcceptsEmpty(bool accepts) {
  if (accepts == m_acceptsEmpty) return;
  m_acceptsEmpty = accepts;
  settingsChanged();
}

QString NumValidator::unit() const { return QString::fromStdString(m_core->quantity.Unit); }

void NumValidator::setUnit(const QString& unit) {
  const std::string Unit = unit.toStdString();
  if (!numio::ValidUnit(Unit)) {
    qWarning("NumValidator::setUnit: \"%s\" would make texts ambiguous (a digit, blank, sign, '.' or ','); "
             "the unit stays",
             qUtf8Printable(unit.left(40)));
    return;
  }
  if (Unit == m_core->quantity.Unit) return;
  // Kept in every format, so a unit set while the format is Exp is there once Engineering is
  // chosen.
  m_core->quantity.Unit = Unit;
  settingsChanged();
}

NumValidator::AngleForm NumValidator::angleForm() const {
  return static_cast<AngleForm>(m_core->quantity.AngleForm);
}

void NumValidator::setAngleForm(AngleForm form) {
  if (form < Degrees || form > DegMinSec) {
    qWarning("NumValidator::setAngleForm: %d is no angle form", static_cast<int>(form));
    return;
  }
  if (static_cast<numio::TAngleForm>(form) == m_core->quantity.AngleForm) return;
  m_core->quantity.AngleForm = static_cast<numio::TAngleForm>(form);
  settingsChanged();
}

int NumValidator::angleDecimals() const { return m_core->quantity.AngleDecimals; }

void NumValidator::setAngleDecimals(int decimals) {
  decimals = std::clamp(decimals, 0, 8);
  if (decimals == m_core->quantity.AngleDecimals) return;
  m_core->quantity.AngleDecimals = decimals;
  settingsChanged();
}

bool NumValidator::groupSeparators() const { return m_core->quantity.Groups; }

// For the plain formats this decides whether rebuild() makes a quantity classifier; Engineering
// and Angle have one either way.
void NumValidator::setGroupSeparators(bool on) {
  if (on == m_core->quantity.Groups) return;
  m_core->quantity.Groups = on;
  settingsChanged();
}

// Empty when no number can be read from the text. valueFromText() turns that into 0, so a caller
// that must tell it from a typed 0 has to ask here.
std::optional<double> NumValidator::lenientValue(const QString& text) const {
  return m_core->quantities ? m_core->quantities->LenientValue(text.toStdString())
                            : m_core->classifier->LenientValue(toCheckText(text));
}

double NumValidator::valueFromText(const QString& text) const { return lenientValue(text).value_or(0.0); }

// Returns a null string when the classifier finds no text for the value.
QString NumValidator::textFromValue(double value) const {
  if (m_core->quantities) {
    const auto Text = m_core->quantities->NearestText(value);
    return Text ? QString::fromStdString(*Text) : QString();
  }
  const auto Text = m_core->classifier->NearestText(value);
  return Text ? fromCheckText(*Text) : QString();
}

// Steps the digit at caret by steps and returns the new text with its caret, or nullopt when there
// is no step to make. Engineering, prefixed Dynamic numbers and grouped digits are first rewritten
// as a text that StepDigit() can read, and the result is put back into the form typed.
std::optional<std::pair<QString, int>> NumValidator::steppedText(const QString& text, int caret,
                                                                 int steps) const {
  // Taken from the classifier because the separator that rebuild() resolved is there and not in
  // m_core->settings.
  const numio::TEditSettings& Settings = m_core->classifier->Settings();
  if (m_core->format == Engineering) {
    // The mantissa's digits, in the range scaled by its prefix; the prefix
    // and the unit stay.
    const std::string Text = text.toStdString();
    const auto Number = m_core->quantities->EngineeringNumber(Text);
    // Number->first is the length of the mantissa: for 3, a caret at 3 still steps its last digit,
    // and one further right stands in the prefix or unit.
    if (!Number || caret > static_cast<int>(Number->first)) return std::nullopt;
    numio::TEditSettings Mantissa = Settings;
    Mantissa.InputFormat = Number->second == 0 ? numio::itExp : numio::itFloat;
    // Number->second counts powers of 1000. For 1 the scale is 1000, and a range of [0, 5000]
    // limits the mantissa to [0, 5].
    const double Scale = std::pow(10.0, 3 * Number->second);
    Mantissa.RangeLow = minimum() / Scale;
    Mantissa.RangeHigh = maximum() / Scale;
    const auto Step =
        numio::StepDigit(Mantissa, std::string_view(Text).substr(0, Number->first), caret, steps);
    if (!Step) return std::nullopt;
    return std::pair{QString::fromStdString(Step->Text + Text.substr(Number->first)),
                     static_cast<int>(Step->Caret)};
  }
  if (m_core->format == Angle) return std::nullopt;
  if (m_core->format == Dynamic) {
    // "0x1F", "0o17", "0b101" step as "$1F", "&17", "%101" do.
    qsizetype Start = 0;
    while (Start < text.size() && text[Start] == u' ') ++Start;
    // The caret must be behind the letter. In front of it, the text goes on to the general paths
    // below.
    if (Start + 1 < text.size() && text[Start] == u'0' && caret > Start + 1) {
      const char16_t Letter = text[Start + 1].toLower().unicode();
      const QChar Prefix = Letter == u'x' ? u'$' : Letter == u'o' ? u'&' : Letter == u'b' ? u'%' : QChar();
      if (!Prefix.isNull()) {
        QString Short = text;
        // Two characters become one, hence caret - 1 here and + 1 on return: "0x1F" with caret 4
        // steps as "$1F" with caret 3, and a result "$20" goes back as "0x20" with caret 4.
        Short.replace(Start, 2, Prefix);
        const auto Step = numio::StepDigit(Settings, toCheckText(Short), caret - 1, steps);
        if (!Step) return std::nullopt;
        QString Stepped = fromCheckText(Step->Text);
        // The prefix is put back by position, so a result that no longer has it at Start, for
        // instance behind a new sign, is given up.
        if (Stepped.size() <= Start || Stepped[Start] != Prefix) return std::nullopt;
        // Copied from the text typed, which keeps the case of its letter: "0X" stays "0X".
        Stepped.replace(Start, 1, text.mid(Start, 2));
        return std::pair{Stepped, static_cast<int>(Step->Caret) + 1};
      }
    }
  }
  if (!m_core->quantities) {
    const auto Step = numio::StepDigit(Settings, toCheckText(text), caret, steps);
    if (!Step) return std::nullopt;
    return std::pair{fromCheckText(Step->Text), static_cast<int>(Step->Caret)};
  }
  // Grouped digits: the step on the text without its groups, the caret kept
  // as many characters from the end, the groups written anew.
  double Value = 0;
  if (classify(text, Value) == Invalid) return std::nullopt;
  // When both '.' and ',' are decimal separators, neither can be taken for a group separator.
  const bool Both = Settings.DecPlaceSep == compbase::dsBoth;
  const QChar Other = decimalPoint() == u',' ? u'.' : u',';
  const auto IsGroup = [&](const QString& T, qsizetype I) {
    const char16_t C = T[I].unicode();
    const bool Separator = C == u' ' || C == 0x00A0 || C == 0x2009 || C == 0x202F || (!Both && C == Other);
    const auto Digit = [&](qsizetype K) { return T[K] >= u'0' && T[K] <= u'9'; };
    // Only a separator between two digits is a group's; blanks around the number stay in Plain and
    // keep their place in the caret count.
    return Separator && I > 0 && I + 1 < T.size() && Digit(I - 1) && Digit(I + 1);
  };
  QString Plain;
  int PlainCaret = caret;
  for (qsizetype I = 0; I < text.size(); ++I) {
    if (IsGroup(text, I)) {
      // "1,234.5" with caret 5 becomes "1234.5" with caret 4.
      if (I < caret) --PlainCaret;
      continue;
    }
    Plain += text[I];
  }
  const auto Step = numio::StepDigit(Settings, toCheckText(Plain), PlainCaret, steps);
  if (!Step) return std::nullopt;
  const QString New = QString::fromStdString(m_core->quantities->Fixup(Step->Text));
  // Counted from the end because a step can add digits and groups on the left: "999" with caret 3
  // becomes "1000", nothing is right of the caret, and in "1,000" it comes to 5.
  const qsizetype Right = static_cast<qsizetype>(Step->Text.size()) - Step->Caret;
  qsizetype Caret = New.size();
  for (qsizetype Counted = 0; Caret > 0 && Counted < Right;) {
    --Caret;
    // Separators are passed without being counted: with 3 characters to the right, the caret in
    // "1,000" stops at 2, just behind the comma.
    if (!IsGroup(New, Caret)) ++Counted;
  }
  return std::pair{New, static_cast<int>(Caret)};
}

QChar NumValidator::decimalPoint() const {
  return numio::CommaMode(m_core->classifier->Settings().DecPlaceSep) ? u',' : u'.';
}

// The slot runs within the emit, so the classifiers match the settings when a setter returns. A
// new setter must end here too, or its setting has no effect until the next change.
void NumValidator::settingsChanged() { emit changed(); }

} // namespace numwidgets
