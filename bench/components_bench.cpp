// The components at work: one keystroke through the input field TNumIO
// against a QLineEdit with a QDoubleValidator, and one value write to the
// display label TNumLab (which draws the whole label inside the write)
// against QLCDNumber::display and QLabel::setText, each followed by a forced
// repaint (ours: by the flush that the write posts). Every side is a shown widget of the same size on a shown
// parent, on the platform that QT_QPA_PLATFORM names (bench.sh: offscreen). main() makes the application
// object.
#include "widgets.h"

#include "numio/numio.h"
#include "numlab/numlab.h"
#include "toolkit/forms.h"

#include <QCoreApplication>
#include <QDoubleValidator>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QWidget>

#include <array>
#include <memory>
#include <string>

namespace bench {
namespace {

// The size of every label-like widget, and of every edit.
constexpr int LabelWidth = 231;
constexpr int LabelHeight = 22;
constexpr int EditWidth = 121;
constexpr int EditHeight = 24;

// An input field on a shown form: itFloat in [-1e6, 1e6], no beep, an
// OnChange handler that counts.
struct TOurField {
  std::unique_ptr<toolkit::TForm> Form;
  numio::TNumIO* Field = nullptr;
  QLineEdit* Line = nullptr;
  int Changes = 0;

  TOurField() {
    Form = std::make_unique<toolkit::TForm>(nullptr);
    Form->SetBounds(0, 0, 300, 100);
    Field = new numio::TNumIO(Form.get());
    Field->SetParent(Form.get());
    Field->SetBounds(8, 8, EditWidth, EditHeight);
    Field->SetDecPlaceSep(compbase::dsDot);
    Field->SetInputFormat(numio::itFloat);
    Field->SetRangeLow(-1e6);
    Field->SetRangeHigh(1e6);
    Field->SetTextUnchecked(StartText.toStdString());
    Field->SetOnChange([this](toolkit::TObject*) { ++Changes; });
    Form->Show();
    Check(QTest::qWaitForWindowExposed(Form->Handle()), "the field's form is shown");
    Field->SetFocus();
    Line = static_cast<QLineEdit*>(Field->Handle());
    Line->setCursorPosition(static_cast<int>(StartText.size()));
  }
};

// The peer: a QLineEdit with a QDoubleValidator of the same range, on a
// shown parent, counting its textChanged signals.
struct TPeerField {
  QWidget Parent;
  QLineEdit* Line;
  QDoubleValidator Validator{-1e6, 1e6, 8};
  int Changes = 0;

  TPeerField() : Line(new QLineEdit(&Parent)) {
    Parent.resize(300, 100);
    Validator.setNotation(QDoubleValidator::StandardNotation);
    Validator.setLocale(QLocale::c());
    Line->setGeometry(8, 8, EditWidth, EditHeight);
    Line->setValidator(&Validator);
    Line->setText(StartText);
    QObject::connect(Line, &QLineEdit::textChanged, [this] { ++Changes; });
    Parent.show();
    Check(QTest::qWaitForWindowExposed(&Parent), "the peer field's window is shown");
    Line->setFocus();
    Line->setCursorPosition(static_cast<int>(StartText.size()));
  }
};

template <class TField> void Keystrokes(benchmark::State& State) {
  TField F;
  for (auto _ : State) TypeDigitAndBackspace(F.Line);
  // Two keystrokes per iteration.
  State.SetItemsProcessed(2 * State.iterations());
}

constexpr int Decimals = 6;

// The label as the demonstration window has it ("Result:" and the value in
// a silver box, 6 decimals, 14-pixel font).
struct TOurLabel {
  std::unique_ptr<toolkit::TForm> Form;
  numlab::TNumLab* Label = nullptr;

