// qtform: NumEdit and NumLabel in an ordinary Qt form. Every field drives
// labels that show its number in other display forms; nothing but signals
// and slots joins them. Below, a table of measurements whose columns show
// their numbers through a NumDelegate each, and edit them with NumEdit.
#include "numwidgets/numdelegate.h"
#include "numwidgets/numedit.h"
#include "numwidgets/numlabel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <initializer_list>

using numwidgets::NumEdit;
using numwidgets::NumLabel;
using numwidgets::NumValidator;

namespace {

NumEdit* newEdit(NumValidator::Format format, double minimum, double maximum, const QString& tip) {
  auto* edit = new NumEdit;
  edit->setFormat(format);
  edit->setRange(minimum, maximum);
  edit->setToolTip(tip);
  return edit;
}

NumLabel* newLabel(NumLabel::Display display, int precision, const QString& suffix = {}) {
  auto* label = new NumLabel;
  label->setDisplay(display);
  label->setPrecision(precision);
  label->setSuffix(suffix);
  return label;
}

// One form row: the field, then the labels that show its value. All keep
// their preferred widths, so the fields line up and a label never has to
// shorten its text.
void addRow(QFormLayout* form, const QString& name, NumEdit* edit, std::initializer_list<NumLabel*> labels) {
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  row->addWidget(edit);
  for (NumLabel* label : labels) {
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(label);
  }
  row->addStretch();
  auto* caption = new QLabel(name);
  caption->setBuddy(edit);
  form->addRow(caption, row);
}

// Before QApplication exists the parser does not know the program's name.
QString usage(const QCommandLineParser& parser) {
  return parser.helpText().replace("<executable_name>", "qtform");
}

} // namespace

