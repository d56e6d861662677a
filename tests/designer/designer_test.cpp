// The Designer plugin as Qt Designer and QUiLoader use it: found on a plugin
// path, offering both widgets, and building them from a .ui file with the
// properties the file sets.
#include "numwidgets/numedit.h"
#include "numwidgets/numlabel.h"
#include "numwidgets/numspinbox.h"
#include "ui_spinform.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPluginLoader>
#include <QTest>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

#include <gtest/gtest.h>

#include <memory>

namespace {

using numwidgets::NumEdit;
using numwidgets::NumLabel;
using numwidgets::NumSpinBox;
using numwidgets::NumValidator;

// A loader that looks for plugins in the plugin's build folder only.
std::unique_ptr<QUiLoader> Loader() {
  auto L = std::make_unique<QUiLoader>();
  L->clearPluginPaths();
  L->addPluginPath(QStringLiteral(NUMWIDGETS_DESIGNER_DIR));
  return L;
}

TEST(DesignerPlugin, OffersBothWidgetsInItsGroupWithTextsAndIcons) {
  EXPECT_TRUE(Loader()->availableWidgets().contains("numwidgets::NumEdit"));
  EXPECT_TRUE(Loader()->availableWidgets().contains("numwidgets::NumLabel"));
  EXPECT_TRUE(Loader()->availableWidgets().contains("numwidgets::NumSpinBox"));

  QPluginLoader Plugin(QStringLiteral(NUMWIDGETS_DESIGNER_DIR "/" NUMWIDGETS_DESIGNER_FILE));
  auto* Collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(Plugin.instance());
  ASSERT_NE(Collection, nullptr) << Plugin.errorString().toStdString();
  const auto Widgets = Collection->customWidgets();
  ASSERT_EQ(Widgets.size(), 3);
  for (QDesignerCustomWidgetInterface* W : Widgets) {
    SCOPED_TRACE(W->name().toStdString());
    EXPECT_EQ(W->group(), "Numeric Widgets");
    EXPECT_FALSE(W->toolTip().isEmpty());
    EXPECT_FALSE(W->whatsThis().isEmpty());
    EXPECT_FALSE(W->icon().isNull());
    EXPECT_FALSE(W->isContainer());
    EXPECT_TRUE(W->includeFile().startsWith("numwidgets/"));
    EXPECT_TRUE(W->domXml().contains(W->name()));
    std::unique_ptr<QWidget> Made(W->createWidget(nullptr));
    EXPECT_EQ(Made->metaObject()->className(), W->name().toLatin1());
  }
}

TEST(DesignerPlugin, LoadsAFormWithTheWidgetsAndTheirProperties) {
  QFile Form(QStringLiteral(NUMWIDGETS_TEST_FORM));
  ASSERT_TRUE(Form.open(QIODevice::ReadOnly));
  auto L = Loader();
  std::unique_ptr<QWidget> Window(L->load(&Form));
  ASSERT_NE(Window, nullptr) << L->errorString().toStdString();

  // The widgets are the library's own: qobject_cast knows them.
  auto* Edit = Window->findChild<NumEdit*>("registerEdit");
  ASSERT_NE(Edit, nullptr);
  EXPECT_EQ(Edit->format(), NumValidator::Hex);
  EXPECT_EQ(Edit->maximum(), 255);
  // A text property the field refuses is not shown, and is no value.
  EXPECT_EQ(Edit->text(), "");
  EXPECT_FALSE(Edit->hasValue());
  auto* Label = Window->findChild<NumLabel*>("voltageLabel");
  ASSERT_NE(Label, nullptr);
  EXPECT_EQ(Label->display(), NumLabel::EEng);
  EXPECT_EQ(Label->value(), 0.0047);

  // And they work: the range holds while typing (a text beyond it is kept
  // and marked, never reported), and the label follows.
  QObject::connect(Edit, &NumEdit::valueChanged, Label, &NumLabel::setValue);
  Window->show();
  QTest::keyClicks(Edit, "ff0");
  EXPECT_EQ(Edit->text(), "ff0");
  EXPECT_EQ(Edit->property("numState").toString(), "outOfRange");
  EXPECT_EQ(Label->value(), 255);
}

} // namespace

