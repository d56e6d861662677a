#include "numwidgets/plaintext_p.h"

#include <QLatin1String>
#include <QMetaObject>
#include <QStyle>
#include <QWidget>

namespace numwidgets {

bool StyleDrawsPlainText(const QStyle* Style, const QWidget* Widget) {
  if (Style == nullptr || (Widget != nullptr && Widget->testAttribute(Qt::WA_StyleSheet))) return false;
  // By the style's class, not its object: a style of another class may
  // come at the address of one that went. GUI thread only, as painting.
  static const QMetaObject* Last = nullptr;
  static bool Plain = false;
  const QMetaObject* Class = Style->metaObject();
  if (Class != Last) {
    const QLatin1String Name(Class->className());
    Plain = Name == QLatin1String("QFusionStyle") || Name == QLatin1String("QWindowsStyle") ||
            Name == QLatin1String("QCommonStyle");
    Last = Class;
  }
  return Plain;
}

} // namespace numwidgets
