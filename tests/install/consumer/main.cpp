// A program outside the project that uses the installed package: the
// number routines, the toolkit components, and the Qt face in an ordinary
// QApplication, built by hand, from a form compiled by uic and from the same
// form loaded at run time through the installed Designer plugin.
#include <numio/numio.h>
#include <numlab/numlab.h>
#include <numtext/realtext.h>
#include <numtext/textsearch.h>
#include <numwidgets/numedit.h>
#include <numwidgets/numlabel.h>

#include "ui_readingform.h"

#include <QApplication>
#include <QFile>
#include <QFormLayout>
#include <QKeyEvent>
#include <QUiLoader>

#include <cstdio>
#include <memory>

namespace {

int Failed(const char* What) {
  std::printf("failed: %s\n", What);
  return 1;
}

void Type(QWidget* W, const QString& Keys) {
  for (const QChar C : Keys) {
    QKeyEvent Press(QEvent::KeyPress, 0, Qt::NoModifier, QString(C));
    QApplication::sendEvent(W, &Press);
  }
}

} // namespace

int main(int argc, char** argv) {
  if (numtext::RealToText(2.5, 1, 0) != "3") return Failed("RealToText");
  if (numtext::FindNthOccurrence(".", "1.2.3", 1, 2, false) != 4) return Failed("FindNthOccurrence");
  double X = 0;
  if (!numio::RecognizeText("$ff", numio::itDynamic, compbase::dsDot, X) || X != 255)
    return Failed("RecognizeText");
  // The toolkit's classes link; creating them needs the toolkit's application.
  [[maybe_unused]] auto* Make = +[](toolkit::TComponent* Owner) { return new numlab::TNumLab(Owner); };

  QApplication App(argc, argv);

  // By hand, in a form layout.
  QWidget Window;
  auto* Form = new QFormLayout(&Window);
  auto* Voltage = new numwidgets::NumEdit;
  Voltage->setFormat(numwidgets::NumValidator::Float);
  Voltage->setDecimalSeparator(numwidgets::NumValidator::Dot);
  Voltage->setRange(0, 30);
  auto* Shown = new numwidgets::NumLabel;
  Shown->setDisplay(numwidgets::NumLabel::EEng);
  Form->addRow("Voltage", Voltage);
  Form->addRow("Reading", Shown);
  QObject::connect(Voltage, &numwidgets::NumEdit::valueChanged, Shown, &numwidgets::NumLabel::setValue);
  Window.show();
  Type(Voltage, "12");
  Type(Voltage, "3"); // 123 > 30: kept as typed, out of the range, and no value reported
  if (Voltage->text() != "123" || Voltage->value() != 12 || Shown->value() != 12)
    return Failed("NumEdit and NumLabel in a form layout");

  // From the form compiled by uic.
  QWidget Compiled;
  Ui::ReadingForm Ui;
  Ui.setupUi(&Compiled);
  // The form writes the enumerations' keys bare, as Designer does.
  if (Ui.registerEdit->format() != numwidgets::NumValidator::Hex || Ui.registerEdit->maximum() != 255 ||
      Ui.registerEdit->decimalSeparator() != numwidgets::NumValidator::Dot ||
      Ui.registerEdit->correctionMode() != numwidgets::NumEdit::CorrectToNearestValue ||
      Ui.voltageLabel->display() != numwidgets::NumLabel::EEng ||
      Ui.voltageLabel->frameLook() != numwidgets::NumLabel::RaisedLook)
    return Failed("the compiled form");

  // From the same form at run time, through the installed plugin.
  QUiLoader Loader;
  Loader.clearPluginPaths();
  Loader.addPluginPath(QStringLiteral(DESIGNER_PLUGIN_DIR));
  QFile File(QStringLiteral(READING_FORM));
  if (!File.open(QIODevice::ReadOnly)) return Failed("opening the form");
  std::unique_ptr<QWidget> Loaded(Loader.load(&File));
  auto* Edit = Loaded ? Loaded->findChild<numwidgets::NumEdit*>("registerEdit") : nullptr;
  auto* Label = Loaded ? Loaded->findChild<numwidgets::NumLabel*>("voltageLabel") : nullptr;
  if (Edit == nullptr || Label == nullptr || Edit->format() != numwidgets::NumValidator::Hex ||
      Edit->correctionMode() != numwidgets::NumEdit::CorrectToNearestValue ||
      Label->display() != numwidgets::NumLabel::EEng ||
      Label->frameLook() != numwidgets::NumLabel::RaisedLook)
    return Failed("the form loaded through the installed Designer plugin");

  std::puts("ok");
  return 0;
}
