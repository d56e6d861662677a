// NumDelegate in a table: the cells' texts, and editing through NumEdit.
#include "numwidgets/numdelegate.h"
#include "numwidgets/numedit.h"
#include "viewtesting.h"

#include <QApplication>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
      {NumLabel::DegMinSec, 0, "", 12.5125, "12\u00B030\u203245\u2033"},
      {NumLabel::FixPoint, 2, "", 0.125, "0.13"},
      {NumLabel::FixPoint, 2, "", -0.001, "0.00"},
      {NumLabel::FixPoint, 2, "", std::nan(""), "\u2014"},
      {NumLabel::FixPoint, 2, "V", -std::numeric_limits<double>::infinity(), "-\u221E V"},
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
  // Kept as typed and out of [-10, 10]: Return corrects it to the value
  // before the edit (never to the "9" taken on the way) and the editor stays
  // open, so nothing reaches the model unseen.
  Edit("99", Qt::Key_Return);
  EXPECT_EQ(Model.data(Cell).toDouble(), 7.5);
  auto* Open = View.findChild<numwidgets::NumEdit*>();
  ASSERT_NE(Open, nullptr);
  EXPECT_EQ(Open->text(), "7.5");
  QTest::keyClick(Open, Qt::Key_Escape);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Model.data(Cell).toDouble(), 7.5);
  Edit("9", Qt::Key_Return);
  EXPECT_EQ(Model.data(Cell).toDouble(), 9);
}

} // namespace

namespace {

// The same delegate drawing every cell through the style, as the default
// delegate draws an item of text.
struct StyleDrawn : NumDelegate {
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QStyledItemDelegate::paint(Painter, Option, Index);
  }
};

} // namespace

// A cell's number is drawn from the glyph cache, the rest through the style;
// the pixels are those of the style's own drawing, for every alignment,
// selected and plain cells, alternating rows, a model's colours, a text
// too wide for its cell, a right-to-left view, at both ratios.
TEST(NumDelegate, DrawsCellsAsTheStyleDoes) {
  QStandardItemModel Model(6, 4);
  for (int R = 0; R < 6; ++R)
    for (int C = 0; C < 4; ++C) Model.setData(Model.index(R, C), (R - 2.5) * std::pow(10.0, C) + 0.123 * C);
  Model.setData(Model.index(1, 1), QBrush(Qt::red), Qt::ForegroundRole);
  Model.setData(Model.index(2, 2), QBrush(Qt::yellow), Qt::BackgroundRole);
  Model.setData(Model.index(4, 3), 123456789.125); // wider than its cell: elided by the style
  const auto Render = [&](NumDelegate& Delegate, Qt::Alignment Align, Qt::LayoutDirection Direction, qreal Ratio) {
    Delegate.setAlignment(Align);
    Delegate.setPrecision(3);
    QTableView View;
    View.setLayoutDirection(Direction);
    View.setModel(&Model);
    View.setItemDelegate(&Delegate);
    View.setAlternatingRowColors(true);
    View.horizontalHeader()->setDefaultSectionSize(77);
    View.resize(400, 240);
    View.selectionModel()->select(Model.index(3, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QImage Image(View.size() * Ratio, QImage::Format_ARGB32_Premultiplied);
    Image.setDevicePixelRatio(Ratio);
    Image.fill(Qt::white);
    View.render(&Image);
    return Image;
  };
  NumDelegate Ours;
  StyleDrawn Reference;
  for (const Qt::Alignment Align : {Qt::AlignRight | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignTop,
                                    Qt::AlignHCenter | Qt::AlignBottom, Qt::Alignment(Qt::AlignCenter)})
    for (const Qt::LayoutDirection Direction : {Qt::LeftToRight, Qt::RightToLeft})
      for (const qreal Ratio : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "align " << Align << " direction " << Direction << " ratio " << Ratio);
        EXPECT_EQ(Render(Ours, Align, Direction, Ratio), Render(Reference, Align, Direction, Ratio));
      }
}

// A sorted view orders by the numbers, not by their texts; an edited value
// takes its place in the order, and the selection follows its row.
TEST(NumDelegate, SortsByTheNumbersAndKeepsTheSelectedRow) {
  QStandardItemModel Model(4, 1);
  const double Values[] = {10, -2.5, 0.0047, 300};
  for (int R = 0; R < 4; ++R) Model.setData(Model.index(R, 0), Values[R]);
  QSortFilterProxyModel Sorted;
  Sorted.setSourceModel(&Model);
  Sorted.setSortRole(Qt::EditRole);
  Probe Delegate;
  Delegate.setDisplay(NumLabel::EEng);
  Delegate.setPrecision(3);
  Delegate.setDecimalMark(NumLabel::DotMark);
  QTableView View;
  View.setModel(&Sorted);
  View.setItemDelegate(&Delegate);
  View.setSortingEnabled(true);
  View.sortByColumn(0, Qt::AscendingOrder);
  View.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
  const auto Column = [&] {
    QStringList Texts;
    for (int R = 0; R < Sorted.rowCount(); ++R) Texts << Delegate.CellText(Sorted.index(R, 0));
    return Texts.join(" | ");
  };
  EXPECT_EQ(Column(), "-2.50 | 4.70m | 10.0 | 300");
  View.selectRow(2); // 10.0
  numwidgets_test::EditCell(View, Sorted.index(2, 0), "-7", Qt::Key_Return);
  EXPECT_EQ(Column(), "-7.00 | -2.50 | 4.70m | 300");
  const QModelIndexList Selected = View.selectionModel()->selectedRows();
  ASSERT_EQ(Selected.size(), 1);
  EXPECT_EQ(Selected.front().data(Qt::EditRole).toDouble(), -7.0);
}

// A column of quantities is edited as it is shown: SI prefixes with the
// column's unit, and angles in degrees, minutes and seconds.
TEST(NumDelegate, EditsQuantitiesAndAnglesAsAnEngineerTypesThem) {
  QStandardItemModel Model(1, 2);
  const QModelIndex Volts = Model.index(0, 0);
  const QModelIndex Bearing = Model.index(0, 1);
  Model.setData(Volts, 1.0);
  Model.setData(Bearing, 0.0);
  NumDelegate VoltsDelegate;
  VoltsDelegate.setDisplay(NumLabel::EEng);
  VoltsDelegate.setUnit("V");
  VoltsDelegate.setFormat(numwidgets::NumValidator::Engineering);
  VoltsDelegate.setRange(0, 1e4);
  NumDelegate AngleDelegate;
  AngleDelegate.setDisplay(NumLabel::DegMinSec);
  AngleDelegate.setFormat(numwidgets::NumValidator::Angle);
  AngleDelegate.setRange(0, 360);
  QTableView View;
  View.setModel(&Model);
  View.setItemDelegateForColumn(0, &VoltsDelegate);
  View.setItemDelegateForColumn(1, &AngleDelegate);
  View.show();
  struct Row {
    QModelIndex Cell;
    const char* Keys;
    double Value;
  } const Rows[] = {
      {Volts, "4k7", 4700},       {Volts, "4.7 kV", 4700}, {Volts, "250mV", 0.25},
      {Volts, "9 k", 9000},       {Bearing, "12\u00B030'15\"", 12.50416666666666667},
      {Bearing, "350:30", 350.5}, {Bearing, "12:60", 12.1}, // ":60" cannot be typed: "12:6" (12°06′) stays
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Keys);
    numwidgets_test::EditCell(View, R.Cell, R.Keys, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Model.data(R.Cell).toDouble(), R.Value);
  }
}

