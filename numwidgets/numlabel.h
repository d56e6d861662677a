// NumLabel: one real value in a framed box, written in one of fifteen
// display forms, as a Qt widget. The text of the value comes from the label's
// Qt-free core (numlab/displaytext.h), the same function that forms the
// toolkit label's text, so both show the same characters for the same
// settings; the widget adds the Qt side: Unicode texts, a prefix and a suffix
// around the value, the width test in the widget's own font, size hints for
// layouts, painting through the style and palette, and an accessible name
// and value.
//
//   auto* Temp = new numwidgets::NumLabel(parent);
//   Temp->setDisplay(numwidgets::NumLabel::FixPoint);
//   Temp->setPrecision(1);
//   Temp->setSuffix(QStringLiteral(" \u00B0C"));
//   Temp->setValue(21.46);            // shows "21.5 °C"
//   connect(sensor, &Sensor::read, Temp, &numwidgets::NumLabel::setValue);
#pragma once

#include <QDateTime>
#include <QFrame>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

namespace numwidgets {

class NumLabel : public QFrame {
  Q_OBJECT
  Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
  Q_PROPERTY(QDateTime dateTime READ dateTime WRITE setDateTime NOTIFY valueChanged STORED false)
  Q_PROPERTY(Display display READ display WRITE setDisplay NOTIFY displayChanged)
  Q_PROPERTY(int precision READ precision WRITE setPrecision NOTIFY precisionChanged)
  Q_PROPERTY(DecimalMark decimalMark READ decimalMark WRITE setDecimalMark NOTIFY decimalMarkChanged)
  Q_PROPERTY(bool comma READ comma WRITE setComma NOTIFY commaChanged STORED false)
  Q_PROPERTY(bool forcePlusSign READ forcePlusSign WRITE setForcePlusSign NOTIFY forcePlusSignChanged)
  Q_PROPERTY(QString dateTimeFormat READ dateTimeFormat WRITE setDateTimeFormat NOTIFY dateTimeFormatChanged)
  Q_PROPERTY(QString stateText READ stateText WRITE setStateText NOTIFY stateTextChanged)
  Q_PROPERTY(QString overflowIndicator READ overflowIndicator WRITE setOverflowIndicator NOTIFY
                 overflowIndicatorChanged)
  Q_PROPERTY(QString noValueText READ noValueText WRITE setNoValueText NOTIFY noValueTextChanged DESIGNABLE true)
  Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment NOTIFY alignmentChanged)
  Q_PROPERTY(QString prefix READ prefix WRITE setPrefix NOTIFY prefixChanged)
  Q_PROPERTY(QString suffix READ suffix WRITE setSuffix NOTIFY suffixChanged)
  Q_PROPERTY(QString unit READ unit WRITE setUnit NOTIFY unitChanged)
  Q_PROPERTY(FrameLook frameLook READ frameLook WRITE setFrameLook NOTIFY frameLookChanged)
  Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
  // The display forms, in the order and with the ordinals of the toolkit label's
  // (the examples with Precision 2 unless said otherwise).
  enum Display : int {
    General,   // general form, Precision significant digits (at least 2): 12345.678 -> "1.2E004"
    FixPoint,  // fixed point, Precision decimals: 3.14159 -> "3.14"
    Exp,       // exponent form, Precision significant digits (at least 2): 12345.678 -> "1.2E+004"
    Hex,       // the lowest min(Precision, 8) hexadecimal digits, Precision 4: 300 -> "012C"
    ZeroInt,   // integer with zeros up to Precision digits, Precision 5: -42 -> "-00042"
    Int,       // integer: 1e10 -> "10000000000"
    DateTime,  // date and time by dateTimeFormat (days since Dec 30, 1899): 0 -> "Dec-30, 1899"
    State,     // stateText, whatever the value; never replaced by the overflow indicator
    Bin,       // the lowest min(Precision, 32) binary digits, Precision 8: 5 -> "00000101"
    Oct,       // the lowest Precision octal digits (at most 11), Precision 3: 8 -> "010"
    Deg,       // degrees: 12.5 -> "12.50°"
    DegMin,    // degrees and minutes, Precision 0: 12.5 -> "12°30′"
    DegMinSec, // degrees, minutes and seconds, Precision 1: 12.50139 -> "12°30′05.0″"
    EEng,      // engineering notation, Precision 4: 12345 -> "12.35k", 4.7e-6 -> "4.700µ"
    EEngNoDP,  // engineering notation, the prefix letter for the point: 4700 -> "4k7"
  };
  Q_ENUM(Display)
  // Earlier names, so that old code still compiles: Float was the general
  // form (NumValidator::Float is a real without exponent), FixP the fixed
  // point. They are no keys of the enumeration, so that QMetaEnum and
  // Designer list every form once; a .ui file compiled by uic that names
  // them still builds (with the compiler's deprecation warning).
  [[deprecated("use NumLabel::General")]] static constexpr Display Float = General;
  [[deprecated("use NumLabel::FixPoint")]] static constexpr Display FixP = FixPoint;

