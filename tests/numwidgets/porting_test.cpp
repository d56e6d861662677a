// A program written for QDoubleSpinBox ports to NumSpinBox by swapping the
// class: the same calls compile against both, and behave alike once the
// defaults that differ are set.
#include "numwidgets/numedit.h"
#include "numwidgets/numspinbox.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using numwidgets::NumEdit;
using numwidgets::NumSpinBox;
using numwidgets::NumValidator;

// The snippet as a QDoubleSpinBox program writes it; SpinBox is either
// class.
template <class SpinBox> struct Panel {
  SpinBox Spin;
  std::vector<double> Values;
  std::vector<QString> Texts;

  Panel() {
    Spin.setRange(-5, 50);
    Spin.setDecimals(2);
    Spin.setSingleStep(0.5);
    Spin.setPrefix("U = ");
    Spin.setSuffix(" V");
    Spin.setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    Spin.setStepType(QAbstractSpinBox::DefaultStepType);
    Spin.setKeyboardTracking(false);
    Spin.setWrapping(false);
    Spin.setSpecialValueText(QString());
    Spin.setGroupSeparatorShown(true);
    Spin.setAccelerated(true);
    QObject::connect(&Spin, &SpinBox::valueChanged, &Spin, [this](double V) { Values.push_back(V); });
    QObject::connect(&Spin, &SpinBox::textChanged, &Spin, [this](const QString& T) { Texts.push_back(T); });
    QObject::connect(&Spin, &QAbstractSpinBox::editingFinished, &Spin, [] {});
    Spin.setValue(12.5);
  }
};

template <class SpinBox> void Drive(Panel<SpinBox>& P) {
  P.Spin.stepBy(2);
  P.Spin.selectAll();
  P.Spin.setStepType(QAbstractSpinBox::AdaptiveDecimalStepType);
  P.Spin.stepBy(1);
}

TEST(Porting, AQDoubleSpinBoxProgramCompilesAndRunsAgainstNumSpinBox) {
  Panel<QDoubleSpinBox> Theirs;
  Panel<NumSpinBox> Ours;
  Ours.Spin.setFormat(NumValidator::FixPoint); // QDoubleSpinBox's only form
  Ours.Spin.setDecimalSeparator(NumValidator::Dot);
  Theirs.Spin.setLocale(QLocale::c());
  Ours.Spin.setLocale(QLocale::c());
  Ours.Values.clear();
  Theirs.Values.clear();
  Ours.Spin.setValue(12.5);
  EXPECT_EQ(Ours.Spin.text(), Theirs.Spin.text());
  EXPECT_EQ(Ours.Spin.cleanText(), Theirs.Spin.cleanText());
  EXPECT_EQ(Ours.Spin.value(), Theirs.Spin.value());
  Drive(Theirs);
  Drive(Ours);
  EXPECT_EQ(Ours.Values, Theirs.Values);
  EXPECT_EQ(Ours.Spin.text(), Theirs.Spin.text());
  EXPECT_EQ(Ours.Spin.correctionMode(), QAbstractSpinBox::CorrectToNearestValue);
  EXPECT_TRUE(Ours.Spin.isGroupSeparatorShown());
  EXPECT_EQ(Ours.Spin.stepType(), NumSpinBox::Adaptive);
}

// FixPoint takes 0 decimals, as QDoubleSpinBox does.
TEST(Porting, FixPointTakesNoDecimals) {
  NumSpinBox Spin;
  NumEdit Edit;
  Spin.setFormat(NumValidator::FixPoint);
  Edit.setFormat(NumValidator::FixPoint);
  Spin.setDecimals(0);
  Edit.setDecimals(0);
  Spin.setValue(12.5);
  Edit.setValue(13.5);
  EXPECT_EQ(Spin.decimals(), 0);
  EXPECT_EQ(Spin.text(), "13"); // QLocale's rounding, ties away from zero
  EXPECT_EQ(Edit.text(), "14");
}

// NumEdit takes the same correction modes, and a value never set lies in
// its range, as a spin box's does.
TEST(Porting, NumEditSharesTheSpinBoxesSettings) {
  NumEdit Edit;
  Edit.setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  EXPECT_EQ(Edit.correctionMode(), NumEdit::CorrectToNearestValue);
  Edit.setGroupSeparatorShown(true);
  EXPECT_TRUE(Edit.groupSeparators());
  Edit.setRange(100, 200);
  EXPECT_EQ(Edit.value(), 100);
  EXPECT_FALSE(Edit.hasValue());
  NumSpinBox Spin;
  Spin.setRange(100, 200);
  EXPECT_EQ(Spin.value(), 100);
}

} // namespace