  TOurLabel() {
    Form = std::make_unique<toolkit::TForm>(nullptr);
    Form->SetBounds(0, 0, 300, 100);
    Label = new numlab::TNumLab(Form.get());
    Label->SetParent(Form.get());
    Label->SetBounds(8, 8, LabelWidth, LabelHeight);
    Label->Font().SetHeight(-14);
    Label->SetColorLabBakG(toolkit::clSilver);
    Label->SetLabelWidth(118);
    Label->SetLeftSpace(102);
    Label->SetLeftText("Result:");
    Label->SetPrecision(Decimals);
    Form->Show();
    Check(QTest::qWaitForWindowExposed(Form->Handle()), "the label's form is shown");
  }
};

struct TPeerParent {
  QWidget Parent;
  TPeerParent() { Parent.resize(300, 100); }
  // Shows the parent and waits until the window system has it on screen:
  // before that, repaint() draws nothing.
  void Show() {
    Parent.show();
    Check(QTest::qWaitForWindowExposed(&Parent), "the peer's window is shown");
  }
};

} // namespace

void RegisterComponentBenchmarks() {
  {
    // Each side accepts the digit and the Backspace: two changes, and the
    // text is back where it started.
    TOurField Ours;
    TypeDigitAndBackspace(Ours.Line);
    Check(Ours.Changes == 2 && Ours.Field->Text() == "12.5", "TNumIO takes '7' and Backspace");
    TPeerField Peer;
    TypeDigitAndBackspace(Peer.Line);
    Check(Peer.Changes == 2 && Peer.Line->text() == StartText, "QLineEdit takes '7' and Backspace");
  }
  {
    TOurLabel Ours;
    Ours.Label->SetValue(LabelValues[0]);
    toolkit::TBitmap B;
    B.Canvas().SetFont(Ours.Label->Font());
    Check(Ours.Label->DisplayText(B.Canvas()) == "12.340000", "TNumLab shows 12.340000");
  }

  Register("Keystroke TNumIO", Ours, [](benchmark::State& S) { Keystrokes<TOurField>(S); });
  Register("Keystroke TNumIO", "QLineEdit+QDoubleValidator",
           [](benchmark::State& S) { Keystrokes<TPeerField>(S); });

  Register("Value write TNumLab", Ours, [](benchmark::State& S) {
    // The write paints the label's value box into its form's window image;
    // the flush that it posts then shows that on the screen, as the peers'
    // repaint paints and shows their drawing.
    TOurLabel L;
    int Paints = 0;
    L.Label->SetOnBeforeDisplay([&Paints](toolkit::TObject*, std::string&) { ++Paints; });
    for (double V : LabelValues) {
      L.Label->SetValue(V);
      QCoreApplication::sendPostedEvents();
    }
    L.Label->SetOnBeforeDisplay({});
    Check(Paints == static_cast<int>(LabelValues.size()), "TNumLab paints on every write");
    size_t I = 0;
    for (auto _ : S) {
      L.Label->SetValue(NthValue(I++));
      QCoreApplication::sendPostedEvents();
    }
    S.SetItemsProcessed(S.iterations());
  });
  Register("Value write TNumLab", "QLCDNumber+repaint", [](benchmark::State& S) {
    TPeerParent P;
    auto* Lcd = new QLCDNumber(10, &P.Parent);
    Lcd->setGeometry(8, 8, LabelWidth, LabelHeight);
    P.Show();
    CheckPaints(
        Lcd, [Lcd](double V) { Lcd->display(V); }, "QLCDNumber");
    size_t I = 0;
    for (auto _ : S) {
      Lcd->display(NthValue(I++));
      Lcd->repaint();
    }
    S.SetItemsProcessed(S.iterations());
  });
  Register("Value write TNumLab", "QLabel+repaint", [](benchmark::State& S) {
    TPeerParent P;
    auto* Label = new QLabel(&P.Parent);
    Label->setGeometry(8, 8, LabelWidth, LabelHeight);
    Label->setAlignment(Qt::AlignCenter);
    P.Show();
    CheckPaints(
        Label, [Label](double V) { Label->setText(QString::number(V, 'f', Decimals)); }, "QLabel");
    size_t I = 0;
    for (auto _ : S) {
      Label->setText(QString::number(NthValue(I++), 'f', Decimals));
      Label->repaint();
    }
    S.SetItemsProcessed(S.iterations());
  });
}

} // namespace bench
