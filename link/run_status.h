#pragma once
// The run status the controller reports (ReadRunStatus): 32 bytes, and the offsets the PC reads.
#include <cstddef>

namespace zel {

constexpr size_t kRunStatusBytes = 32;
constexpr size_t kStatusThreadStopped = 2;   // + thread
constexpr size_t kStatusThreadRunning = 12;  // + thread
constexpr size_t kStatusAnyRunning = 14;     // u16
constexpr size_t kStatusPaused = 16;
constexpr size_t kStatusEmergencyStop = 17;
constexpr size_t kStatusDebugActive = 19;
constexpr size_t kStatusDebugRangeDone = 20;

}  // namespace zel
