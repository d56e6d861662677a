// A shown, focused input field on a form, with its beeps and OnChange calls
// counted, for tests that drive the real edit control with key events.
#pragma once

#include "numio/numio.h"
#include "numtext/scanners.h"
#include "rtl/formatsettings.h"
#include "toolkit/beep.h"
#include "toolkit/forms.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace numio_test {

// The separator modes and the widest range, as the field tests name them.
using compbase::dsBoth;
using compbase::dsComma;
using compbase::dsDot;
using compbase::dsSystem;
using compbase::TDecPSep;

inline constexpr double MaxRange = static_cast<double>(numtext::MaxRealRange);

// Types each character of Text as the keyboard would deliver it (also those
// without a key code of their own, like '$' or '%').
inline void TypeText(QWidget* W, const std::string& Text) {
  for (char C : Text)
    QTest::sendKeyEvent(QTest::Click, W, Qt::Key_unknown, QString(QChar(static_cast<unsigned char>(C))),
                        Qt::NoModifier);
}

// The system decimal separator as '.', set before each test and put back
// after it.
class SeparatorGuard {
public:
  SeparatorGuard() : FSaved(rtl::FormatSettings().DecimalSeparator) {
    rtl::FormatSettings().DecimalSeparator = '.';
  }
  ~SeparatorGuard() { rtl::FormatSettings().DecimalSeparator = FSaved; }
  SeparatorGuard(const SeparatorGuard&) = delete;
  SeparatorGuard& operator=(const SeparatorGuard&) = delete;

private:
  char FSaved;
};

class FieldTest : public testing::Test {
protected:
  void SetUp() override {
    OldSink = toolkit::SetBeepSink([this](uint32_t Type) {
      EXPECT_EQ(Type, toolkit::MB_OK);
      ++Beeps;
    });
    Form = new toolkit::TForm(nullptr);
    Field = new numio::TNumIO(Form);
    Field->SetParent(Form);
    Field->SetOnChange([this](toolkit::TObject* Sender) {
      EXPECT_EQ(Sender, Field);
      Changes.push_back(Field->Text());
      ValuesSeen.push_back(Field->Value());
    });
    Form->Show();
    Field->SetFocus();
  }
  void TearDown() override {
    delete Form;
    toolkit::SetBeepSink(OldSink);
  }

public: // for the actions of test tables too
  QLineEdit* Line() const { return static_cast<QLineEdit*>(Field->Handle()); }

  // Settings for a test: format, separator, range, beep on; then the text
  // as the last accepted one, with the caret at Caret; counts start at 0.
  void Start(numio::TInFormat Format, double Low, double High, const std::string& Text, int Caret,
             compbase::TDecPSep Sep = compbase::dsDot) {
    Field->SetTextUnchecked(""); // so that the settings writes leave LastValidText empty
    Field->SetInputFormat(Format);
    Field->SetDecPlaceSep(Sep);
    Field->SetRangeLow(-std::numeric_limits<double>::max()); // whatever the range was: [-max, old high]
    Field->SetRangeHigh(High);
    Field->SetRangeLow(Low);
    Field->SetBeep(true);
    if (!Text.empty()) Field->SetText(Text); // checked, so it becomes LastValidText
    EXPECT_EQ(Field->LastValidText(), Text);
    Field->SetSelStart(Caret);
    Forget();
  }
  void Forget() {
    Beeps = 0;
    Changes.clear();
    ValuesSeen.clear();
  }
  void Type(const std::string& Text) { TypeText(Line(), Text); }
  void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(Line(), K, M); }
  void Paste(const std::string& Text) {
    QGuiApplication::clipboard()->setText(QString::fromLatin1(Text.c_str()));
    Key(Qt::Key_V, Qt::ControlModifier);
  }
  void Select(int Start, int Length) {
    Field->SetSelStart(Start);
    Field->SetSelLength(Length);
  }

  SeparatorGuard Separator;
  toolkit::TBeepSink OldSink;
  toolkit::TForm* Form = nullptr;
  numio::TNumIO* Field = nullptr;
  int Beeps = 0;
  std::vector<std::string> Changes; // the text at each OnChange
  std::vector<double> ValuesSeen;   // Value at each OnChange
};

} // namespace numio_test