  // The looks of the frame, drawn by QFrame (so style sheets and palettes
  // apply): each writes QFrame's frameShape, frameShadow, lineWidth and
  // midLineWidth. Named apart from QFrame's Shape and Shadow values, which
  // mean other things.
  enum FrameLook : int {
    FlatLook,     // QFrame::NoFrame
    SimpleLook,   // Box | Plain, one line
    LoweredLook,  // WinPanel | Sunken: the box lies below its surroundings
    RaisedLook,   // WinPanel | Raised
    EmbossedLook, // Box | Raised, one line: a ridge
    EngravedLook, // Box | Sunken, one line: a groove
  };
  Q_ENUM(FrameLook)
  // Earlier names, kept for old code as Float and FixP are (no keys of the
  // enumeration). The earliest keys NoFrame and Raised are QFrame's own
  // names of a shape and a shadow: setFrameLook takes those too (see there).
  [[deprecated("use NumLabel::SimpleLook")]] static constexpr FrameLook Simple = SimpleLook;
  [[deprecated("use NumLabel::LoweredLook")]] static constexpr FrameLook Lowered = LoweredLook;
  [[deprecated("use NumLabel::EmbossedLook")]] static constexpr FrameLook Embossed = EmbossedLook;
  [[deprecated("use NumLabel::EngravedLook")]] static constexpr FrameLook Engraved = EngravedLook;

  // Where the decimal mark of the value's text comes from.
  enum DecimalMark : int { LocaleMark, DotMark, CommaMark };
  Q_ENUM(DecimalMark)

  // A label showing 0 as "0.00" in a lowered frame, the text centred.
  explicit NumLabel(QWidget* parent = nullptr);
  ~NumLabel() override;