int main(int argc, char** argv) {
  QCommandLineParser parser;
  parser.setApplicationDescription("NumEdit fields and NumLabel displays in a Qt form.");
  const QCommandLineOption help({"h", "help"}, "Show this text.");
  const QCommandLineOption screenshot(
      "screenshot", "Write a picture of the window to <file> and end (no display needed).", "file");
  parser.addOptions({help, screenshot});
  // Parsed before QApplication exists: without a display, creating it would abort.
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  const bool parsed = parser.parse(args);
  if (parsed && parser.isSet(help)) {
    std::fputs(qPrintable(usage(parser)), stdout);
    return 0;
  }
  QString error;
  if (!parsed)
    error = parser.errorText();
  else if (!parser.positionalArguments().isEmpty())
    error = QString("Unknown argument '%1'.").arg(parser.positionalArguments().first());
  else if (parser.isSet(screenshot) && parser.value(screenshot).isEmpty())
    error = "Option 'screenshot' needs a file name.";
  if (!error.isEmpty()) {
    std::fprintf(stderr, "qtform: %s\n\n%s", qPrintable(error), qPrintable(usage(parser)));
    return 2;
  }
  const QString pictureFile = parser.value(screenshot);
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    if (pictureFile.isEmpty()) {
      std::fputs("qtform: there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY\n"
                 "are not set). Start it under a virtual X display (xvfb-run -a qtform), or\n"
                 "write a picture of the window instead (qtform --screenshot window.png).\n",
                 stderr);
      return 1;
    }
    // A picture needs no screen: Qt's offscreen platform draws it all the same.
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);

  auto* voltage = newEdit(NumValidator::Exp, -1000, 1000, "Volts from -1000 to 1000, e.g. 0.0047 or 4.7e-3");
  auto* voltageText = newLabel(NumLabel::EEng, 3);
  voltageText->setUnit("V");
  auto* temperature =
      newEdit(NumValidator::FixPoint, -50, 150, "Degrees Celsius from -50 to 150, one decimal");
  temperature->setDecimals(1);
  auto* temperatureText = newLabel(NumLabel::FixPoint, 1, " \u00B0C");
  auto* angle = newEdit(NumValidator::Float, -360, 360, "Degrees from -360 to 360, e.g. 52.52");
  auto* angleText = newLabel(NumLabel::DegMinSec, 0);
  auto* reg = newEdit(NumValidator::Hex, 0, 0xFFFF, "Hexadecimal digits, 0 to FFFF");
  auto* regHex = newLabel(NumLabel::Hex, 4);
  auto* regHigh = newLabel(NumLabel::Bin, 8);
  auto* regLow = newLabel(NumLabel::Bin, 8);

  QObject::connect(voltage, &NumEdit::valueChanged, voltageText, &NumLabel::setValue);
  QObject::connect(temperature, &NumEdit::valueChanged, temperatureText, &NumLabel::setValue);
  QObject::connect(angle, &NumEdit::valueChanged, angleText, &NumLabel::setValue);
  QObject::connect(reg, &NumEdit::valueChanged, regHex, &NumLabel::setValue);
  // Bin shows the lowest `precision` bits, 15 at most: the register's two
  // bytes take a label each.
  QObject::connect(reg, &NumEdit::valueChanged, regLow, &NumLabel::setValue);
  QObject::connect(reg, &NumEdit::valueChanged, regHigh,
                   [regHigh](double value) { regHigh->setValue(std::floor(value / 256)); });

  auto* group = new QGroupBox("Type a number; the boxes beside it follow");
  auto* form = new QFormLayout(group);
  form->setHorizontalSpacing(12); // the captions apart from the fields
  addRow(form, "&Voltage:", voltage, {voltageText});
  addRow(form, "&Temperature:", temperature, {temperatureText});
  addRow(form, "&Angle:", angle, {angleText});
  addRow(form, "&Register:", reg, {regHex, regHigh, regLow});
  // Written once connected, so the labels show the values from the start.
  voltage->setValue(0.0047);
  temperature->setValue(21.5);
  angle->setValue(52.52);
  reg->setValue(0x2A5F);

  // A log of readings: the model holds plain doubles, each column's delegate
  // shows them in its form and edits them within its range.
  auto* readings = new QStandardItemModel(4, 4);
  readings->setHorizontalHeaderLabels({"Voltage", "Temperature", "Angle", "Register"});
  const double rows[4][4] = {{0.0047, 21.5, 52.52, 0x2A5F},
                             {-12.5e-6, -3.25, 358.99, 0xFFFF},
                             {1530, 99.95, 0.5125, 0x0001},
                             {0.99996, 37.0, 180, 0x8000}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) readings->setData(readings->index(r, c), rows[r][c]);
  auto* table = new QTableView;
  readings->setParent(table); // a view does not own its model
  table->setModel(readings);
  auto* volts = new numwidgets::NumDelegate(table);
  volts->setDisplay(NumLabel::EEng);
  volts->setPrecision(3);
  volts->setUnit("V");
  volts->setFormat(NumValidator::Exp);
  volts->setRange(-1000, 1000);
  auto* degrees = new numwidgets::NumDelegate(table);
  degrees->setPrecision(1);
  degrees->setSuffix(" \u00B0C");
  degrees->setFormat(NumValidator::FixPoint);
  degrees->setDecimals(1);
  degrees->setRange(-50, 150);
  auto* angles = new numwidgets::NumDelegate(table);
  angles->setDisplay(NumLabel::DegMinSec);
  angles->setPrecision(0);
  angles->setRange(-360, 360);
  auto* registers = new numwidgets::NumDelegate(table);
  registers->setDisplay(NumLabel::Hex);
  registers->setPrecision(4);
  registers->setFormat(NumValidator::Hex);
  registers->setRange(0, 0xFFFF);
  table->setItemDelegateForColumn(0, volts);
  table->setItemDelegateForColumn(1, degrees);
  table->setItemDelegateForColumn(2, angles);
  table->setItemDelegateForColumn(3, registers);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table->verticalHeader()->hide();
  auto* log = new QGroupBox("Readings; double-click a cell to edit it");
  (new QVBoxLayout(log))->addWidget(table);

  QMainWindow window;
  window.setWindowTitle("NumComponents - Qt form");
  auto* central = new QWidget;
  auto* column = new QVBoxLayout(central);
  column->addWidget(group);
  column->addWidget(log);
  window.setCentralWidget(central);
  window.statusBar()->showMessage("Up/Down or the wheel step the digit left of the caret");
  window.show();
  if (pictureFile.isEmpty()) return app.exec();

  // Once start-up has run (layout, polish, first paint), take the picture and end.
  QTimer::singleShot(0, &window, [&] {
    const bool saved = window.grab().save(pictureFile);
    if (!saved) std::fprintf(stderr, "qtform: cannot write the picture to '%s'\n", qPrintable(pictureFile));
    app.exit(saved ? 0 : 1);
  });
  return app.exec();
}
