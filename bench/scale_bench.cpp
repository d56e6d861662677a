// Many live labels: N TNumLab on one window against N QLabel, for N = 50,
// 500 and 2000. One round gives every label a new value and then paints
// the window once, as an instrument panel or a monitoring window does at
// its refresh rate. The time per round, and its growth with N, is what a
// panel's refresh rate is made of. Each side also reports the heap that one
// label holds (bytes allocated with the window and its labels, after a
// first round, divided by N), as the counter heap_per_label.
#include "widgets.h"

#include "numlab/numlab.h"
#include "toolkit/forms.h"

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
  return QRect(4 + (I % Columns) * (CellWidth + 4), 4 + (I / Columns) * (CellHeight + 4), CellWidth, CellHeight);
}

QSize PanelSize(int N) {
  const int Rows = (N + Columns - 1) / Columns;
  return QSize(4 + Columns * (CellWidth + 4), 4 + Rows * (CellHeight + 4));
}

struct TOurPanel {
  std::unique_ptr<toolkit::TForm> Form = std::make_unique<toolkit::TForm>(nullptr);
  std::vector<numlab::TNumLab*> Labels;
  explicit TOurPanel(int N) {
    const QSize Size = PanelSize(N);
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
  void Round(size_t First) {
    for (size_t I = 0; I < Labels.size(); ++I) Labels[I]->SetValue(NthValue(First + I));
    Form->Handle()->repaint();
  }
};

struct TPeerPanel {
  QWidget Window;
  std::vector<QLabel*> Labels;
  explicit TPeerPanel(int N) {
    Window.resize(PanelSize(N));
    for (int I = 0; I < N; ++I) {
      auto* L = new QLabel(&Window);
      L->setGeometry(Cell(I));
      L->setAlignment(Qt::AlignCenter);
      L->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
      Labels.push_back(L);
    }
    Window.show();
    Check(QTest::qWaitForWindowExposed(&Window), "the panel of QLabels is shown");
  }
  void Round(size_t First) {
    for (size_t I = 0; I < Labels.size(); ++I) Labels[I]->setText(QString::number(NthValue(First + I), 'f', 3));
    Window.repaint();
  }
};

template <class TPanel> void Rounds(benchmark::State& S, int N) {
  const size_t Before = HeapInUse();
  TPanel Panel(N);
  Panel.Round(0);
  const size_t After = HeapInUse();
  size_t First = static_cast<size_t>(N);
  for (auto _ : S) {
    Panel.Round(First);
    First += static_cast<size_t>(N);
  }
  S.counters["heap_per_label"] = After > Before ? static_cast<double>(After - Before) / N : 0;
  S.SetItemsProcessed(S.iterations() * N);
}

} // namespace

void RegisterScaleBenchmarks() {
  for (const int N : {50, 500, 2000}) {
    const std::string Case = "Round of " + std::to_string(N) + " labels";
    Register(Case, Ours, [N](benchmark::State& S) { Rounds<TOurPanel>(S, N); });
    Register(Case, "QLabel", [N](benchmark::State& S) { Rounds<TPeerPanel>(S, N); });
  }
}

} // namespace bench