  // The number shown [0.0].
  double value() const { return m_value; }
  // The value as a moment, for the DateTime form: the value counts days
  // since 1899-12-30 00:00, its fraction the time of day (after the day,
  // also for days before that date: -1.25 is 1899-12-29 06:00). An invalid
  // QDateTime for a value outside the years 1 to 9999; setDateTime of an
  // invalid one is ignored.
  //   setDateTime(QDateTime(QDate(2023, 3, 15), QTime(12, 0))) -> value 45000.5
  QDateTime dateTime() const;
  void setDateTime(const QDateTime& dateTime);
  // The display form [FixPoint]. A value outside the enumeration is ignored.
  Display display() const { return m_display; }
  void setDisplay(Display display);
  // Digits setting of the display forms, 0 to 15 [2]; a value outside is
  // held to the nearest end:
  //   setPrecision(40) -> 15
  //   setPrecision(-1) -> 0
  int precision() const { return m_precision; }
  void setPrecision(int precision);
  // The decimal mark of the value's text [LocaleMark]: the label's locale's
  // ("," for a German locale, "." for an English one), or "." or "," as set.
  DecimalMark decimalMark() const { return m_decimalMark; }
  void setDecimalMark(DecimalMark mark);
  // Whether the value's text is written with ',' now; setComma(true) is
  // setDecimalMark(CommaMark), setComma(false) setDecimalMark(DotMark).
  bool comma() const { return m_comma; }
  void setComma(bool comma);
  // True: "+" in front of the text of a value greater than 0 [false].
  bool forcePlusSign() const { return m_forcePlusSign; }
  void setForcePlusSign(bool force);
  // The date-time pattern of DateTime ["mmm-dd, yyyy"]: d, dd, ddd, dddd,
  // m, mm, mmm, mmmm, yy, yyyy, h, hh, n, nn, s, ss, am/pm, "quoted text"...;
  // month and day names are those of the user's locale. Any other character,
  // in any script, is shown as it stands:
  //   "yyyy-mm-dd hh:nn", 45000.5 -> "2023-03-15 12:00"
  //   "yyyy\u5E74m\u6708d\u65E5", 45000.5 -> "2023\u5E743\u670815\u65E5"
  QString dateTimeFormat() const { return m_dateTimeFormat; }
  void setDateTimeFormat(const QString& format);
  // The text of the State form, in any script ["undefined"].
  QString stateText() const { return m_stateText; }
  void setStateText(const QString& text);
  // Shown in place of a value that cannot be written in its form or whose
  // text does not fit the box ["*********"].
  QString overflowIndicator() const { return m_overflowIndicator; }
  void setOverflowIndicator(const QString& indicator);
  // Shown in place of the value's text while the value is not a number
  // (setValue(NaN): a sensor that failed, a reading that is missing), in
  // every form but State ["\u2014", an em dash, as every widget of the
  // Qt face shows a missing value]. The prefix and suffix stay around it;
  // the unit does not follow it. An infinity shows "\u221E" or "-\u221E",
  // with the unit after it ("\u221E V").
  QString noValueText() const { return m_noValueText; }
  void setNoValueText(const QString& text);
  // Placement of the text in the box [Qt::AlignCenter]. Without a vertical
  // flag the text is centred vertically; Qt::AlignLeading and
  // Qt::AlignTrailing follow the layout direction.
  Qt::Alignment alignment() const { return m_alignment; }
  void setAlignment(Qt::Alignment alignment);
  // Texts shown before and after the value's text, inside the box [""]:
  //   prefix "U = ", suffix " V", value 4.5 -> "U = 4.50 V"
  // The overflow indicator replaces the value's text only:
  //   -> "U = ********* V"
  // and stands alone where the box cannot hold it with them (it is never
  // cut for their sake): -> "*********"
  QString prefix() const { return m_prefix; }
  void setPrefix(const QString& prefix);
  QString suffix() const { return m_suffix; }
  void setSuffix(const QString& suffix);
  // The unit of the value, written after it with a space, and after the SI
  // prefix in the engineering forms [""]:
  //   unit "V": EEng, precision 3, 0.0047 -> "4.70 mV"; FixPoint 4.5 -> "4.50 V"
  //   unit "\u03A9": EEng, precision 4, 12345 -> "12.35 k\u03A9"
  // Unlike the suffix, the unit is part of the value's text: the overflow
  // indicator replaces it too.
  QString unit() const { return m_unit; }
  void setUnit(const QString& unit);
  // The look of the frame [LoweredLook]; a value outside the enumeration is
  // ignored with a warning (a .ui file read at run time that names a key
  // the enumeration no longer has gives one: QUiLoader writes -1). It is
  // written through to QFrame's properties; writing those directly
  // afterwards changes the frame but not frameLook().
  FrameLook frameLook() const { return m_frameLook; }
  void setFrameLook(FrameLook look);
  // The earliest keys, as code that uic made of an old .ui file names them:
  // NumLabel::NoFrame (QFrame::NoFrame) is FlatLook, NumLabel::Raised
  // (QFrame::Raised) RaisedLook, Sunken LoweredLook and Plain SimpleLook;
  // each with a warning that names the key to use. Other shapes are
  // ignored with a warning.
  void setFrameLook(QFrame::Shape shape);
  void setFrameLook(QFrame::Shadow shadow);

