// Editing a cell of an item view as a user does: the editor opened, its
// text replaced by keys, the edit committed by a key.
#pragma once

#include "numwidgets/numedit.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace numwidgets_test {

// Opens Cell's editor (a NumEdit), checks that it holds the model's value,
// types Keys over its text and commits with Commit; the delegate's queued
// commit and the editor's deletion run before it returns.
inline void EditCell(QAbstractItemView& View, const QModelIndex& Cell, const char* Keys, Qt::Key Commit) {
  View.edit(Cell);
  const auto Editors = View.findChildren<numwidgets::NumEdit*>();
  ASSERT_FALSE(Editors.isEmpty());
  auto* Editor = Editors.last();
  Editor->setDecimalSeparator(numwidgets::NumValidator::Dot);
  EXPECT_EQ(Editor->value(), Cell.data(Qt::EditRole).toDouble());
  Editor->selectAll();
  QTest::keyClicks(Editor, Keys);
  QTest::keyClick(Editor, Commit);
  QCoreApplication::processEvents(); // the delegate commits and closes in a queued call
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace numwidgets_test
