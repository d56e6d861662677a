// The Qt face's side of the shared check: what NumValidator keeps of the
// Qt-free core, and texts between Qt and the core. Not installed.
#pragma once

#include "numio/editstate.h"
#include "numwidgets/numvalidator.h"

#include <QString>

#include <memory>
#include <string>

namespace numwidgets {

struct NumValidatorCore {
  // The settings as set, the separator not yet resolved.
  numio::TEditSettings settings;
  // The classification for the settings with the separator resolved by the
  // locale, made anew on every change.
  std::unique_ptr<numio::TEditClassifier> classifier;
};

// Texts between Qt and the core, which holds one byte a character (numbers
// are ASCII): a character the core has no byte for becomes '?', which no
// format accepts.
std::string toCheckText(const QString& text);
QString fromCheckText(const std::string& text);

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
};

} // namespace numwidgets