  // What the label shows now: prefix + the value's text + suffix, or
  // prefix + overflowIndicator + suffix when the whole is wider, in the
  // widget's font (its letter and word spacing included), than the box less
  // a margin of 2 pixels on either side, or overflowIndicator alone when that
  // is wider still (the State form is shown whatever its width). Formed anew
  // on every call.
  //   FixPoint, precision 2, 3.14159, wide enough -> "3.14"
  //   FixPoint, precision 2, 1e12, 60 pixels wide -> "*********"
  QString text() const;

  // The text of Value in the current form and settings, without prefix,
  // suffix or width test, with the unit. The forms are the toolkit label's,
  // written as the Qt face's fields write numbers:
  //  - rounded by the Qt face's one rule, as QLocale and QDoubleSpinBox
  //    round (a tie away from zero on the exact binary value), and a text
  //    that rounded to zero has no sign: FixPoint 2, 0.125 -> "0.13",
  //    -0.001 -> "0.00"; Int 2.5 -> "3"; FixPoint writes every digit
  //    (1e20 -> "100000000000000000000.00");
  //  - the angles with minutes in the fields' compact form, minutes and
  //    seconds of two digits: DegMinSec 1, 12.50139 -> "12°30′05.0″";
  //  - the engineering forms keep their mantissa in [1, 1000) also where
  //    rounding reaches the next power of ten (precision 4: 999.96 ->
  //    "1.000k", 9.99996 -> "10.00"), write the prefixes a to P (10^-18 to
  //    10^15, micro as "\u00B5"; E is the exponent) and beyond them the
  //    exponent form the engineering field reads (precision 3: 1e18 V ->
  //    "1.00e+18 V", 1e-30 V -> "1.00e-30 V");
  //  - NaN is noValueText, an infinity "\u221E" or "-\u221E" (with the
  //    unit, and a forced "+").
  // TNumLab keeps the core's own texts. Override it to show values your own
  // way (as QSpinBox::textFromValue); the size hints sample it, so call
  // updateGeometry() when what it returns changes by settings of your own.
  //   Hex, precision 8, -1 -> "FFFFFFFF"
  //   Deg, precision 1, 12.5 -> "12.5°"
  //   ZeroInt, precision 5, 3e9, forcePlusSign -> "+*********"
  virtual QString textFromValue(double value) const;

