// What the fuzz targets of the Qt face's fields share: the values a program
// writes (edges first, then any double), texts of mostly number characters,
// and key events sent as a keyboard sends them.
#pragma once

#include "check.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <iterator>
#include <limits>
#include <type_traits>

namespace fuzz {

inline constexpr double EdgeValues[] = {0,
                                        -100,
                                        100,
                                        5,
                                        10,
                                        -1e9,
                                        -1,
                                        -0.5,
                                        0.5,
                                        1.2351,
                                        0.125,
                                        2.5,
                                        0.01,
                                        1e300,
                                        1e12,
                                        255,
                                        0.999,
                                        -5e-324,
                                        -1.7e308,
                                        1.7e308,
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        std::numeric_limits<double>::quiet_NaN()};

// One of EdgeValues, or now and then any double.
inline double TakeValue(TInput& In) {
  const auto Pick = In.Take<uint8_t>();
  if (Pick < 200) return EdgeValues[Pick % std::size(EdgeValues)];
  return In.Take<double>();
}

// Up to MaxLength - 1 characters, mostly of Common (a literal's characters
// and its terminating zero), now and then any UTF-16 unit.
template <size_t N> QString TakeText(TInput& In, int MaxLength, const char16_t (&Common)[N]) {
  QString Text;
  const int Count = In.Take<uint8_t>() % MaxLength;
  for (int I = 0; I < Count; ++I) {
    const auto Unit = In.Take<uint16_t>();
    Text += Unit < 0xF000 ? QChar(Common[Unit % (N - 1)]) : QChar(static_cast<char16_t>(Unit * 7));
  }
  return Text;
}

// A key pressed and released on W; the release (and nothing else) goes to a
// W that a handler deleted on the press, and false says so.
inline bool Key(QWidget* W, int K, Qt::KeyboardModifiers M = Qt::NoModifier, const QString& Text = {}) {
  if (W == nullptr) return false;
  const QPointer<QWidget> Alive(W);
  QKeyEvent Press(QEvent::KeyPress, K, M, Text);
  QApplication::sendEvent(W, &Press);
  if (!Alive) return false;
  QKeyEvent Release(QEvent::KeyRelease, K, M, Text);
  QApplication::sendEvent(W, &Release);
  return !Alive.isNull();
}

// Signals of a field that DeleteAtSignal may pick: Now deletes the field in
// the handler, Later through deleteLater (for the signals that a widget's
// own code emits and goes on using the field after).
template <class Signal> struct DeleteNow {
  Signal signal;
};
template <class Signal> struct DeleteLater {
  Signal signal;
};
template <class Signal> DeleteNow(Signal) -> DeleteNow<Signal>;
template <class Signal> DeleteLater(Signal) -> DeleteLater<Signal>;

// Connects the pick'th (modulo their count) of the given signals of Field
// to a handler that deletes Field at its next emission.
template <class Field, class... Picks> void DeleteAtSignal(Field* field, uint8_t pick, Picks... picks) {
  const unsigned Chosen = pick % sizeof...(Picks);
  unsigned I = 0;
  const auto Connect = [&](auto Pick) {
    if (I++ != Chosen) return;
    if constexpr (std::is_same_v<decltype(Pick), DeleteLater<decltype(Pick.signal)>>)
      QObject::connect(field, Pick.signal, field, [field] { field->deleteLater(); });
    else
      QObject::connect(field, Pick.signal, field, [field] { delete field; });
  };
  (Connect(picks), ...);
}

} // namespace fuzz
