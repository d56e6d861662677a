// The Qt face at work: one keystroke through NumEdit against a QLineEdit with
// a QDoubleValidator, one through NumSpinBox against a QDoubleSpinBox, and
// one value write to NumLabel against QLabel::setText
// and QLCDNumber::display, each followed by a forced repaint. Every side is a
// shown widget of the same size on a shown parent, as in
// components_bench.cpp.
#include "widgets.h"

#include "numwidgets/numedit.h"
#include "numwidgets/numlabel.h"
#include "numwidgets/numspinbox.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QWidget>

#include <array>

namespace bench {
namespace {

constexpr int LabelWidth = 140;
constexpr int LabelHeight = 24;
constexpr int EditWidth = 121;
constexpr int EditHeight = 24;
constexpr int Decimals = 6;

// A shown parent of the widget under test.
struct TParent {
  QWidget Window;
  TParent() { Window.resize(300, 100); }
  void Show() {
    Window.show();
    Check(QTest::qWaitForWindowExposed(&Window), "the window is shown");
  }
};

// Both fields: Float-like texts in [-1e6, 1e6], a handler that counts.
template <class TLine> struct TField {
  TParent P;
  TLine* Line = new TLine(&P.Window);
  int Changes = 0;

  template <class Setup> explicit TField(Setup S) {
    Line->setGeometry(8, 8, EditWidth, EditHeight);
    S(*Line);
    Line->setText(StartText);
    QObject::connect(Line, &QLineEdit::textChanged, [this] { ++Changes; });
    P.Show();
    Line->setFocus();
    Line->setCursorPosition(static_cast<int>(StartText.size()));
  }
};

void SetUpOurs(numwidgets::NumEdit& E) {
  E.setFormat(numwidgets::NumValidator::Float);
  E.setDecimalSeparator(numwidgets::NumValidator::Dot);
  E.setRange(-1e6, 1e6);
}

// The peer's validator belongs to its line edit, as NumEdit's does.
void SetUpPeer(QLineEdit& E) {
  auto* Validator = new QDoubleValidator(-1e6, 1e6, 8, &E);
  Validator->setNotation(QDoubleValidator::StandardNotation);
  Validator->setLocale(QLocale::c());
  E.setValidator(Validator);
}

// Both spin boxes: fixed point with two decimals in [-1e6, 1e6], showing
// 12.50 with the caret after the 12; a digit typed there makes 127.50, a
// value of the range, which Backspace takes back. The event loop then paints
// what changed, as it does between a user's keys.
template <class TSpin> struct TSpinField {
  TParent P;
  TSpin* Spin = new TSpin(&P.Window);
  int Changes = 0;

  template <class Setup> explicit TSpinField(Setup S) {
    Spin->setGeometry(8, 8, EditWidth, EditHeight);
    S(*Spin);
    Spin->setValue(12.5);
    QObject::connect(Spin, &TSpin::valueChanged, [this] { ++Changes; });
    P.Show();
    Spin->setFocus();
    QTest::keyClick(Spin, Qt::Key_Home);
    QTest::keyClick(Spin, Qt::Key_Right);
    QTest::keyClick(Spin, Qt::Key_Right);
    QCoreApplication::processEvents();
  }

  void TypeDigitAndBackspace() {
    QTest::keyClick(Spin, Qt::Key_7);
    QTest::keyClick(Spin, Qt::Key_Backspace);
    QCoreApplication::processEvents();
  }
};

void SetUpOurSpin(numwidgets::NumSpinBox& S) {
  S.setFormat(numwidgets::NumValidator::FixPoint);
  S.setDecimalSeparator(numwidgets::NumValidator::Dot);
  S.setDecimals(2);
  S.setRange(-1e6, 1e6);
}

void SetUpPeerSpin(QDoubleSpinBox& S) {
  S.setLocale(QLocale::c());
  S.setDecimals(2);
  S.setRange(-1e6, 1e6);
}

template <class TWidget, class Write> void ValueWrites(benchmark::State& S, TWidget* W, TParent& P, Write Fn,
                                                       const std::string& What) {
  W->setGeometry(8, 8, LabelWidth, LabelHeight);
  P.Show();
  CheckPaints(W, Fn, What);
  size_t I = 0;
  for (auto _ : S) {
    Fn(NthValue(I++));
    W->repaint();
  }
  S.SetItemsProcessed(S.iterations());
}

} // namespace

void RegisterQtFaceBenchmarks() {
  {
    TField<numwidgets::NumEdit> Ours(SetUpOurs);
    TypeDigitAndBackspace(Ours.Line);
    Check(Ours.Changes == 2 && Ours.Line->text() == StartText, "NumEdit takes '7' and Backspace");
    TField<QLineEdit> Peer(SetUpPeer);
    TypeDigitAndBackspace(Peer.Line);
    Check(Peer.Changes == 2 && Peer.Line->text() == StartText, "QLineEdit takes '7' and Backspace");
    Check(Peer.Line->validator() != nullptr, "QLineEdit checks with its validator");
    numwidgets::NumLabel Label;
    Label.setDecimalMark(numwidgets::NumLabel::DotMark); // as QString::number writes
    Label.setPrecision(Decimals);
    Label.setValue(12.34);
    Label.resize(LabelWidth, LabelHeight);
    Check(Label.text() == "12.340000", "NumLabel shows 12.340000");
    TSpinField<numwidgets::NumSpinBox> OurSpin(SetUpOurSpin);
    OurSpin.TypeDigitAndBackspace();
    Check(OurSpin.Changes == 2 && OurSpin.Spin->text() == "12.50" && OurSpin.Spin->value() == 12.5,
          "NumSpinBox takes '7' and Backspace");
    TSpinField<QDoubleSpinBox> PeerSpin(SetUpPeerSpin);
    PeerSpin.TypeDigitAndBackspace();
    Check(PeerSpin.Changes == 2 && PeerSpin.Spin->text() == "12.50" && PeerSpin.Spin->value() == 12.5,
          "QDoubleSpinBox takes '7' and Backspace");
  }

  Register("Keystroke NumEdit", Ours, [](benchmark::State& S) {
    TField<numwidgets::NumEdit> F(SetUpOurs);
    for (auto _ : S) TypeDigitAndBackspace(F.Line);
    S.SetItemsProcessed(2 * S.iterations());
  });
  Register("Keystroke NumEdit", "QLineEdit+QDoubleValidator", [](benchmark::State& S) {
    TField<QLineEdit> F(SetUpPeer);
    for (auto _ : S) TypeDigitAndBackspace(F.Line);
    S.SetItemsProcessed(2 * S.iterations());
  });

  Register("Keystroke NumSpinBox", Ours, [](benchmark::State& S) {
    TSpinField<numwidgets::NumSpinBox> F(SetUpOurSpin);
    for (auto _ : S) F.TypeDigitAndBackspace();
    S.SetItemsProcessed(2 * S.iterations());
  });
  Register("Keystroke NumSpinBox", "QDoubleSpinBox", [](benchmark::State& S) {
    TSpinField<QDoubleSpinBox> F(SetUpPeerSpin);
    for (auto _ : S) F.TypeDigitAndBackspace();
    S.SetItemsProcessed(2 * S.iterations());
  });

  Register("Value write NumLabel", Ours, [](benchmark::State& S) {
    TParent P;
    auto* Label = new numwidgets::NumLabel(&P.Window);
    Label->setDecimalMark(numwidgets::NumLabel::DotMark);
    Label->setPrecision(Decimals);
    ValueWrites(S, Label, P, [Label](double V) { Label->setValue(V); }, "NumLabel");
  });
  Register("Value write NumLabel", "QLabel+repaint", [](benchmark::State& S) {
    TParent P;
    auto* Label = new QLabel(&P.Window);
    Label->setAlignment(Qt::AlignCenter);
    Label->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    ValueWrites(
        S, Label, P, [Label](double V) { Label->setText(QString::number(V, 'f', Decimals)); }, "QLabel");
  });
  Register("Value write NumLabel", "QLCDNumber+repaint", [](benchmark::State& S) {
    TParent P;
    auto* Lcd = new QLCDNumber(10, &P.Window);
    ValueWrites(S, Lcd, P, [Lcd](double V) { Lcd->display(V); }, "QLCDNumber");
  });
}

} // namespace bench
