#include "numwidgets/numlabel.h"

#include "glyphcache/glyphcache.h"
#include "numlab/displaytext.h"
#include "numwidgets/displayform_p.h"
#include "numwidgets/novalue_p.h"
#include "numwidgets/numvalidator_p.h"
#include "numwidgets/plaintext_p.h"
#include "rtl/formatsettings.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDate>
#include <QEvent>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QThread>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace numwidgets {

namespace {

// The display forms are the core's, ordinal for ordinal, so that one cast
// converts them: a row for every form, checked against both enumerations.
constexpr std::pair<NumLabel::Display, numlab::TDisplay> SameForms[] = {
    {NumLabel::General, numlab::dtFloat},
    {NumLabel::FixPoint, numlab::dtFixP},
    {NumLabel::Exp, numlab::dtExp},
    {NumLabel::Hex, numlab::dtHex},
    {NumLabel::ZeroInt, numlab::dtZeroInt},
    {NumLabel::Int, numlab::dtInt},
    {NumLabel::DateTime, numlab::dtDateTime},
    {NumLabel::State, numlab::dtState},
    {NumLabel::Bin, numlab::dtBin},
    {NumLabel::Oct, numlab::dtOct},
    {NumLabel::Deg, numlab::dtDeg},
    {NumLabel::DegMin, numlab::dtDegMin},
    {NumLabel::DegMinSec, numlab::dtDegMinSec},
    {NumLabel::EEng, numlab::dtEEng},
    {NumLabel::EEngNoDP, numlab::dtEEngNoDP},
};
static_assert(std::size(SameForms) == numlab::DisplayFormCount &&
              NumLabel::EEngNoDP + 1 == numlab::DisplayFormCount);
static_assert(std::ranges::all_of(SameForms, [](auto Row) { return int(Row.first) == int(Row.second); }));

// Space between the frame's inside and the text: the horizontal one is the
// margin of the width test.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 2;

// QFrame's settings of each look, a row for every FrameLook.
struct FrameSettings {
  int Style; // QFrame::Shape | QFrame::Shadow
  int LineWidth;
  int MidLineWidth;
};
constexpr std::array<FrameSettings, 6> FrameLooks{{
    {QFrame::NoFrame, 1, 0},                   // NoFrame
    {QFrame::Box | QFrame::Plain, 1, 0},       // Simple
    {QFrame::WinPanel | QFrame::Sunken, 1, 0}, // Lowered (a WinPanel is always 2 pixels wide)
    {QFrame::WinPanel | QFrame::Raised, 1, 0}, // Raised
    {QFrame::Box | QFrame::Raised, 1, 0},      // Embossed
    {QFrame::Box | QFrame::Sunken, 1, 0},      // Engraved
}};
static_assert(FrameLooks.size() == NumLabel::EngravedLook + 1);

// The values whose texts decide the width of a form. Each is also taken
// negated, so that a "-" or a forced "+" is counted; the widest glyph of a
// font varies, so several digit patterns are sampled.
std::vector<double> SampleValues(NumLabel::Display Form) {
  std::vector<double> Values;
  switch (Form) {
  case NumLabel::General:
    Values = {8.888888888888888e-188, 88888.88888888888};
    break;
  case NumLabel::FixPoint:
    Values = {88888.88888888888};
    break;
  case NumLabel::Exp:
    Values = {8.888888888888888e-188};
    break;
  case NumLabel::Hex:
  case NumLabel::Bin:
  case NumLabel::Oct:
    // All zeros, all ones, and every hexadecimal digit from 8 up.
    Values = {0.0,          4294967295.0, 2290649224.0, 2863311530.0,
              3149642683.0, 3435973836.0, 3722304989.0, 4008636142.0};
    break;
  case NumLabel::ZeroInt:
    Values = {2147483647.0, 888888888.0};
    break;
  case NumLabel::Int:
    Values = {8888888888.0};
    break;
  case NumLabel::DateTime: {
    // Every month's name (on its 28th, in the afternoon) and every day's
    // name (a week in the morning), with two-digit days and hours.
    const QDate Origin(1899, 12, 30);
    for (int Month = 1; Month <= 12; ++Month)
      Values.push_back(static_cast<double>(Origin.daysTo(QDate(2088, Month, 28))) + 82738.0 / 86400.0);
    for (int Day = 22; Day <= 28; ++Day)
      Values.push_back(static_cast<double>(Origin.daysTo(QDate(2088, 9, Day))) + 39538.0 / 86400.0);
    return Values; // no negated dates
  }
  case NumLabel::State:
    return {0.0};
  case NumLabel::Deg:
  case NumLabel::DegMin:
  case NumLabel::DegMinSec:
    Values = {358.88888888888888, 88.888888888888888};
    break;
  case NumLabel::EEng:
  case NumLabel::EEngNoDP:
    // One value in every group of the prefix letters, 'a' to 'T'.
    for (int Power = -18; Power <= 12; Power += 3)
      Values.push_back(888.8888888888888 * std::pow(10.0, Power));
    break;
  }
  const size_t Count = Values.size();
  for (size_t I = 0; I < Count; ++I) Values.push_back(-Values[I]);
  Values.push_back(std::numeric_limits<double>::quiet_NaN()); // the no-value text
  return Values;
}

// What the accessibility clients see of a label: static text whose name is
// the accessible name when one is set, else the text shown, and whose value
// is the text shown.
class AccessibleNumLabel : public QAccessibleWidget {
public:
  explicit AccessibleNumLabel(NumLabel* Label) : QAccessibleWidget(Label, QAccessible::StaticText) {}

