// The enumerations the components share, without anything to draw with:
// frame styles, colour schemes and the decimal separator choice.
#pragma once

#include <cstdint>

namespace compbase {

enum TFrameStyle : uint8_t { fsNone, fsSimple, fsLowered, fsRaised, fsEmbossed, fsEngraved };

enum TColorScheme : uint8_t { csBWG, csSystem };

// Which characters an input field accepts as its decimal separator.
enum TDecPSep : uint8_t { dsSystem, dsDot, dsComma, dsBoth };

} // namespace compbase
