#include "numwidgets/numdelegate.h"

#include "glyphcache/glyphcache.h"
#include "numwidgets/displayform_p.h"
#include "numwidgets/novalue_p.h"
#include "numwidgets/numedit.h"
#include "numwidgets/plaintext_p.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <limits>

namespace numwidgets {

struct NumDelegatePrivate {
  int role = Qt::EditRole;
  NumLabel::Display display = NumLabel::FixPoint;
  int precision = 2;
  NumLabel::DecimalMark mark = NumLabel::LocaleMark;
  bool forcePlusSign = false;
  QString unit, prefix, suffix;
  QString dateTimeFormat = QStringLiteral("mmm-dd, yyyy");
  QStringList dateTimeLiterals;
  std::string dateTimeBytes = PatternBytes(dateTimeFormat, dateTimeLiterals);
  Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter;
  NumValidator::Format format = NumValidator::Float;
  double minimum = -1.7e308, maximum = 1.7e308;
  int decimals = 2;
  QString noValueText = defaultNoValueText();
};

namespace {

// Whether a model's type is an integer type.
bool IsInteger(int type) {
  switch (type) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
    return true;
  default:
    return false;
  }
}

// A number a model holds: a QVariant of a numeric type (a text is shown as
// text, as the default delegate shows it).
bool NumberOf(const QVariant& data, double& value) {
  const int Type = data.typeId();
  if (Type != QMetaType::Double && Type != QMetaType::Float && !IsInteger(Type)) return false;
  value = data.toDouble();
  return true;
}

// Whether the double Value is the number that Data holds, exactly (an
// integer beyond 2^53 is compared as the integer it is).
bool SameNumber(double value, const QVariant& data) {
  if (data.typeId() == QMetaType::LongLong || data.typeId() == QMetaType::ULongLong) {
    if (!(value >= -0x1p63 && value < 0x1p64) || value != std::trunc(value)) return false;
    if (data.typeId() == QMetaType::LongLong)
      return value < 0x1p63 && static_cast<qlonglong>(value) == data.toLongLong();
    return value >= 0 && static_cast<qulonglong>(value) == data.toULongLong();
  }
  return value == data.toDouble();
}

// Value as the model's type wants it back: an integer of the type an
// integer model held, where Value is integral and fits it, else a qlonglong
// where it fits, else the double.
template <class T> bool Fits(double value) {
  return value >= static_cast<double>(std::numeric_limits<T>::min()) &&
         value < 2.0 * (static_cast<double>(std::numeric_limits<T>::max() / 2 + 1));
}
QVariant AsModelType(double value, int type) {
  if (!IsInteger(type) || !std::isfinite(value) || value != std::trunc(value)) return value;
  value += 0.0; // -0 is the integer 0
  switch (type) {
  case QMetaType::Int:
    if (Fits<int>(value)) return static_cast<int>(value);
    break;
  case QMetaType::UInt:
    if (Fits<uint>(value)) return static_cast<uint>(value);
    break;
  case QMetaType::Short:
    if (Fits<short>(value)) return QVariant::fromValue(static_cast<short>(value));
    break;
  case QMetaType::UShort:
    if (Fits<ushort>(value)) return QVariant::fromValue(static_cast<ushort>(value));
    break;
  case QMetaType::ULongLong:
    if (Fits<qulonglong>(value)) return static_cast<qulonglong>(value);
    break;
  default:
    break;
  }
  if (Fits<qlonglong>(value)) return static_cast<qlonglong>(value);
  return value;
}

// The editor's record of what setEditorData wrote, to tell a commit the
// user did not edit: the text written, and whether the user changed it since.
constexpr char WrittenTextKey[] = "_numdelegate_writtenText";
constexpr char EditedKey[] = "_numdelegate_edited";

} // namespace

NumDelegate::NumDelegate(QObject* parent)
    : QStyledItemDelegate(parent), d(std::make_unique<NumDelegatePrivate>()) {}

NumDelegate::~NumDelegate() = default;

