/*
 * Builds the entries that Qt Designer lists in its widget box, each a WidgetEntry filled from one
 * Description. The collection's constructor makes them in a fixed order, with the form XML from
 * DomXml and the icon from DrawIcon; after that the interface's getters just hand the stored parts
 * out. A widget comes into being only when createWidget runs the entry's create function. The
 * entries are QObject children of the collection, which frees them, while m_widgets merely lists
 * them.
 */
#include "numwidgetsplugin.h"

#include "numwidgets/numedit.h"
#include "numwidgets/numlabel.h"
#include "numwidgets/numspinbox.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace numwidgets::designer {
namespace {

// An icon for the widget box, drawn here so that the plugin carries no
// files: a box of the widget's kind with a number in it.
QIcon DrawIcon(const QString& number, bool field) {
  QIcon Icon;
  // QIcon picks among its pixmaps by the size asked for, so each size is drawn by itself instead
  // of being scaled from one.
  for (const int Size : {16, 22, 32}) {
    QPixmap Pixmap(Size, Size);
    // A new pixmap's contents are undefined until filled; transparent keeps the strips above and
    // below the box clear.
    Pixmap.fill(Qt::transparent);
    QPainter P(&Pixmap);
    P.setRenderHint(QPainter::Antialiasing);
    // The half pixel puts the 1-pixel pen on pixel centres at the left and right edges. At Size 16
    // the box spans x 0.5 to 15.5 and y 3.7 to 13.3.
    const QRectF Box(0.5, Size * 0.2 + 0.5, Size - 1.0, Size * 0.6);
    P.setPen(QPen(field ? QColor(0x3a, 0x6e, 0xa5) : QColor(0x55, 0x55, 0x55), 1));
    P.setBrush(field ? QColor(Qt::white) : QColor(0xe4, 0xe4, 0xe4));
    P.drawRoundedRect(Box, field ? 2 : 0, field ? 2 : 0);
    QFont Font = P.font();
    // The cast cuts the fraction off: 16 gives 6 (from 6.72), 22 gives 9 and 32 gives 13.
    Font.setPixelSize(qMax(6, static_cast<int>(Size * 0.42)));
    Font.setBold(true);
    P.setFont(Font);
    P.setPen(QColor(0x20, 0x20, 0x20));
    P.drawText(Box, Qt::AlignCenter, number);
    // The painter must release the pixmap before the icon takes its copy.
    P.end();
    Icon.addPixmap(Pixmap);
  }
  return Icon;
}

// Each number and then more fills the lowest placeholder still left, so the order of the arg calls
// matters. The arguments go in unescaped and must already be valid XML; more stands inside the
// widget element and may be empty.
QString DomXml(const QString& className, const QString& objectName, int width, int height, const QString& more) {
  return QStringLiteral("<ui language=\"c++\">\n"
                        " <widget class=\"%1\" name=\"%2\">\n"
                        "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>%3</width><height>%4</height>"
                        "</rect></property>\n"
                        "%5"
                        " </widget>\n"
                        "</ui>\n")
      .arg(className, objectName)
      .arg(width)
      .arg(height)
      .arg(more);
}

} // namespace

// The description's create must hold a function, because createWidget calls it without a test.
WidgetEntry::WidgetEntry(Description description, QObject* parent)
    : QObject(parent), m_description(std::move(description)) {}

QString WidgetEntry::group() const { return QStringLiteral("Numeric Widgets"); }

NumWidgetsPlugin::NumWidgetsPlugin(QObject* parent) : QObject(parent) {
  // The class name in the XML must equal the entry's className, by which Designer finds the plugin
  // for it.
  m_widgets.append(new WidgetEntry(
      {QStringLiteral("numwidgets::NumEdit"), QStringLiteral("numwidgets/numedit.h"),
       QStringLiteral("A line edit that accepts only numbers of its format within its range"),
       QStringLiteral("<b>NumEdit</b> checks every keystroke against a number format (exponent, "
                      "float, fixed point, integer, hexadecimal, octal, binary or dynamic) and the "
                      "range [minimum, maximum]: it refuses what can never fit and marks a text that "
                      "is no value until the commit corrects it. Its value is the user property; "
                      "valueChanged(double) reports each accepted change, valueEdited(double) the "
                      "user's. Up, Down and the mouse wheel step the digit left of the caret."),
       DomXml(QStringLiteral("numwidgets::NumEdit"), QStringLiteral("numEdit"), 120, 24, QString()),
       DrawIcon(QStringLiteral("1.5"), true), [](QWidget* parent) { return new NumEdit(parent); }},
      this));
  m_widgets.append(new WidgetEntry(
      {QStringLiteral("numwidgets::NumSpinBox"), QStringLiteral("numwidgets/numspinbox.h"),
       QStringLiteral("A spin box for numbers of a format within a range, stepped by digit, step, decade or "
                      "1-2-5"),
       QStringLiteral("<b>NumSpinBox</b> is a spin box with NumEdit's number formats and checks: every "
                      "keystroke is judged against the format and the range [minimum, maximum]. The "
                      "arrows step the digit at the caret, a fixed step, by decades, along 1-2-5 or "
                      "adaptively (stepType). Its value is the user property; valueChanged(double) "
                      "reports each committed change."),
       DomXml(QStringLiteral("numwidgets::NumSpinBox"), QStringLiteral("numSpinBox"), 120, 24, QString()),
       DrawIcon(QStringLiteral("2\u25B4"), true), [](QWidget* parent) { return new NumSpinBox(parent); }},
      this));
  // With field false the icon is a grey box with square corners, not the white rounded one of the
  // two fields above.
  m_widgets.append(new WidgetEntry(
      {QStringLiteral("numwidgets::NumLabel"), QStringLiteral("numwidgets/numlabel.h"),
       QStringLiteral("A framed label that shows a number in one of fifteen display forms"),
       QStringLiteral("<b>NumLabel</b> shows its value in one of fifteen display forms: fixed "
                      "point, exponent, hexadecimal, binary, octal, integers, date and time, "
                      "degrees-minutes-seconds, engineering notation with unit prefixes... "
                      "Connect a valueChanged(double) signal to its setValue slot."),
       DomXml(QStringLiteral("numwidgets::NumLabel"), QStringLiteral("numLabel"), 120, 24, QString()),
       DrawIcon(QStringLiteral("4k7"), false), [](QWidget* parent) { return new NumLabel(parent); }},
      this));
}

} // namespace numwidgets::designer
