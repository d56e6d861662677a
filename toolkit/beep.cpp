#include "toolkit/beep.h"

#include <QApplication>

namespace toolkit {

namespace {

void RingBell(uint32_t /*Type*/) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) QApplication::beep();
}

TBeepSink& CurrentSink() {
  static TBeepSink Sink = RingBell;
  return Sink;
}

} // namespace

TBeepSink SetBeepSink(TBeepSink Sink) {
  TBeepSink Previous = std::move(CurrentSink());
  CurrentSink() = Sink ? std::move(Sink) : TBeepSink(RingBell);
  return Previous;
}

void MessageBeep(uint32_t Type) {
  // A copy, so that a sink may replace itself while it runs.
  TBeepSink Sink = CurrentSink();
  Sink(Type);
}

} // namespace toolkit