  // A label shows; nobody edits it there.
  QAccessible::State state() const override {
    QAccessible::State State = QAccessibleWidget::state();
    State.readOnly = true;
    return State;
  }

  QString text(QAccessible::Text Kind) const override {
    const auto* Label = static_cast<const NumLabel*>(widget());
    switch (Kind) {
    case QAccessible::Name: {
      const QString Name = Label->accessibleName();
      return Name.isEmpty() ? Label->text() : Name;
    }
    case QAccessible::Value:
      return Label->text();
    default:
      return QAccessibleWidget::text(Kind);
    }
  }
};

QAccessibleInterface* AccessibleFactory(const QString& ClassName, QObject* Object) {
  if (ClassName != QLatin1String(NumLabel::staticMetaObject.className())) return nullptr;
  auto* Label = qobject_cast<NumLabel*>(Object);
  return Label != nullptr ? new AccessibleNumLabel(Label) : nullptr;
}

} // namespace

// The values written from other threads and not yet taken by the label's:
// shared with the writers, so that a writer never touches the label itself.
struct NumLabel::PendingWrites {
  std::mutex lock;
  std::vector<double> values; // oldest first, at most MaxValues
  bool posted = false;        // an event to take them is on its way
  static constexpr size_t MaxValues = 16;
};

NumLabel::NumLabel(QWidget* parent)
    : QFrame(parent), m_pending(std::make_shared<PendingWrites>()), m_dateTimeFormat(QStringLiteral("mmm-dd, yyyy")),
      m_stateText(QStringLiteral("undefined")), m_overflowIndicator(QStringLiteral("*********")),
      m_noValueText(defaultNoValueText()),
      m_dateTimeFormatBytes(PatternBytes(m_dateTimeFormat, m_dateTimeLiterals)),
      m_stateTextBytes(m_stateText.toStdString()),
      m_overflowIndicatorBytes(m_overflowIndicator.toStdString()) {
  // Once for the process: the factory serves every label and every class
  // derived from it.
  static const bool FactoryInstalled = (QAccessible::installFactory(AccessibleFactory), true);
  Q_UNUSED(FactoryInstalled);

  const FrameSettings& Look = FrameLooks[m_frameLook];
  setFrameStyle(Look.Style);
  setLineWidth(Look.LineWidth);
  setMidLineWidth(Look.MidLineWidth);
  // As wide as the layout gives, as high as one line of text.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  m_comma = locale().decimalPoint() == QLatin1String(",");
}

