// NumDelegate in a table: the cells' texts, and editing through NumEdit.
#include "numwidgets/numdelegate.h"
#include "numwidgets/numedit.h"
#include "viewtesting.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using numwidgets::NumDelegate;
using numwidgets::NumLabel;

// The text a cell is drawn with.
struct Probe : NumDelegate {
  QString CellText(const QModelIndex& Index, Qt::LayoutDirection Direction = Qt::LeftToRight) const {
    QStyleOptionViewItem Option;
    Option.direction = Direction;
    initStyleOption(&Option, Index);
    return Option.text;
  }
};

TEST(NumDelegate, CellsShowTheirNumbersInTheDelegatesForm) {
  QStandardItemModel Model(1, 1);
  const QModelIndex Cell = Model.index(0, 0);
  Probe Delegate;
  struct Row {
    NumLabel::Display Display;
    int Precision;
    const char* Unit;
    QVariant Data;
    const char* Text;
  } const Rows[] = {
      {NumLabel::EEng, 3, "V", 0.0047, "4.70 mV"},
      {NumLabel::FixPoint, 2, "", 3.14159, "3.14"},
      {NumLabel::Hex, 4, "", 300, "012C"},
      {NumLabel::DegMinSec, 0, "", 12.5125, "12\u00B0 30'  45\""},
      {NumLabel::FixPoint, 2, "", QString("n/a"), "n/a"}, // not a number: as the default delegate
  };
  for (const Row& R : Rows) {
    Delegate.setDisplay(R.Display);
    Delegate.setPrecision(R.Precision);
    Delegate.setUnit(QString::fromUtf8(R.Unit));
    Model.setData(Cell, R.Data, Qt::EditRole);
    EXPECT_EQ(Delegate.CellText(Cell).toStdString(), R.Text);
  }
  Model.setData(Cell, -12.5, Qt::EditRole);
  Delegate.setDisplay(NumLabel::FixPoint);
  Delegate.setUnit(QString());
  // Left to right also in a right-to-left view.
  EXPECT_EQ(Delegate.CellText(Cell, Qt::RightToLeft), QChar(0x2066) + QString("-12.50") + QChar(0x2069));
}

TEST(NumDelegate, EditsWithANumEditAndCommitsCompleteValuesOnly) {
  QStandardItemModel Model(1, 1);
  const QModelIndex Cell = Model.index(0, 0);
  Model.setData(Cell, 5.0);
  NumDelegate Delegate;
  Delegate.setRange(-10, 10);
  Delegate.setDecimalMark(NumLabel::DotMark);
  QTableView View;
  View.setModel(&Model);
  View.setItemDelegate(&Delegate);
  View.show();
  const auto Edit = [&](const char* Keys, Qt::Key Commit) {
    numwidgets_test::EditCell(View, Cell, Keys, Commit);
  };

  Edit("7.5", Qt::Key_Return);
  EXPECT_EQ(Model.data(Cell).toDouble(), 7.5);
  Edit("-", Qt::Key_Tab); // unfinished: the model keeps 7.5
  EXPECT_EQ(Model.data(Cell).toDouble(), 7.5);
  Edit("99", Qt::Key_Return); // "99" cannot be typed in [-10, 10]: "9" stays
  EXPECT_EQ(Model.data(Cell).toDouble(), 9);
}

} // namespace
