// The texts that every widget of the Qt face shows where a value is no
// number: NaN (a sensor that failed, a cell with no reading) and the
// infinities. Not installed.
#pragma once

#include <QString>

#include <cmath>

namespace numwidgets {

// The default of the noValueText property of NumLabel, NumDelegate, NumEdit
// and NumSpinBox: an em dash, as instrument panels show a missing reading.
inline QString defaultNoValueText() { return QStringLiteral("\u2014"); }

// The text of an infinity: "∞" and "-∞" (the minus as every number here
// writes it).
inline QString infinityText(double value) {
  return std::signbit(value) ? QStringLiteral("-\u221E") : QStringLiteral("\u221E");
}

} // namespace numwidgets