int NumDelegate::role() const { return d->role; }
void NumDelegate::setRole(int role) { d->role = role; }
NumLabel::Display NumDelegate::display() const { return d->display; }
void NumDelegate::setDisplay(NumLabel::Display display) {
  if (display >= NumLabel::General && display <= NumLabel::EEngNoDP) d->display = display;
}
int NumDelegate::precision() const { return d->precision; }
void NumDelegate::setPrecision(int precision) { d->precision = std::clamp(precision, 0, 15); }
NumLabel::DecimalMark NumDelegate::decimalMark() const { return d->mark; }
void NumDelegate::setDecimalMark(NumLabel::DecimalMark mark) {
  if (mark >= NumLabel::LocaleMark && mark <= NumLabel::CommaMark) d->mark = mark;
}
bool NumDelegate::forcePlusSign() const { return d->forcePlusSign; }
void NumDelegate::setForcePlusSign(bool force) { d->forcePlusSign = force; }
QString NumDelegate::unit() const { return d->unit; }
void NumDelegate::setUnit(const QString& unit) { d->unit = unit; }
QString NumDelegate::prefix() const { return d->prefix; }
void NumDelegate::setPrefix(const QString& prefix) { d->prefix = prefix; }
QString NumDelegate::suffix() const { return d->suffix; }
void NumDelegate::setSuffix(const QString& suffix) { d->suffix = suffix; }
QString NumDelegate::dateTimeFormat() const { return d->dateTimeFormat; }
void NumDelegate::setDateTimeFormat(const QString& format) {
  d->dateTimeFormat = format;
  d->dateTimeBytes = PatternBytes(format, d->dateTimeLiterals);
}
Qt::Alignment NumDelegate::alignment() const { return d->alignment; }
void NumDelegate::setAlignment(Qt::Alignment alignment) { d->alignment = alignment; }
NumValidator::Format NumDelegate::format() const { return d->format; }
void NumDelegate::setFormat(NumValidator::Format format) {
  if (format >= NumValidator::Exp && format <= NumValidator::Angle) d->format = format;
}
double NumDelegate::minimum() const { return d->minimum; }
void NumDelegate::setMinimum(double minimum) { setRange(minimum, std::max(minimum, d->maximum)); }
double NumDelegate::maximum() const { return d->maximum; }
void NumDelegate::setMaximum(double maximum) { setRange(std::min(maximum, d->minimum), maximum); }
void NumDelegate::setRange(double minimum, double maximum) {
  if (std::isnan(minimum) || std::isnan(maximum)) return;
  d->minimum = std::clamp(minimum, -1.7e308, 1.7e308);
  d->maximum = std::max(d->minimum, std::clamp(maximum, -1.7e308, 1.7e308));
}
int NumDelegate::decimals() const { return d->decimals; }
void NumDelegate::setDecimals(int decimals) { d->decimals = std::clamp(decimals, 1, 8); }
QString NumDelegate::noValueText() const { return d->noValueText; }
void NumDelegate::setNoValueText(const QString& text) {
  if (text == d->noValueText) return;
  d->noValueText = text;
  emit noValueTextChanged(text);
}

QString NumDelegate::textFromValue(double value, const QLocale& locale) const {
  numlab::TDisplaySettings Settings;
  Settings.DisplayType = static_cast<numlab::TDisplay>(d->display);
  Settings.Precision = d->precision;
  Settings.Comma = d->mark == NumLabel::CommaMark ||
                   (d->mark == NumLabel::LocaleMark && locale.decimalPoint() == QLatin1String(","));
  Settings.ForcePlusSign = d->forcePlusSign;
  Settings.DTFormat = d->dateTimeBytes;
  return d->prefix + ValueText(Settings, d->dateTimeLiterals, d->unit, d->noValueText, value) + d->suffix;
}

void NumDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  double Value = 0;
  if (!NumberOf(index.data(d->role), Value)) return;
  option->features |= QStyleOptionViewItem::HasDisplay;
  option->text = textFromValue(Value, option->locale);
  // A number reads from left to right in every direction; its place in the
  // cell follows the view's direction.
  if (option->direction == Qt::RightToLeft) option->text = QChar(0x2066) + option->text + QChar(0x2069);
  option->displayAlignment = d->alignment;
}

void NumDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  double Value = 0;
  const QWidget* Widget = option.widget;
  const QStyle* Style = Widget != nullptr ? Widget->style() : QApplication::style();
  // A cell with focus or being edited, one that is not a number, and any
  // cell under a style that draws texts its own way: the whole item through
  // the style.
  if ((option.state & (QStyle::State_HasFocus | QStyle::State_Editing)) || !StyleDrawsPlainText(Style, Widget) ||
      !NumberOf(index.data(d->role), Value)) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // Of the other roles, only the brushes a model may give a cell (an alarm
  // colour): no decoration, check state, font or alignment is asked for.
  QStyleOptionViewItem Opt = option;
  Opt.index = index;
  const QVariant Background = index.data(Qt::BackgroundRole);
  if (Background.canConvert<QBrush>()) Opt.backgroundBrush = qvariant_cast<QBrush>(Background);
  const QVariant Foreground = index.data(Qt::ForegroundRole);
  if (Foreground.canConvert<QBrush>()) Opt.palette.setBrush(QPalette::Text, qvariant_cast<QBrush>(Foreground));
  const QString Text = textFromValue(Value, Opt.locale);
  // The text's room: the cell less the style's margins, as the style lays
  // out an item of text only.
  const int Margin = Style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Widget) + 1;
  const QRect Room = Opt.rect.adjusted(Margin, 0, -Margin, 0);
  const auto Glyphs = glyphcache::TGlyphCache::Of(Opt.font);
  const glyphcache::TGlyphCache::TLine* Line = Glyphs->Line(Text);
  // A text wider than its room is elided by the style.
  if (Line == nullptr || Line->Advance > Room.width()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  painter->save();
  painter->setClipRect(Opt.rect);
  Style->drawPrimitive(QStyle::PE_PanelItemViewItem, &Opt, painter, Widget);
  QPalette::ColorGroup Group = (Opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
  if (Group == QPalette::Normal && !(Opt.state & QStyle::State_Active)) Group = QPalette::Inactive;
  painter->setPen(
      Opt.palette.color(Group, (Opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
  // Placed as the style places one line of item text: horizontally on the
  // 64ths of a pixel that its layout works in, vertically on whole pixels.
  const Qt::Alignment Align = QStyle::visualAlignment(Opt.direction, d->alignment);
  const qint64 Spare = static_cast<qint64>(Room.width()) * 64 - static_cast<qint64>(std::llround(Line->Advance * 64));
  qreal X = Room.x();
  if (Align & Qt::AlignRight)
    X += Spare / 64.0;
  else if (Align & Qt::AlignHCenter)
    X += (Spare / 2) / 64.0;
  const int Height = static_cast<int>(std::ceil(Line->Height));
  int Y = Room.y();
  if (Align & Qt::AlignBottom)
    Y += Room.height() - Height;
  else if (Align & Qt::AlignVCenter)
    Y += (Room.height() - Height) / 2;
  painter->drawGlyphRun(QPointF(X, Y), Line->Run);
  painter->restore();
}

QWidget* NumDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  double Value = 0;
  if (!NumberOf(index.data(d->role), Value)) return QStyledItemDelegate::createEditor(parent, option, index);
  auto* Editor = new NumEdit(parent);
  Editor->setFormat(d->format);
  Editor->setDecimals(d->decimals);
  Editor->setRange(d->minimum, d->maximum);
  // An engineer types the column's quantity as it is shown: "4k7", "4.7 kV".
  Editor->setUnit(d->unit);
  if (d->display == NumLabel::DegMin || d->display == NumLabel::DegMinSec)
    Editor->setAngleForm(d->display == NumLabel::DegMin ? NumValidator::DegMin : NumValidator::DegMinSec);
  Editor->setFrame(false);
  // Any change the user makes counts as an edit (keys, paste, undo, steps).
  QObject::connect(Editor, &QLineEdit::textEdited, Editor, [Editor] { Editor->setProperty(EditedKey, true); });
  return Editor;
}

void NumDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* Editor = qobject_cast<NumEdit*>(editor);
  const QVariant Data = index.data(d->role);
  double Value = 0;
  if (Editor == nullptr || !NumberOf(Data, Value)) {
    QStyledItemDelegate::setEditorData(editor, index);
    return;
  }
  Editor->setAcceptsEmpty(false);
  Editor->setPlaceholderText(QString());
  Editor->setToolTip(QString());
  Editor->setValue(Value);
  if (!(Editor->hasValue() && SameNumber(Editor->value(), Data))) {
    // The editor would show another value than the cell holds (it keeps
    // its values in its range and format): it starts empty, with the cell's
    // text as its placeholder, so that a commit without typing writes
    // nothing and the user sees what the cell holds.
    Editor->setAcceptsEmpty(true);
    Editor->setValue(std::numeric_limits<double>::quiet_NaN());
    // An integer beyond the doubles' exact integers is shown as the model
    // holds it, every digit.
    const bool Exact = !IsInteger(Data.typeId()) || SameNumber(Value, Data);
    Editor->setPlaceholderText(Exact ? textFromValue(Value, Editor->locale()) : Data.toString());
    QString Reason;
    if (std::isnan(Value))
      Reason = tr("The cell holds no value; type one to set it.");
    else if (!(Value >= d->minimum && Value <= d->maximum))
      Reason = tr("%1 lies outside %2 to %3; type a value to replace it.")
                   .arg(QString::number(Value, 'g', 17), QString::number(d->minimum, 'g', 17),
                        QString::number(d->maximum, 'g', 17));
    else
      Reason = tr("%1 cannot be written in this format; type a value to replace it.")
                   .arg(Data.toString());
    Editor->setToolTip(Reason);
  }
  Editor->setProperty(WrittenTextKey, Editor->text());
  Editor->setProperty(EditedKey, false);
  Editor->setModified(false);
}

void NumDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* Editor = qobject_cast<NumEdit*>(editor);
  if (Editor == nullptr) {
    QStyledItemDelegate::setModelData(editor, model, index);
    return;
  }
  // Unedited: the model keeps what it holds, in full and in its type.
  const QVariant Written = Editor->property(WrittenTextKey);
  if (Written.isValid() && !Editor->property(EditedKey).toBool() && !Editor->isModified() &&
      Editor->text() == Written.toString())
    return;
  // Only a complete value: an unfinished text is corrected first, and an
  // emptied field writes nothing.
  Editor->interpretText();
  if (Editor->hasValue()) model->setData(index, AsModelType(Editor->value(), index.data(d->role).typeId()), d->role);
}

bool NumDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int Key = static_cast<QKeyEvent*>(event)->key();
    auto* Editor = qobject_cast<NumEdit*>(object);
    if (Editor != nullptr && (Key == Qt::Key_Return || Key == Qt::Key_Enter) && Editor->numValidator() &&
        Editor->numValidator()->problem(Editor->text()) > NumValidator::Unfinished) {
      Editor->interpretText();
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace numwidgets
