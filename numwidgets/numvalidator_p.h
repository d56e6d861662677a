// The Qt face's side of the shared check: what NumValidator keeps of the
// Qt-free core, and texts between Qt and the core. Not installed.
#pragma once

#include "numio/editstate.h"
#include "numio/quantityinput.h"
#include "numwidgets/numvalidator.h"

#include <QString>

#include <memory>
#include <string>

namespace numwidgets {

struct NumValidatorCore {
  // The settings as set, the separator not yet resolved. Engineering reads
  // its mantissas as Exp, Angle its numbers as Float.
  numio::TEditSettings settings;
  // The format as set (NumValidator::Format), and the quantities' settings.
  int format = 0;
  numio::TQuantitySettings quantity;
  // The classification for the settings with the separator resolved by the
  // locale, made anew on every change.
  std::unique_ptr<numio::TEditClassifier> classifier;
  // The classification of quantities and grouped texts (UTF-8), when the
  // format is Engineering or Angle or digits are grouped; else null, and
  // `classifier` judges texts as it always did.
  std::unique_ptr<numio::TQuantityClassifier> quantities;
};

// Texts between Qt and the core, which holds one byte a character (numbers
// are ASCII): a character the core has no byte for becomes '?', which no
// format accepts.
std::string toCheckText(const QString& text);
QString fromCheckText(const std::string& text);

// The whole judgement of a text: its state, the number of an Acceptable
// text (never -0), why an Intermediate one is not a value, and whether a
// letter typed at the end of an Acceptable one would still scale it (no
// value is reported for it while the user types).
struct TextJudgement {
  QValidator::State state = QValidator::Invalid;
  double value = 0;
  NumValidator::Problem problem = NumValidator::NoProblem;
  bool awaitsScale = false;
};

// What the fields built on a NumValidator (NumEdit, NumSpinBox) use of it
// beyond its public face.
struct NumValidatorAccess {
  static const numio::TEditClassifier& classifier(const NumValidator& validator) {
    return *validator.m_core->classifier;
  }
  // The state of a text and the number of an Acceptable one (never -0).
  static QValidator::State classify(const NumValidator& validator, const QString& text, double& value) {
    return validator.classify(text, value);
  }
  static TextJudgement judge(const NumValidator& validator, const QString& text) {
    return validator.judge(text);
  }
  // The text and caret of a digit step, in the validator's form (an
  // engineering mantissa, grouped digits), or nothing.
  static std::optional<std::pair<QString, int>> steppedText(const NumValidator& validator, const QString& text,
                                                           int caret, int steps) {
    return validator.steppedText(text, caret, steps);
  }
};

} // namespace numwidgets