NumLabel::~NumLabel() = default;

namespace {

constexpr double MsPerDay = 86400000.0;
const QDate DayZero(1899, 12, 30);

} // namespace

QDateTime NumLabel::dateTime() const {
  if (!(m_value > -693594 && m_value < 2958466)) return {}; // 0001-01-01 .. 9999-12-31
  const double Day = std::trunc(m_value);
  const auto Ms = static_cast<qint64>(std::llround(std::fabs(m_value - Day) * MsPerDay));
  return QDateTime(DayZero.addDays(static_cast<qint64>(Day)), QTime(0, 0)).addMSecs(Ms);
}

void NumLabel::setDateTime(const QDateTime& dateTime) {
  if (!dateTime.isValid()) return;
  const auto Day = static_cast<double>(DayZero.daysTo(dateTime.date()));
  const double Fraction = dateTime.time().msecsSinceStartOfDay() / MsPerDay;
  setValue(Day >= 0 ? Day + Fraction : Day - Fraction);
}

// --- Properties

void NumLabel::setValue(double value) {
  if (QThread::currentThread() != thread()) {
    // Widgets live in their own thread; the write goes there, in one event
    // for all the writes that come before it is taken.
    PendingWrites& Pending = *m_pending;
    const std::lock_guard<std::mutex> Guard(Pending.lock);
    if (Pending.values.size() == PendingWrites::MaxValues) Pending.values.erase(Pending.values.begin());
    Pending.values.push_back(value);
    if (!Pending.posted) {
      Pending.posted = true;
      QMetaObject::invokeMethod(
          this, [this] { takePendingWrites(); }, Qt::QueuedConnection);
    }
    return;
  }
  // -0.0 equals 0.0; a NaN equals nothing, not even itself, so two are
  // compared by kind.
  if (value == m_value || (std::isnan(value) && std::isnan(m_value))) return;
  m_value = value;
  emit valueChanged(value);
  // Only the text can have changed: the frame stays on the screen.
  checkText(true);
}

void NumLabel::takePendingWrites() {
  std::vector<double> Values;
  {
    const std::lock_guard<std::mutex> Guard(m_pending->lock);
    Values.swap(m_pending->values);
    m_pending->posted = false;
  }
  for (const double V : Values) setValue(V);
}

void NumLabel::setDisplay(Display display) {
  if (display < General || display > EEngNoDP) {
    qWarning("NumLabel: display %d is no display form (General ... EEngNoDP; an old key in a .ui file? Float is "
             "General, FixP FixPoint); the form stays",
             int(display));
    return;
  }
  if (display == m_display) return;
  m_display = display;
  emit displayChanged(display);
  settingsChanged();
}

void NumLabel::setPrecision(int precision) {
  precision = std::clamp(precision, 0, 15);
  if (precision == m_precision) return;
  m_precision = precision;
  emit precisionChanged(precision);
  settingsChanged();
}

bool NumLabel::updateComma() {
  const bool Comma = m_decimalMark == CommaMark ||
                     (m_decimalMark == LocaleMark && locale().decimalPoint() == QLatin1String(","));
  if (Comma == m_comma) return false;
  m_comma = Comma;
  emit commaChanged(Comma);
  return true;
}

void NumLabel::setDecimalMark(DecimalMark mark) {
  if (mark == m_decimalMark || mark < LocaleMark || mark > CommaMark) return;
  m_decimalMark = mark;
  emit decimalMarkChanged(mark);
  if (updateComma()) settingsChanged();
}

void NumLabel::setComma(bool comma) { setDecimalMark(comma ? CommaMark : DotMark); }

void NumLabel::setForcePlusSign(bool force) {
  if (force == m_forcePlusSign) return;
  m_forcePlusSign = force;
  emit forcePlusSignChanged(force);
  settingsChanged();
}

void NumLabel::setDateTimeFormat(const QString& format) {
  if (format == m_dateTimeFormat) return;
  m_dateTimeFormat = format;
  m_dateTimeFormatBytes = PatternBytes(format, m_dateTimeLiterals);
  emit dateTimeFormatChanged(format);
  settingsChanged();
}

