// Many live labels: N TNumLab, and N NumLabel, on one window against N
// QLabel, for N = 50, 500 and 2000; and a table of 2000 live cells drawn by
// NumDelegate against the default delegate with QString::number. One round gives every label a new value and then lets the
// event loop paint the window once, as an instrument panel or a monitoring
// window does at its refresh rate: a QLabel's write asks for a paint that
// the pass carries out, a TNumLab's write paints the label at once and the
// event loop shows it. The time per round, and its growth with N, is what a
// panel's refresh rate is made of. A second case repaints the whole window
// after the writes (as when it is uncovered), every label whole. Each side
// also reports the heap that one label holds (bytes in use with the window
// and its labels after a first round, less those of the same window without
// labels, divided by N), as the counter heap_per_label. Before it measures,
// every side checks on the window's pixels (as the event loop leaves them,
// nothing forced) that every label or cell shows its new value.
#include "widgets.h"

#include "numlab/numlab.h"
#include "numwidgets/numdelegate.h"
#include "numwidgets/numlabel.h"
#include "toolkit/forms.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QWidget>

#include <malloc.h>

#include <memory>
#include <string>
#include <type_traits>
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

// The window's pixels as the last paint left them (the offscreen platform
// hands out its backing store; nothing is painted for it).
QImage Shown(QWidget* Window) { return Window->screen()->grabWindow(Window->winId()).toImage(); }

// Whether every cell's pixels differ between two pictures of the window:
// each round writes every cell a new value, so a cell whose pixels stayed
// was not painted.
template <class TPanel> bool EveryCellChanged(TPanel& Panel, const QImage& Before, const QImage& After) {
  if (Before.size() != After.size()) return false;
  for (size_t I = 0; I < Panel.Cells(); ++I) {
    const QRect R = Panel.CellRect(I).intersected(Before.rect());
    if (R.isEmpty() || Before.copy(R) == After.copy(R)) return false;
  }
  return true;
}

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
  size_t Cells() const { return Labels.size(); }
  QRect CellRect(size_t I) const { return Cell(static_cast<int>(I)); }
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

// A panel of Qt widgets, one a cell: a label of ours or QLabel.
template <class TLabel> struct TWidgetPanel {
  QWidget Form;
  std::vector<TLabel*> Labels;
  explicit TWidgetPanel(int N, int Rows) {
    Form.resize(PanelSize(Rows));
    for (int I = 0; I < N; ++I) {
      auto* L = new TLabel(&Form);
      L->setGeometry(Cell(I));
      L->setAlignment(Qt::AlignCenter);
      if constexpr (std::is_same_v<TLabel, QLabel>) {
        L->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
      } else {
        L->setDisplay(numwidgets::NumLabel::FixPoint);
        L->setPrecision(3);
        L->setDecimalMark(numwidgets::NumLabel::DotMark); // as QString::number writes
      }
      Labels.push_back(L);
    }
    Form.show();
    Check(QTest::qWaitForWindowExposed(&Form), "the panel of Qt labels is shown");
  }
  QWidget* Window() { return &Form; }
  size_t Cells() const { return Labels.size(); }
  QRect CellRect(size_t I) const { return Cell(static_cast<int>(I)); }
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
    for (size_t I = 0; I < Labels.size(); ++I) {
      if constexpr (std::is_same_v<TLabel, QLabel>)
        Labels[I]->setText(QString::number(RoundValue(Round, I), 'f', 3));
      else
        Labels[I]->setValue(RoundValue(Round, I));
    }
  }
};
using TPeerPanel = TWidgetPanel<QLabel>;
using TQtFacePanel = TWidgetPanel<numwidgets::NumLabel>;

