// NumDelegate: the numbers of an item view's model in the label's display
// forms, edited with a NumEdit.
#pragma once

#include "numwidgets/numlabel.h"
#include "numwidgets/numvalidator.h"

#include <QStyledItemDelegate>

#include <memory>

namespace numwidgets {

struct NumDelegatePrivate;

// Shows the number that a model holds under `role` (Qt::EditRole by
// default) in one of NumLabel's display forms, with its precision, decimal
// mark, plus sign, unit, prefix and suffix, aligned as `alignment` says, and
// through the view's style: selection, focus, palette, font and layout
// direction look as in any item view (numbers read left to right in
// right-to-left views), written as NumLabel writes them (the Qt face's one
// rounding rule, the fields' angle and engineering forms). An item whose data
// is not a number is drawn as the default delegate draws it; a NaN shows
// noValueText, an infinity "\u221E" or "-\u221E". Editing uses a NumEdit with
// the delegate's format, range and decimals; only a complete value of the
// range reaches the model, and a commit of an unfinished text keeps the
// model's value.
//
// A commit writes nothing unless the user changed the editor's text:
// opening an editor and pressing Return or Tab leaves the model as it was,
// also where the editor shows the value rounded. A value the editor cannot
// hold (outside the range, beyond what the format writes, NaN, an infinity,
// an integer beyond 2^53 that a double would change) opens an empty editor
// with the cell's text as its placeholder (such an integer with every digit)
// and the reason as its tool tip; a value typed replaces it. A model that
// holds an integer type gets an integer of that type back where the
// committed value is integral and fits it (else a qlonglong where it fits,
// else a double).
//
// One delegate a column gives each column its own form:
//
//   auto* volts = new numwidgets::NumDelegate(view);
//   volts->setDisplay(numwidgets::NumLabel::EEng);
//   volts->setPrecision(3);
//   volts->setUnit("V");
//   volts->setRange(-1000, 1000);
//   view->setItemDelegateForColumn(2, volts);   // 0.0047 shows "4.70 mV"
class NumDelegate : public QStyledItemDelegate {
  Q_OBJECT
  Q_PROPERTY(int role READ role WRITE setRole)
  Q_PROPERTY(numwidgets::NumLabel::Display display READ display WRITE setDisplay)
  Q_PROPERTY(int precision READ precision WRITE setPrecision)
  Q_PROPERTY(numwidgets::NumLabel::DecimalMark decimalMark READ decimalMark WRITE setDecimalMark)
  Q_PROPERTY(bool forcePlusSign READ forcePlusSign WRITE setForcePlusSign)
  Q_PROPERTY(QString unit READ unit WRITE setUnit)
  Q_PROPERTY(QString prefix READ prefix WRITE setPrefix)
  Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)
  Q_PROPERTY(QString dateTimeFormat READ dateTimeFormat WRITE setDateTimeFormat)
  Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
  Q_PROPERTY(numwidgets::NumValidator::Format format READ format WRITE setFormat)
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
  Q_PROPERTY(QString noValueText READ noValueText WRITE setNoValueText NOTIFY noValueTextChanged DESIGNABLE true)

public:
  explicit NumDelegate(QObject* parent = nullptr);
  ~NumDelegate() override;

  // The data role that holds the number, read and written [Qt::EditRole].
  int role() const;
  void setRole(int role);
  // As NumLabel's: display [FixPoint], precision [2], decimalMark
  // [LocaleMark: the view's locale], forcePlusSign [false], unit, prefix
  // and suffix [""], dateTimeFormat ["mmm-dd, yyyy"].
  NumLabel::Display display() const;
  void setDisplay(NumLabel::Display display);
  int precision() const;
  void setPrecision(int precision);
  NumLabel::DecimalMark decimalMark() const;
  void setDecimalMark(NumLabel::DecimalMark mark);
  bool forcePlusSign() const;
  void setForcePlusSign(bool force);
  QString unit() const;
  void setUnit(const QString& unit);
  QString prefix() const;
  void setPrefix(const QString& prefix);
  QString suffix() const;
  void setSuffix(const QString& suffix);
  QString dateTimeFormat() const;
  void setDateTimeFormat(const QString& format);
  // The text's place in the cell [Qt::AlignRight | Qt::AlignVCenter].
  Qt::Alignment alignment() const;
  void setAlignment(Qt::Alignment alignment);
  // The editor's: as NumEdit's [Float, -1.7e308 .. 1.7e308, 2 decimals].
  // The editor also takes the delegate's unit (for Engineering) and, for
  // the DegMin and DegMinSec forms, the angle form (for Angle).
  NumValidator::Format format() const;
  void setFormat(NumValidator::Format format);
  double minimum() const;
  void setMinimum(double minimum);
  double maximum() const;
  void setMaximum(double maximum);
  void setRange(double minimum, double maximum);
  int decimals() const;
  void setDecimals(int decimals);
  // The text of a cell whose number is NaN ["\u2014", as NumLabel's].
  QString noValueText() const;
  void setNoValueText(const QString& text);

  // The text of value in the delegate's form, as a cell shows it.
  QString textFromValue(double value, const QLocale& locale = QLocale()) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
  void noValueTextChanged(const QString& text);

protected:
  // Return or Enter on an editor's text that is kept but no value (out of
  // the range, a foreign unit) corrects it in the editor, as a field's
  // commit does, and leaves the editor open: nothing reaches the model
  // unseen. Everything else as QStyledItemDelegate's.
  bool eventFilter(QObject* object, QEvent* event) override;
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
  std::unique_ptr<NumDelegatePrivate> d;
};

} // namespace numwidgets