void NumLabel::setStateText(const QString& text) {
  if (text == m_stateText) return;
  m_stateText = text;
  m_stateTextBytes = text.toStdString();
  emit stateTextChanged(text);
  settingsChanged();
}

void NumLabel::setOverflowIndicator(const QString& indicator) {
  if (indicator == m_overflowIndicator) return;
  m_overflowIndicator = indicator;
  m_overflowIndicatorBytes = indicator.toStdString();
  emit overflowIndicatorChanged(indicator);
  settingsChanged();
}

void NumLabel::setNoValueText(const QString& text) {
  if (text == m_noValueText) return;
  m_noValueText = text;
  emit noValueTextChanged(text);
  settingsChanged();
}

void NumLabel::setAlignment(Qt::Alignment alignment) {
  if (alignment == m_alignment) return;
  m_alignment = alignment;
  emit alignmentChanged(alignment);
  update(); // the text stays, it only moves
}

void NumLabel::setPrefix(const QString& prefix) {
  if (prefix == m_prefix) return;
  m_prefix = prefix;
  emit prefixChanged(prefix);
  settingsChanged();
}

void NumLabel::setSuffix(const QString& suffix) {
  if (suffix == m_suffix) return;
  m_suffix = suffix;
  emit suffixChanged(suffix);
  settingsChanged();
}

void NumLabel::setUnit(const QString& unit) {
  if (unit == m_unit) return;
  m_unit = unit;
  emit unitChanged(unit);
  settingsChanged();
}

void NumLabel::setFrameLook(QFrame::Shape shape) {
  if (shape == QFrame::NoFrame) {
    qWarning("NumLabel: the frame look NoFrame is FlatLook now; the form is read as FlatLook");
    setFrameLook(FlatLook);
    return;
  }
  qWarning("NumLabel: the frame shape %d is no frame look (FlatLook ... EngravedLook); the look stays", int(shape));
}

void NumLabel::setFrameLook(QFrame::Shadow shadow) {
  static constexpr struct {
    QFrame::Shadow Shadow;
    FrameLook Look;
    const char* Names;
  } Old[] = {{QFrame::Raised, RaisedLook, "Raised is RaisedLook"},
             {QFrame::Sunken, LoweredLook, "Sunken is LoweredLook"},
             {QFrame::Plain, SimpleLook, "Plain is SimpleLook"}};
  for (const auto& O : Old) {
    if (O.Shadow != shadow) continue;
    qWarning("NumLabel: the frame look %s now; the form is read so", O.Names);
    setFrameLook(O.Look);
    return;
  }
  qWarning("NumLabel: the frame shadow %d is no frame look (FlatLook ... EngravedLook); the look stays", int(shadow));
}

void NumLabel::setFrameLook(FrameLook look) {
  if (look < FlatLook || look > EngravedLook) {
    qWarning("NumLabel: frameLook %d is none of FlatLook, SimpleLook, LoweredLook, RaisedLook, EmbossedLook, "
             "EngravedLook (an old key in a .ui file? NoFrame is FlatLook, Raised RaisedLook, Simple SimpleLook ...); "
             "the look stays",
             int(look));
    return;
  }
  if (look == m_frameLook) return;
  m_frameLook = look;
  // QFrame sets the contents margins to the new frame width and tells the
  // layout; the room for the text changes with them.
  const FrameSettings& Look = FrameLooks[look];
  setFrameStyle(Look.Style);
  setLineWidth(Look.LineWidth);
  setMidLineWidth(Look.MidLineWidth);
  emit frameLookChanged(look);
  checkText();
}

// --- Texts

QString NumLabel::textFromValue(double value) const {
  numlab::TDisplaySettings Settings;
  Settings.DisplayType = static_cast<numlab::TDisplay>(m_display);
  Settings.Precision = m_precision;
  Settings.Comma = m_comma;
  Settings.ForcePlusSign = m_forcePlusSign;
  Settings.DTFormat = m_dateTimeFormatBytes;
  Settings.StateText = m_stateTextBytes;
  Settings.OverflowIndicator = m_overflowIndicatorBytes;
  return ValueText(Settings, m_dateTimeLiterals, m_unit, m_noValueText, value);
}