namespace {

// Opens Cell's editor in View, types Keys (none: the text stays as opened)
// and commits with Return, as a user does; returns the editor's placeholder.
QString OpenTypeAndCommit(QTableView& View, const QModelIndex& Cell, const char* Keys) {
  View.setCurrentIndex(Cell);
  View.edit(Cell);
  const auto Editors = View.findChildren<numwidgets::NumEdit*>();
  if (Editors.isEmpty()) return QStringLiteral("(no editor)");
  auto* Editor = Editors.last();
  const QString Placeholder = Editor->placeholderText();
  if (*Keys != '\0') {
    Editor->selectAll();
    QTest::keyClicks(Editor, Keys);
  }
  QTest::keyClick(Editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return Placeholder;
}

// A commit the user did not edit leaves the model as it was, in full and in
// its type, also where the editor cannot hold the value; an edit writes an
// integer model an integer.
TEST(NumDelegate, AnUneditedCommitLeavesTheModelAsItWas) {
  struct Row {
    QVariant Held;
    numwidgets::NumValidator::Format Format;
    double Minimum, Maximum;
    const char* Keys;    // typed before Return ("": none)
    QVariant After;      // what the model holds then
    const char* Shown;   // the editor's placeholder ("": the editor shows the value)
  } const Rows[] = {
      {1e12, numwidgets::NumValidator::Float, -1000, 1000, "", 1e12, "1000000000000.00"},
      {-5.0, numwidgets::NumValidator::Float, 0, 10, "", -5.0, "-5.00"},
      {std::numeric_limits<double>::infinity(), numwidgets::NumValidator::Float, -1e9, 1e9, "", std::numeric_limits<double>::infinity(), "\u221E"},
      {1e10, numwidgets::NumValidator::Hex, -1.7e308, 1.7e308, "", 1e10, "10000000000.00"},
      {qlonglong(9007199254740993), numwidgets::NumValidator::Int, -1.7e308, 1.7e308, "",
       qlonglong(9007199254740993), "9007199254740993"},
      {std::nan(""), numwidgets::NumValidator::Float, -10, 10, "", std::nan(""), "\u2014"},
      {3.14159, numwidgets::NumValidator::Float, -10, 10, "", 3.14159, ""}, // shown as 3.14, kept in full
      // Edits: the typed value, an integer model an integer.
      {qlonglong(9007199254740993), numwidgets::NumValidator::Int, -1.7e308, 1.7e308, "42", qlonglong(42), "9007199254740993"},
      {5, numwidgets::NumValidator::Int, 0, 100, "7", 7, ""},
      {5, numwidgets::NumValidator::Float, 0, 100, "7.5", 7.5, ""},
      {1e12, numwidgets::NumValidator::Float, -1000, 1000, "12", 12.0, "1000000000000.00"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << R.Held.toString().toStdString() << " keys '" << R.Keys << "'");
    QStandardItemModel Model(1, 1);
    const QModelIndex Cell = Model.index(0, 0);
    Model.setData(Cell, R.Held);
    NumDelegate Delegate;
    Delegate.setDecimalMark(NumLabel::DotMark);
    Delegate.setFormat(R.Format);
    Delegate.setRange(R.Minimum, R.Maximum);
    QTableView View;
    View.setModel(&Model);
    View.setItemDelegate(&Delegate);
    View.show();
    const QString Placeholder = OpenTypeAndCommit(View, Cell, R.Keys);
    EXPECT_EQ(Placeholder.toStdString(), R.Shown);
    const QVariant After = Model.data(Cell);
    EXPECT_EQ(After.typeId(), R.After.typeId());
    if (R.After.typeId() == QMetaType::Double && std::isnan(R.After.toDouble())) {
      EXPECT_TRUE(std::isnan(After.toDouble()));
    } else {
      EXPECT_EQ(After, R.After);
    }
  }
}

} // namespace
