// The system beep.
#pragma once

#include <cstdint>
#include <functional>

namespace toolkit {

// The beep types; the toolkit rings the same bell for each.
inline constexpr uint32_t MB_OK = 0x00000000;
inline constexpr uint32_t MB_ICONHAND = 0x00000010;
inline constexpr uint32_t MB_ICONQUESTION = 0x00000020;
inline constexpr uint32_t MB_ICONEXCLAMATION = 0x00000030;
inline constexpr uint32_t MB_ICONASTERISK = 0x00000040;

// Where beeps go. The default sink rings the bell through Qt
// (QApplication::beep) when an application object exists.
using TBeepSink = std::function<void(uint32_t Type)>;

// Installs Sink and returns the previous one; an empty Sink restores the
// default. Tests install a sink that counts:
//   int Beeps = 0;
//   TBeepSink Old = SetBeepSink([&](uint32_t) { ++Beeps; });
//   MessageBeep(MB_OK);   // Beeps == 1
//   SetBeepSink(Old);
TBeepSink SetBeepSink(TBeepSink Sink);

// Requests one beep of the given type from the current sink.
void MessageBeep(uint32_t Type);

} // namespace toolkit