namespace {

// The advance of a text of any length, within what a widget can be wide:
// long texts are measured in pieces, as a single measure of millions of
// characters overflows Qt's fixed-point advance.
qint64 TextWidth(glyphcache::TGlyphCache& glyphs, const QString& text) {
  constexpr qsizetype Piece = 4096;
  if (text.size() <= Piece) return glyphs.Width(text);
  qint64 Width = 0;
  for (qsizetype At = 0; At < text.size() && Width < QWIDGETSIZE_MAX; At += Piece) {
    qsizetype Length = std::min(Piece, text.size() - At);
    // A piece does not end inside a surrogate pair.
    if (At + Length < text.size() && text[At + Length - 1].isHighSurrogate()) --Length;
    Width += glyphs.Width(text.mid(At, Length));
    At -= Piece - Length;
  }
  return Width;
}

int ClampedWidth(qint64 width) { return static_cast<int>(std::clamp<qint64>(width, 0, QWIDGETSIZE_MAX)); }

} // namespace

// Formed anew: a hidden label learns of its new size only when it is shown.
QString NumLabel::text() const { return formShownText(); }

QString NumLabel::formShownText() const {
  const QString Whole = m_prefix + textFromValue(m_value) + m_suffix;
  return shownTextOf(Whole, summedAdvance(Whole));
}

QString NumLabel::shownTextOf(const QString& whole, std::optional<qreal> sum) const {
  if (m_display == State || fits(whole, sum)) return whole;
  // The indicator is not cut for its captions: where prefix, indicator and
  // suffix do not fit together, the indicator stands alone.
  const QString Captioned = m_prefix + m_overflowIndicator + m_suffix;
  if (Captioned.size() == m_overflowIndicator.size() || fits(Captioned, summedAdvance(Captioned))) return Captioned;
  return m_overflowIndicator;
}

std::optional<qreal> NumLabel::summedAdvance(const QString& whole) const {
  glyphcache::TGlyphCache& Glyphs = *glyphcache::TGlyphCache::Of(font());
  qreal Sum = 0;
  for (const QChar C : whole) {
    const std::optional<qreal> Advance = Glyphs.CharAdvance(C);
    if (!Advance) return std::nullopt;
    Sum += *Advance;
  }
  return Sum;
}

void NumLabel::holdText(const QString& whole, std::optional<qreal> sum) {
  // The summed advances tell most texts that fit in what is held already
  // without shaping them.
  glyphcache::TGlyphCache& Glyphs = *glyphcache::TGlyphCache::Of(font());
  // Kerning and shaping move a shaped width away from the sum of its
  // advances by far less than a character.
  if (sum && *sum + Glyphs.FitSlack() < m_seenWidth) return;
  const int Width = ClampedWidth(TextWidth(Glyphs, whole));
  if (Width <= m_seenWidth) return;
  m_seenWidth = Width;
  updateGeometry();
}

bool NumLabel::fits(const QString& whole, std::optional<qreal> sum) const {
  const int Room = textRect().width();
  glyphcache::TGlyphCache& Glyphs = *glyphcache::TGlyphCache::Of(font());
  if (sum && *sum <= Room - Glyphs.FitSlack()) return true;
  if (sum && *sum > Room + Glyphs.FitSlack()) return false;
  return TextWidth(Glyphs, whole) <= Room;
}

QRect NumLabel::textRect() const {
  return contentsRect().adjusted(HorizontalMargin, 0, -HorizontalMargin, 0);
}

void NumLabel::settingsChanged() {
  m_widestWidth = -1;
  m_overflowWidth = -1;
  m_seenWidth = 0;
  updateGeometry();
  checkText();
}

