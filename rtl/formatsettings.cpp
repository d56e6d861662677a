#include "rtl/formatsettings.h"

namespace rtl {

TFormatSettings& FormatSettings() {
  static TFormatSettings Settings;
  return Settings;
}

} // namespace rtl
