// A C++17 program that uses only the Qt face: the package asks no more of it
// than C++17 and Qt.
#include <numwidgets/numedit.h>
#include <numwidgets/numlabel.h>
#include <numwidgets/numspinbox.h>

#include <QApplication>

#include <cstdio>

static_assert(__cplusplus == 201703L, "the Qt face's consumer is compiled as C++17");

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  numwidgets::NumEdit Edit;
  numwidgets::NumLabel Label;
  QObject::connect(&Edit, &numwidgets::NumEdit::valueChanged, &Label, &numwidgets::NumLabel::setValue);
  Edit.setValue(4.5);
  if (Label.value() != 4.5) {
    std::puts("failed: a NumEdit's value reaches a NumLabel");
    return 1;
  }
  numwidgets::NumSpinBox Spin;
  Spin.setStepType(numwidgets::NumSpinBox::OneTwoFive);
  QObject::connect(&Spin, &numwidgets::NumSpinBox::valueChanged, &Label, &numwidgets::NumLabel::setValue);
  Spin.setValue(2);
  Spin.stepUp();
  if (Label.value() != 5) {
    std::puts("failed: a NumSpinBox's value reaches a NumLabel");
    return 1;
  }
  std::puts("ok");
  return 0;
}
