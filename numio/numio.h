// The numeric input field and the recognition of its texts.
#pragma once

#include <cstdint>
#include <string>

#include "compbase/frames.h"

namespace numio {

enum TInFormat : uint8_t { itExp, itFloat, itFixPoint, itInt, itHex, itOct, itBin, itDynamic };

// Whether Text is a number of InputFormat under DecPlaceSep, and which (X).
// An empty Text gives false and leaves X untouched.
bool RecognizeText(std::string Text, TInFormat InputFormat, compbase::TDecPSep DecPlaceSep, double& X);

} // namespace numio
