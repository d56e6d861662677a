// What the benchmarks of widgets share: the keystroke pair of the fields,
// the values the labels are written, and the self-check that every write
// with its repaint paints once.
#pragma once

#include "pairs.h"

#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QTest>
#include <QWidget>

#include <array>
#include <cstddef>
#include <string>

namespace bench {

// The text in a field before each keystroke pair, with the caret at its
// end: a digit is typed, then taken back with Backspace.
inline const QString StartText = QStringLiteral("12.5");

// One keystroke pair on a line edit: two changes of the text.
inline void TypeDigitAndBackspace(QLineEdit* Line) {
  QTest::keyClick(Line, Qt::Key_7);
  QTest::keyClick(Line, Qt::Key_Backspace);
}

// The values the label benchmarks write in turn: each differs from the one
// before, so that every write is effective and draws.
inline constexpr std::array<double, 4> LabelValues = {12.34, -5.5, 1234.56, 0.07};

// The value of the I-th write: the four values above in turn, each a
// millionth further on every round, so that no text repeats, as on a panel
// that shows live readings (a drawing may not save work by showing a text
// it has drawn before).
inline double NthValue(size_t I) {
  return LabelValues[I % LabelValues.size()] + static_cast<double>(I / LabelValues.size()) * 1e-6;
}

// Counts the paint events that a widget receives.
struct TPaintCounter : QObject {
  int Paints = 0;
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

// The self-check of every side: each write with its repaint paints the
// widget once.
template <class Fn> void CheckPaints(QWidget* W, Fn Write, const std::string& What) {
  TPaintCounter Counter;
  W->installEventFilter(&Counter);
  for (double V : LabelValues) {
    Write(V);
    W->repaint();
  }
  W->removeEventFilter(&Counter);
  Check(Counter.Paints == static_cast<int>(LabelValues.size()), What + " paints on every repaint");
}

} // namespace bench
