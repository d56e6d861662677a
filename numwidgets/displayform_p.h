// The text of a value as the Qt face shows it, for NumLabel and
// NumDelegate alike. Not installed.
//
// The forms that round write their texts by the Qt face's one rule
// (numio/roundedtext.h: a tie away from zero on the exact binary value, as
// QLocale and the fields round; no sign on a text that rounded to zero):
// FixPoint and Deg with Precision decimals, Exp and General with Precision
// significant digits, the integer forms (Int, ZeroInt, Hex, Bin, Oct) from
// the value rounded so. The angles with minutes are written in the fields'
// compact form ("12°30′05.0″"). The engineering forms keep the mantissa in
// [1, 1000) after rounding, write the prefixes a to P (10^-18 to 10^15, micro
// as "µ", never E, which is the exponent) and beyond them the exponent form
// that the engineering field reads ("1.00e+17"). A NaN shows the no-value
// text, an infinity "∞" or "-∞" (with the unit after it); the State form
// shows its state text whatever the value. The date-time form, the state
// text and the overflow indicator are the core's (numlab/displaytext.h), as
// the toolkit label shows them.
#pragma once

#include "numlab/displaytext.h"

#include <QString>
#include <QStringList>

#include <string>

namespace numwidgets {

// The value's text for the settings; Unit (if any) follows it after a space
// and after an engineering prefix; DateTimeLiterals are the characters that
// PatternBytes put stand-ins for in Settings.DTFormat; NoValue is shown for
// NaN.
QString ValueText(const numlab::TDisplaySettings& Settings, const QStringList& DateTimeLiterals,
                  const QString& Unit, const QString& NoValue, double Value);

// A date-time pattern as the core takes it. Each character without a byte of
// its own (a CJK date mark, an emoji) is written as a stand-in byte in
// quotes, so that it is copied as literal text, and kept in Literals to be
// put back by ValueText.
std::string PatternBytes(const QString& Pattern, QStringList& Literals);

} // namespace numwidgets
