// The text of a value as the Qt face shows it, for NumLabel and
// NumDelegate alike: the core's display text made Unicode, engineering texts
// kept in [1, 1000), micro as the micro sign, the unit, and date-time
// patterns in any script. Not installed.
#pragma once

#include "numlab/displaytext.h"

#include <QString>
#include <QStringList>

#include <string>

namespace numwidgets {

// The value's text for the settings; Unit (if any) follows it after a space
// and after an engineering prefix; DateTimeLiterals are the characters that
// PatternBytes put stand-ins for in Settings.DTFormat.
QString ValueText(const numlab::TDisplaySettings& Settings, const QStringList& DateTimeLiterals,
                  const QString& Unit, double Value);

// A date-time pattern as the core takes it. Each character without a byte of
// its own (a CJK date mark, an emoji) is written as a stand-in byte in
// quotes, so that it is copied as literal text, and kept in Literals to be
// put back by ValueText.
std::string PatternBytes(const QString& Pattern, QStringList& Literals);

} // namespace numwidgets