namespace {

// Value writes to many labels of one parent, as a panel refreshed at once
// makes them. Qt keeps a dirty region for every widget asked to update and,
// when it paints, settles each one against the widget's siblings: a cost
// per label that grows with their number. So writes that follow one another
// on labels of one parent ask the parent instead, for one rectangle that
// spans them, as long as the labels fill at least a quarter of it (two
// labels far apart do not repaint the window between them). A paint of one
// of the labels ends the batch: the span has been painted. Widgets live in
// the GUI thread, and so does the batch.
struct TRefreshBatch {
  QPointer<QWidget> Parent;
  QRect Span;
  qint64 Area = 0; // of the labels in Span
};
TRefreshBatch& Batch() {
  static TRefreshBatch B;
  return B;
}

qint64 AreaOf(const QRect& r) { return qint64{r.width()} * r.height(); }

} // namespace

void NumLabel::checkText(bool contentsOnly) {
  if (contentsOnly)
    updateContents();
  else
    update();
  announceText();
}

void NumLabel::updateContents() {
  QWidget* Parent = parentWidget();
  // A window, or a label with a native window of its own, is painted apart
  // from its parent.
  if (Parent == nullptr || isWindow() || internalWinId() != 0 || !isVisible()) {
    update(contentsRect());
    return;
  }
  TRefreshBatch& B = Batch();
  const QRect Mine = geometry();
  if (B.Parent == Parent) {
    const QRect Span = B.Span.united(Mine);
    if (AreaOf(Span) <= 4 * (B.Area + AreaOf(Mine))) {
      B.Span = Span;
      B.Area += AreaOf(Mine);
      Parent->update(Span);
      return;
    }
  }
  B.Parent = Parent;
  B.Span = Mine;
  B.Area = AreaOf(Mine);
  update(contentsRect());
}

void NumLabel::announceText() {
  m_shownTextDue = false;
  const QString Whole = m_prefix + textFromValue(m_value) + m_suffix;
  const std::optional<qreal> Sum = summedAdvance(Whole); // once, for both uses
  if (m_display != State) holdText(Whole, Sum);
  QString Text = shownTextOf(Whole, Sum);
  if (Text == m_shownText) return;
  m_shownText = std::move(Text);
  emit textChanged(m_shownText);
  if (QAccessible::isActive()) {
    if (accessibleName().isEmpty()) {
      QAccessibleEvent NameEvent(this, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&NameEvent);
    }
    QAccessibleValueChangeEvent ValueEvent(this, m_shownText);
    QAccessible::updateAccessibility(&ValueEvent);
  }
}

// --- Sizes

void NumLabel::measureTexts() const {
  glyphcache::TGlyphCache& Metrics = *glyphcache::TGlyphCache::Of(font());
  // Long captions are measured once, apart from the number; short ones with
  // it, so that the pairs of letters a font kerns count.
  const bool Long = m_prefix.size() + m_suffix.size() > 256;
  const qint64 Captions = Long ? TextWidth(Metrics, m_prefix) + TextWidth(Metrics, m_suffix) : 0;
  const auto Width = [&](const QString& Middle) {
    return ClampedWidth(Long ? Captions + TextWidth(Metrics, Middle)
                             : TextWidth(Metrics, m_prefix + Middle + m_suffix));
  };
  int Widest = 0;
  for (double Value : SampleValues(m_display)) Widest = std::max(Widest, Width(textFromValue(Value)));
  // The State form is shown whatever its width, every other form at least
  // as the indicator.
  m_overflowWidth = m_display == State ? Widest : Width(m_overflowIndicator);
  m_widestWidth = std::max(Widest, m_overflowWidth);
}

QSize NumLabel::sizeForTextWidth(int width) const {
  const QMargins Margins = contentsMargins();
  return {ClampedWidth(qint64{width} + 2 * HorizontalMargin + Margins.left() + Margins.right()),
          fontMetrics().height() + 2 * VerticalMargin + Margins.top() + Margins.bottom()};
}