namespace {

// The settings a form gives a NumSpinBox, enumerations written bare as
// Designer writes them, and the spin box at work.
void ExpectSpanForm(NumSpinBox* Spin) {
  ASSERT_NE(Spin, nullptr);
  EXPECT_EQ(Spin->format(), NumValidator::FixPoint);
  EXPECT_EQ(Spin->decimals(), 3);
  EXPECT_EQ(Spin->maximum(), 50);
  EXPECT_EQ(Spin->decimalSeparator(), NumValidator::Dot);
  EXPECT_EQ(Spin->stepType(), NumSpinBox::OneTwoFive);
  EXPECT_EQ(Spin->singleStep(), 0.01);
  EXPECT_EQ(Spin->correctionMode(), NumSpinBox::CorrectToNearestValue);
  EXPECT_TRUE(Spin->wrapping());
  EXPECT_FALSE(Spin->keyboardTracking());
  EXPECT_EQ(Spin->value(), 2);
  EXPECT_EQ(Spin->text(), "span 2.000 V/div");
  Spin->stepUp();
  EXPECT_EQ(Spin->text(), "span 5.000 V/div");
  Spin->setValue(0);
  EXPECT_EQ(Spin->text(), "Auto");
}

// Typed as an engineer types: "4k7" and "4.7 kΩ" into a resistance that
// steps by decades, "12°30'15\"" into a bearing.
void ExpectEngineersSpins(QWidget& Window) {
  auto* Resistor = Window.findChild<NumSpinBox*>("resistorSpin");
  auto* Bearing = Window.findChild<NumSpinBox*>("bearingSpin");
  ASSERT_NE(Resistor, nullptr);
  ASSERT_NE(Bearing, nullptr);
  EXPECT_EQ(Resistor->format(), NumValidator::Engineering);
  EXPECT_EQ(Resistor->stepType(), NumSpinBox::Decade);
  EXPECT_EQ(Resistor->text(), QString::fromUtf8("1 k\u03a9"));
  const auto Type = [](NumSpinBox* Spin, const QString& Keys) {
    Spin->selectAll();
    // Characters beyond Latin-1 (Ω, ′) as a keyboard layout sends them.
    for (const QChar C : Keys) {
      if (C.unicode() < 0x100) {
        QTest::keyClick(Spin, C.toLatin1());
      } else {
        QTest::sendKeyEvent(QTest::Press, Spin, Qt::Key_unknown, QString(C), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, Spin, Qt::Key_unknown, QString(C), Qt::NoModifier);
      }
    }
    QTest::keyClick(Spin, Qt::Key_Return);
  };
  Type(Resistor, "4k7");
  EXPECT_EQ(Resistor->value(), 4700);
  EXPECT_EQ(Resistor->text(), QString::fromUtf8("4.7 k\u03a9"));
  Type(Resistor, QString::fromUtf8("2.2 M\u03a9"));
  EXPECT_EQ(Resistor->value(), 2.2e6);
  Type(Resistor, QString::fromUtf8("4.7 k\u03a9"));
  EXPECT_EQ(Resistor->value(), 4700);
  Resistor->stepBy(1);
  EXPECT_EQ(Resistor->value(), 47000);
  EXPECT_EQ(Resistor->text(), QString::fromUtf8("47 k\u03a9"));
  Resistor->stepBy(-2);
  EXPECT_EQ(Resistor->value(), 470);
  EXPECT_EQ(Bearing->angleForm(), NumValidator::DegMinSec);
  Type(Bearing, QString::fromUtf8("12\u00b030'15\""));
  EXPECT_DOUBLE_EQ(Bearing->value(), 12 + 30 / 60.0 + 15 / 3600.0);
  EXPECT_EQ(Bearing->text(), QString::fromUtf8("12\u00b030\u203215\u2033"));
}

TEST(DesignerPlugin, LoadsANumSpinBoxWithItsSettings) {
  QFile Form(QStringLiteral(NUMWIDGETS_SPIN_FORM));
  ASSERT_TRUE(Form.open(QIODevice::ReadOnly));
  auto L = Loader();
  std::unique_ptr<QWidget> Window(L->load(&Form));
  ASSERT_NE(Window, nullptr) << L->errorString().toStdString();
  ExpectSpanForm(Window->findChild<NumSpinBox*>("spanSpin"));
  ExpectEngineersSpins(*Window);
}

TEST(DesignerPlugin, CompilesANumSpinBoxFormWithUic) {
  QWidget Window;
  Ui::SpanForm Form;
  Form.setupUi(&Window);
  ExpectSpanForm(Form.spanSpin);
  ExpectEngineersSpins(Window);
}

} // namespace
