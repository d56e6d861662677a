// The edit check of the numeric field as a QValidator, for any QLineEdit,
// editable QComboBox or form.
#pragma once

#include "numio/editcheck.h"

#include <QValidator>

#include <QString>

#include <string>

namespace numwidgets {

// Checks every edit of a text against one of eight number formats and a
// range, as the numeric field does: a text that is a number of the format
// (an unfinished one included: "-", "1e", "$") and lies in [minimum,
// maximum], or is exactly 0, is Acceptable; any other text is Invalid, so a
// QLineEdit keeps its previous text and emits inputRejected(). Unlike
// QDoubleValidator, a number outside the range is refused while it is being
// typed, not let through as Intermediate. In the FixPoint format an accepted
// text is re-formatted in place to `decimals` decimals.
//
//   NumValidator v(NumValidator::Int, 0, 100);
//   "42" -> Acceptable     "420" -> Invalid     "-" -> Acceptable (reads as 0)
//   v.setFormat(NumValidator::Hex); v.setRange(0, 255);
//   "ff" -> Acceptable     "100" -> Invalid     "fg" -> Invalid
//
// The empty text is Acceptable when acceptsEmpty is true (the default),
// Invalid otherwise. `System` takes the decimal separator of the validator's
// locale(), as Qt's own validators do.
class NumValidator : public QValidator {
  Q_OBJECT
  Q_PROPERTY(Format format READ format WRITE setFormat NOTIFY changed)
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY changed)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY changed)
  Q_PROPERTY(Separator decimalSeparator READ decimalSeparator WRITE setDecimalSeparator NOTIFY changed)
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY changed)
  Q_PROPERTY(bool acceptsEmpty READ acceptsEmpty WRITE setAcceptsEmpty NOTIFY changed)

public:
  // The number formats: Exp a real with optional exponent ("-1.5e3"), Float
  // a real without exponent, FixPoint a real re-formatted to `decimals`
  // decimals, Int a decimal integer, Hex / Oct / Bin digits of the radix
  // (one leading '$' / '&' / '%' allowed, 32 bits), Dynamic any of Exp,
  // "$hex", "%bin" and "&oct" by the first character.
  enum Format { Exp, Float, FixPoint, Int, Hex, Oct, Bin, Dynamic };
  Q_ENUM(Format)
  // Which decimal separator a text takes: System the locale's ("," when the
  // locale's decimal point is ",", else "."), Dot ".", Comma ",", Both
  // either. Texts the field writes itself use "," in Comma mode and under a
  // comma locale, else ".".
  enum Separator { System, Dot, Comma, Both };
  Q_ENUM(Separator)

  // Exp over the full range, +-1.7e308.
  explicit NumValidator(QObject* parent = nullptr);
  NumValidator(Format format, double minimum, double maximum, QObject* parent = nullptr);
  ~NumValidator() override;

  State validate(QString& input, int& pos) const override;

  Format format() const;
  void setFormat(Format format);
  double minimum() const;
  double maximum() const;
  // As Qt's range widgets do: a minimum above the maximum moves the maximum
  // up to it, a maximum below the minimum moves the minimum down. NaN is
  // ignored (with a warning); infinities are limited to +-1.7e308.
  void setMinimum(double minimum);
  void setMaximum(double maximum);
  void setRange(double minimum, double maximum);
  Separator decimalSeparator() const;
  void setDecimalSeparator(Separator separator);
  // The decimals of FixPoint, limited to 1..8 [2].
  int decimals() const;
  void setDecimals(int decimals);
  bool acceptsEmpty() const;
  void setAcceptsEmpty(bool accepts);

  // The number a text shows: 0 for the empty text and for a text that is no
  // number; a text holding either decimal separator reads as its number.
  double valueFromText(const QString& text) const;
  // The shortest text of value (limited to the range) that this validator
  // accepts and reads back as value; empty for NaN.
  //   Exp: 20000 -> "20000", 1.5e-7 -> "1.5e-07"; Hex: 255 -> "FF"; FixPoint, 2 decimals: 1 -> "1.00"
  QString textFromValue(double value) const;
  // The character that texts written by the validator use as decimal point.
  QChar decimalPoint() const;
  // The settings of the shared check, with System resolved by locale().
  numio::TEditSettings editSettings() const;

private:
  friend class NumEdit;
  // A FixPoint re-format that validate() left to the field, to make it an
  // edit of its own that undo can take back: the text accepted, the text to
  // show and the caret in it.
  struct Reformat {
    QString from;
    QString to;
    int caret = 0;
  };

  void settingsChanged();
  // Whether text is the text last accepted (not re-formatted in place), and
  // its value: the field reads its value without a second check.
  bool lastAccepted(const QString& text, double& value) const;

  numio::TEditSettings m_settings;
  Separator m_separator = System;
  bool m_acceptsEmpty = true;
  // The text last accepted, which places the caret of the FixPoint check.
  mutable std::string m_lastAccepted;
  bool m_deferReformat = false;
  // The locale's decimal point is ',' (System).
  bool m_localeComma = false;
  mutable QString m_acceptedText;
  mutable double m_acceptedValue = 0;
  mutable bool m_acceptedValid = false;
  mutable Reformat m_reformat;
};

// Texts between Qt and the shared check, which holds Windows-1252 bytes: a
// character without a Windows-1252 byte becomes '?', which no format
// accepts.
std::string toCheckText(const QString& text);
QString fromCheckText(const std::string& text);

} // namespace numwidgets