QSize NumLabel::sizeHint() const {
  ensurePolished(); // a style sheet may set the font
  if (m_widestWidth < 0) measureTexts();
  return sizeForTextWidth(std::max(m_widestWidth, m_seenWidth));
}

QSize NumLabel::minimumSizeHint() const {
  ensurePolished();
  if (m_overflowWidth < 0) measureTexts();
  if (m_shownTextDue) const_cast<NumLabel*>(this)->announceText(); // the current text counts
  return sizeForTextWidth(std::max(m_overflowWidth, m_seenWidth));
}

// --- Events

namespace {

// The frames of labels as the style draws them, shared by every label of
// one size, look, palette, state and style (a panel's labels share one): a
// paint copies the border strips instead of drawing the lines anew. The last
// few are kept, the oldest replaced first; only the GUI thread paints.
struct TFrameKey {
  QSize size;
  qreal ratio = 0;
  int frameStyle = 0;
  int lineWidth = 0;
  int midLineWidth = 0;
  qint64 paletteKey = 0;
  int colorGroup = 0;
  Qt::LayoutDirection direction = Qt::LeftToRight;
  QPointer<QStyle> style;
  bool operator==(const TFrameKey& other) const {
    return size == other.size && ratio == other.ratio && frameStyle == other.frameStyle &&
           lineWidth == other.lineWidth && midLineWidth == other.midLineWidth &&
           paletteKey == other.paletteKey && colorGroup == other.colorGroup && direction == other.direction &&
           style != nullptr && style == other.style;
  }
};
struct TKeptFrame {
  TFrameKey key;
  QImage image;
};
constexpr size_t MaxKeptFrames = 8;
std::vector<TKeptFrame>& KeptFrames() {
  static std::vector<TKeptFrame> Frames;
  return Frames;
}

} // namespace

void NumLabel::paintFrame(QPainter& painter) {
  // A style sheet may draw anything, and differently on every label; a
  // frame that a program placed inside the widget (setFrameRect) lies
  // elsewhere than the kept strips along the edges.
  if (testAttribute(Qt::WA_StyleSheet) || frameRect() != rect()) {
    drawFrame(&painter);
    return;
  }
  // The ratio of what is painted on: the screen's, or an image's in render().
  const QPaintDevice* Target = painter.paintEngine() != nullptr ? painter.paintEngine()->paintDevice() : nullptr;
  const qreal Ratio = Target != nullptr ? Target->devicePixelRatioF() : devicePixelRatioF();
  // Under a scaling or rotating transform, or on a device of another ratio
  // than the widget's, the style's lines may fall otherwise than in the
  // copy; and a frame image as large as a huge label would cost more than
  // drawing the frame each time. The style draws those.
  const bool Huge = static_cast<double>(width()) * height() * Ratio * Ratio > 4.0e6;
  if (Huge || painter.transform().type() > QTransform::TxTranslate || Ratio != devicePixelRatioF()) {
    drawFrame(&painter);
    return;
  }
  const QPalette& Palette = palette();
  TFrameKey Key{size(),       Ratio,
                frameStyle(), lineWidth(),
                midLineWidth(), Palette.cacheKey(),
                Palette.currentColorGroup(), layoutDirection(),
                style()};
  std::vector<TKeptFrame>& Frames = KeptFrames();
  auto Kept = std::find_if(Frames.begin(), Frames.end(), [&](const TKeptFrame& F) { return F.key == Key; });
  if (Kept == Frames.end()) {
    if (Frames.size() == MaxKeptFrames) Frames.erase(Frames.begin());
    QImage Image(size() * Ratio, QImage::Format_ARGB32_Premultiplied);
    Image.setDevicePixelRatio(Ratio);
    Image.fill(Qt::transparent);
    {
      QPainter P(&Image);
      drawFrame(&P);
    }
    Frames.push_back({std::move(Key), std::move(Image)});
    Kept = Frames.end() - 1;
  }
  // The four border strips, as wide as the frame.
  const int Width = frameWidth();
  const int W = width();
  const int H = height();
  for (const QRect& Strip : {QRect(0, 0, W, Width), QRect(0, H - Width, W, Width),
                             QRect(0, Width, Width, H - 2 * Width), QRect(W - Width, Width, Width, H - 2 * Width)}) {
    if (Strip.isEmpty()) continue;
    painter.drawImage(Strip, Kept->image,
                      QRectF(Strip.x() * Ratio, Strip.y() * Ratio, Strip.width() * Ratio, Strip.height() * Ratio));
  }
}