  // Wide enough for the widest text of the current form (a negative value
  // of 5 integer digits for FixPoint, 10 digits for Int, the widest of sample
  // dates for DateTime, the state text for State, ...) and for every text
  // shown since the settings last changed, with prefix, suffix, frame and
  // margins; one text line high.
  QSize sizeHint() const override;
  // Wide enough for every text shown since the settings last changed (the
  // current one included), and for the overflow indicator: a layout never
  // squeezes the label below its text. The hint grows when a wider text
  // comes and does not shrink with the value, so a live value does not make
  // its layout jitter.
  QSize minimumSizeHint() const override;

public slots:
  // Ignored when it compares equal to the value held (so -0.0 over 0.0, and
  // a NaN over a NaN); else stored, shown, and valueChanged emitted. A NaN
  // shows noValueText, never the value held before. Called from another
  // thread than the label's (a reader of a device, say), the write is
  // queued to the label's thread; writes that come faster than that thread
  // takes them are gathered in one event, the latest always kept (of a
  // burst, at most the last 16 values arrive, in order), so that writers
  // without pause never flood its queue. A write is dropped if the label is
  // deleted first.
  void setValue(double value);

signals:
  void valueChanged(double value);
  void displayChanged(numwidgets::NumLabel::Display display);
  void precisionChanged(int precision);
  void commaChanged(bool comma);
  void decimalMarkChanged(numwidgets::NumLabel::DecimalMark mark);
  void forcePlusSignChanged(bool force);
  void dateTimeFormatChanged(const QString& format);
  void stateTextChanged(const QString& text);
  void overflowIndicatorChanged(const QString& indicator);
  void noValueTextChanged(const QString& text);
  void alignmentChanged(Qt::Alignment alignment);
  void prefixChanged(const QString& prefix);
  void suffixChanged(const QString& suffix);
  void unitChanged(const QString& unit);
  void frameLookChanged(numwidgets::NumLabel::FrameLook look);
  // What text() returns has changed: by a property, a resize, or a change
  // of font or style.
  void textChanged(const QString& text);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  // The settings changed what the value's text or the sizes may be: the
  // size hints are formed again, the layout told, and the text checked.
  void settingsChanged();
  // Compares text() with the text last announced; on a change emits
  // textChanged and tells the accessibility clients. Repaints either way:
  // the contents only, or the whole label.
  void checkText(bool contentsOnly = false);
  // Asks for a paint of the contents after a value write (with the writes
  // of sibling labels just before it, see numlabel.cpp).
  void updateContents();
  // Draws the frame as the style does, from a copy shared by the labels
  // that look alike (see numlabel.cpp).
  void paintFrame(QPainter& painter);
  // The shown text formed anew, and announced when it changed.
  void announceText();
  // The box the text is placed in: the contents less the margins.
  QRect textRect() const;
  // What the label shows for the current value and settings, formed anew.
  QString formShownText() const;
  // What the label shows of prefix + value text + suffix: it, or the
  // indicator in its place when it does not fit.
  QString shownTextOf(const QString& whole, std::optional<qreal> sum) const;
  // The summed advances of whole's characters in the widget's font (nothing
  // when one lies beyond the table of advances).
  std::optional<qreal> summedAdvance(const QString& whole) const;
  // Whether Whole fits the text box in the widget's font: summed glyph
  // advances decide where they are clearly inside or outside, the shaped
  // width where they are near the edge.
  bool fits(const QString& whole, std::optional<qreal> sum) const;
  // Measures the widths the size hints are made of, in the widget's font.
  void measureTexts() const;
  // The size of a box whose text is Width pixels wide.
  QSize sizeForTextWidth(int width) const;

  // The writes from other threads not yet taken (see setValue).
  struct PendingWrites;
  std::shared_ptr<PendingWrites> m_pending;
  void takePendingWrites();

  double m_value = 0.0;
  Display m_display = FixPoint;
  int m_precision = 2;
  DecimalMark m_decimalMark = LocaleMark;
  // The mark in use: by m_decimalMark and, for LocaleMark, the locale.
  bool m_comma = false;
  // Takes the mark in use anew; true when it changed.
  bool updateComma();
  bool m_forcePlusSign = false;
  QString m_dateTimeFormat;
  QString m_stateText;
  QString m_overflowIndicator;
  QString m_noValueText;
  Qt::Alignment m_alignment = Qt::AlignCenter;
  QString m_prefix;
  QString m_suffix;
  QString m_unit;
  FrameLook m_frameLook = LoweredLook;
  // The texts as the core takes them: the pattern in its own bytes, the
  // state text and indicator in UTF-8.
  // The characters of the pattern that stand-in bytes hold for it (made
  // with the pattern's bytes, so declared first).
  QStringList m_dateTimeLiterals;
  std::string m_dateTimeFormatBytes;
  std::string m_stateTextBytes;
  std::string m_overflowIndicatorBytes;
  // The text last announced by textChanged, and shown; formed anew when
  // first asked for (textFromValue may be overridden).
  QString m_shownText;
  bool m_shownTextDue = true;
  // The widths of prefix + text + suffix that the size hints are made of,
  // measured when asked for after a change (-1 until then): the widest text
  // of the form, and the narrowest the label can show in full.
  mutable int m_widestWidth = -1;
  mutable int m_overflowWidth = -1;
  // The widest text shown since the settings last changed (0: none yet).
  int m_seenWidth = 0;
  // Widens m_seenWidth to whole (prefix + value text + suffix), telling the
  // layout when it grew.
  void holdText(const QString& whole, std::optional<qreal> sum);
};

} // namespace numwidgets