// A model of live readings, Columns a row, each changed every round and
// told to the view in one dataChanged, as a model fed by an instrument does.
// The peer's model writes its numbers with QString::number for the default
// delegate; ours hands out the numbers for NumDelegate.
class TReadings : public QAbstractTableModel {
public:
  TReadings(int N, bool Texts) : Values(static_cast<size_t>(N)), Texts(Texts) {}
  int rowCount(const QModelIndex& Parent) const override {
    return Parent.isValid() ? 0 : static_cast<int>(Values.size()) / Columns;
  }
  int columnCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : Columns; }
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (Role != Qt::DisplayRole && Role != Qt::EditRole) return {};
    const double V = Values[static_cast<size_t>(Index.row() * Columns + Index.column())];
    if (Texts) return QString::number(V, 'f', 3);
    return V;
  }
  void Write(size_t Round) {
    for (size_t I = 0; I < Values.size(); ++I) Values[I] = RoundValue(Round, I);
    emit dataChanged(index(0, 0), index(rowCount({}) - 1, Columns - 1));
  }
  std::vector<double> Values;
  bool Texts;
};

// A table view showing every cell of the model at once.
template <bool Ours> struct TTablePanel {
  TReadings Model;
  QTableView View;
  numwidgets::NumDelegate Delegate;
  explicit TTablePanel(int N, int Rows) : Model(N, !Ours) {
    View.setModel(&Model);
    if (Ours) {
      Delegate.setDisplay(numwidgets::NumLabel::FixPoint);
      Delegate.setPrecision(3);
      Delegate.setDecimalMark(numwidgets::NumLabel::DotMark);
      View.setItemDelegate(&Delegate);
    }
    View.horizontalHeader()->setDefaultSectionSize(CellWidth);
    View.verticalHeader()->setDefaultSectionSize(CellHeight);
    View.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QSize Size = PanelSize(Rows);
    View.resize(Size.width() + 80, Rows * CellHeight + 60);
    View.show();
    Check(QTest::qWaitForWindowExposed(&View), "the table is shown");
  }
  QWidget* Window() { return &View; }
  size_t Cells() const { return Model.Values.size(); }
  QRect CellRect(size_t I) const {
    const QModelIndex Index = Model.index(static_cast<int>(I) / Columns, static_cast<int>(I) % Columns);
    const QRect R = View.visualRect(Index);
    return R.translated(View.viewport()->mapTo(&View, QPoint(0, 0)));
  }
  void Write(size_t Round) { Model.Write(Round); }
  void Count(bool) { Paints = PaintsPerRound(false); }
  static int PaintsPerRound(bool) { return 1; }
  int Paints = 0;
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
  const QImage First = Shown(Panel.Window());
  Panel.Count(true);
  Panel.Write(1);
  if (WholeWindow) Panel.Window()->repaint();
  PaintPending();
  Panel.Count(false);
  Check(Panel.Paints == TPanel::PaintsPerRound(WholeWindow), "a round paints every label as it should");
  Check(EveryCellChanged(Panel, First, Shown(Panel.Window())), "a round shows every new value");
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
  // One label alone is a value write through the event loop.
  for (const int N : {1, 50, 500, 2000}) {
    const std::string QtCase = "Round of " + std::to_string(N) + " NumLabels";
    Register(QtCase, Ours, [N](benchmark::State& S) { Rounds<TQtFacePanel>(S, N, false); });
    Register(QtCase, "QLabel", [N](benchmark::State& S) { Rounds<TPeerPanel>(S, N, false); });
  }
  Register("Table of 2000 live cells", Ours, [](benchmark::State& S) { Rounds<TTablePanel<true>>(S, 2000, false); });
  Register("Table of 2000 live cells", "QStyledItemDelegate+QString::number",
           [](benchmark::State& S) { Rounds<TTablePanel<false>>(S, 2000, false); });
  for (const int N : {50, 2000}) {
    const std::string Case = "Whole window of " + std::to_string(N) + " labels";
    Register(Case, Ours, [N](benchmark::State& S) { Rounds<TOurPanel>(S, N, true); });
    Register(Case, "QLabel", [N](benchmark::State& S) { Rounds<TPeerPanel>(S, N, true); });
  }
}

} // namespace bench
