// Many live labels: N TNumLab on one window against N QLabel, for N = 50,
// 500 and 2000. One round gives every label a new value and then lets the
// event loop paint the window once, as an instrument panel or a monitoring
// window does at its refresh rate: a QLabel's write asks for a paint that
// the pass carries out, a TNumLab's write paints the label at once and the
// event loop shows it. The time per round, and its growth with N, is what a
// panel's refresh rate is made of. A second case repaints the whole window
// after the writes (as when it is uncovered), every label whole. Each side
// also reports the heap that one label holds (bytes in use with the window
// and its labels after a first round, less those of the same window without
// labels, divided by N), as the counter heap_per_label.
#include "widgets.h"

#include "numlab/numlab.h"
#include "toolkit/forms.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

namespace bench {
namespace {

constexpr int CellWidth = 120;
constexpr int CellHeight = 22;
constexpr int Columns = 20;

// The bytes the heap holds now.
size_t HeapInUse() { return mallinfo2().uordblks; }

QRect Cell(int I) {
  return QRect(4 + (I % Columns) * (CellWidth + 4), 4 + (I / Columns) * (CellHeight + 4), CellWidth,
               CellHeight);
}

QSize PanelSize(int Rows) { return QSize(4 + Columns * (CellWidth + 4), 4 + Rows * (CellHeight + 4)); }

// The value of label I in round R: every label's text changes from one
// round to the next (the values of widgets.h in turn, a thousandth further
// each round), so that no side can skip a label whose text stayed.
double RoundValue(size_t R, size_t I) {
  return LabelValues[(R + I) % LabelValues.size()] + static_cast<double>(R % 1000) * 0.001;
}

// Lets the event loop carry out the paint that the writes asked for.
void PaintPending() { QCoreApplication::processEvents(); }

// Counts the paint events of a widget.
class TPassCounter : public QObject {
public:
  bool eventFilter(QObject*, QEvent* E) override {
    if (E->type() == QEvent::Paint) ++Passes;
    return false;
  }
  int Passes = 0;
};

struct TOurPanel {
  std::unique_ptr<toolkit::TForm> Form = std::make_unique<toolkit::TForm>(nullptr);
  std::vector<numlab::TNumLab*> Labels;
  explicit TOurPanel(int N, int Rows) {
    const QSize Size = PanelSize(Rows);
    Form->SetBounds(0, 0, Size.width(), Size.height());
    for (int I = 0; I < N; ++I) {
      auto* L = new numlab::TNumLab(Form.get());
      L->SetParent(Form.get());
      const QRect R = Cell(I);
      L->SetBounds(R.x(), R.y(), R.width(), R.height());
      L->SetLeftSpace(0);
      L->SetLabelWidth(CellWidth);
      L->SetPrecision(3);
      Labels.push_back(L);
    }
    Form->Show();
    Check(QTest::qWaitForWindowExposed(Form->Handle()), "the panel of labels is shown");
  }
  QWidget* Window() { return Form->Handle(); }
  void Write(size_t Round) {
    for (size_t I = 0; I < Labels.size(); ++I) Labels[I]->SetValue(RoundValue(Round, I));
  }
  // Counts the paints of the first label (each forms its text once) while
  // Counting is set.
  void Count(bool Counting) {
    if (!Counting) {
      Labels.front()->SetOnBeforeDisplay({});
      return;
    }
    Paints = 0;
    Labels.front()->SetOnBeforeDisplay([this](toolkit::TObject*, std::string&) { ++Paints; });
  }
  // A label paints inside its write, and again when the whole window is
  // repainted after it.
  static int PaintsPerRound(bool WholeWindow) { return WholeWindow ? 2 : 1; }
  int Paints = 0;
};

struct TPeerPanel {
  QWidget Form;
  std::vector<QLabel*> Labels;
  explicit TPeerPanel(int N, int Rows) {
    Form.resize(PanelSize(Rows));
    for (int I = 0; I < N; ++I) {
      auto* L = new QLabel(&Form);
      L->setGeometry(Cell(I));
      L->setAlignment(Qt::AlignCenter);
      L->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
      Labels.push_back(L);
    }
    Form.show();
    Check(QTest::qWaitForWindowExposed(&Form), "the panel of QLabels is shown");
  }
  QWidget* Window() { return &Form; }
  // Counts the paint events of the first label while Counting is set.
  void Count(bool Counting) {
    if (Counting) {
      Counter.Passes = 0;
      Labels.front()->installEventFilter(&Counter);
    } else {
      Labels.front()->removeEventFilter(&Counter);
    }
    Paints = Counter.Passes;
  }
  static int PaintsPerRound(bool /*WholeWindow*/) { return 1; }
  TPassCounter Counter;
  int Paints = 0;
  void Write(size_t Round) {
    for (size_t I = 0; I < Labels.size(); ++I)
      Labels[I]->setText(QString::number(RoundValue(Round, I), 'f', 3));
  }
};

template <class TPanel> void Rounds(benchmark::State& S, int N, bool WholeWindow) {
  const int Rows = (N + Columns - 1) / Columns;
  size_t Empty = 0;
  {
    const size_t Before = HeapInUse();
    TPanel Bare(0, Rows);
    PaintPending();
    Empty = HeapInUse() - Before;
  }
  const size_t Before = HeapInUse();
  TPanel Panel(N, Rows);
  Panel.Write(0);
  PaintPending();
  const size_t After = HeapInUse();
  // Each round paints the first label: once, and ours also in its write
  // when the whole window is repainted after the writes.
  Panel.Count(true);
  Panel.Write(1);
  if (WholeWindow) Panel.Window()->repaint();
  PaintPending();
  Panel.Count(false);
  Check(Panel.Paints == TPanel::PaintsPerRound(WholeWindow), "a round paints every label as it should");
  size_t Round = 2;
  for (auto _ : S) {
    Panel.Write(Round++);
    if (WholeWindow) Panel.Window()->repaint();
    PaintPending();
  }
  const double Held = static_cast<double>(After - Before) - static_cast<double>(Empty);
  S.counters["heap_per_label"] = Held > 0 ? Held / N : 0;
  S.SetItemsProcessed(S.iterations() * N);
}

} // namespace

void RegisterScaleBenchmarks() {
  for (const int N : {50, 500, 2000}) {
    const std::string Case = "Round of " + std::to_string(N) + " labels";
    Register(Case, Ours, [N](benchmark::State& S) { Rounds<TOurPanel>(S, N, false); });
    Register(Case, "QLabel", [N](benchmark::State& S) { Rounds<TPeerPanel>(S, N, false); });
  }
  for (const int N : {50, 2000}) {
    const std::string Case = "Whole window of " + std::to_string(N) + " labels";
    Register(Case, Ours, [N](benchmark::State& S) { Rounds<TOurPanel>(S, N, true); });
    Register(Case, "QLabel", [N](benchmark::State& S) { Rounds<TPeerPanel>(S, N, true); });
  }
}

} // namespace bench