void NumLabel::paintEvent(QPaintEvent* event) {
  if (Batch().Parent == parentWidget()) Batch().Parent.clear(); // painted: the next write starts anew
  QPainter Painter(this);
  // The frame, as the style draws it, where the paint reaches it: a new
  // value repaints the contents only, or a span of labels (updateContents).
  if (frameWidth() > 0 && !event->region().subtracted(contentsRect()).isEmpty()) paintFrame(Painter);
  // A text wider than the box (an overflow indicator, a state text) is cut
  // at the frame, not at the margins.
  Painter.setClipRect(contentsRect());
  Qt::Alignment Align = QStyle::visualAlignment(layoutDirection(), m_alignment);
  if ((Align & Qt::AlignVertical_Mask) == 0) Align |= Qt::AlignVCenter;
  // A number reads from left to right in every layout direction: only its
  // place in the box follows the direction.
  const int Flags =
      static_cast<int>(Align) | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextForceLeftToRight;
  if (m_shownTextDue) announceText();
  const QRect Box = textRect();
  if (isEnabled() && !m_shownText.isEmpty() && StyleDrawsPlainText(style(), this)) {
    // The glyphs laid out once for the font: placed and coloured as the
    // style's drawText places and colours a single line, without shaping
    // the text anew on every paint.
    const auto Glyphs = glyphcache::TGlyphCache::Of(Painter.font());
    const glyphcache::TGlyphCache::TLine* Line = Glyphs->Line(m_shownText);
    // Centred, a line may start between two 64ths of a pixel, where drawText
    // places it on the device's grid and a glyph run on the widget's: the
    // same place only at ratio 1.
    const qreal Spare64 = Line != nullptr ? (Box.width() - Line->Advance) * 64 : 0;
    const bool OffGrid = (Align & Qt::AlignHCenter) && !(Align & Qt::AlignRight) &&
                         std::fmod(Spare64, 2) != 0 && Painter.paintEngine() != nullptr &&
                         Painter.paintEngine()->paintDevice()->devicePixelRatioF() != 1;
    if (Line != nullptr && !OffGrid) {
      qreal X = Box.x();
      qreal Y = Box.y();
      if (Align & Qt::AlignRight)
        X += Box.width() - Line->Advance;
      else if (Align & Qt::AlignHCenter)
        X += (Box.width() - Line->Advance) / 2;
      if (Align & Qt::AlignBottom)
        Y += Box.height() - Line->Height;
      else if (Align & Qt::AlignVCenter)
        Y += (Box.height() - Line->Height) / 2;
      Painter.setPen(QPen(palette().brush(foregroundRole()), Painter.pen().widthF()));
      Painter.drawGlyphRun(QPointF(X, Y), Line->Run);
      return;
    }
  }
  style()->drawItemText(&Painter, Box, Flags, palette(), isEnabled(), m_shownText, foregroundRole());
}

void NumLabel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  checkText();
}

void NumLabel::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  switch (event->type()) {
  case QEvent::FontChange:
  case QEvent::StyleChange:
    // New glyph widths or frame widths: new sizes, maybe a text that no
    // longer fits (or fits again).
    settingsChanged();
    break;
  case QEvent::ContentsRectChange:
    // Margins or a frame set through QFrame's own properties: less or more
    // room for the text (the layout is told by QWidget).
    checkText();
    break;
  case QEvent::LocaleChange:
    if (updateComma()) settingsChanged();
    break;
  case QEvent::PaletteChange:
  case QEvent::EnabledChange:
  case QEvent::LayoutDirectionChange:
    update();
    break;
  default:
    break;
  }
}

} // namespace numwidgets
