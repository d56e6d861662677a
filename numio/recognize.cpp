#include "numio/numio.h"

namespace numio {

bool RecognizeText(std::string Text, TInFormat, compbase::TDecPSep, double& X) {
  (void)X;
  return !Text.empty() && false;
}

} // namespace numio
