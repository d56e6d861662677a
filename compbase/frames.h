// What the components share: frame styles, colour schemes, the decimal
// separator choice, and the drawing of frames.
#pragma once

#include <cstdint>

namespace compbase {

enum TFrameStyle : uint8_t { fsNone, fsSimple, fsLowered, fsRaised, fsEmbossed, fsEngraved };

enum TColorScheme : uint8_t { csBWG, csSystem };

// Which characters an input field accepts as its decimal separator.
enum TDecPSep : uint8_t { dsSystem, dsDot, dsComma, dsBoth };

} // namespace compbase
