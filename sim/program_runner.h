#pragma once
// The downloaded program run inside the simulated controller by the execution engine. Around each run
// of 1 ms ticks the engine's machine takes the controller's positions, ports, variables, analog
// channels and slaves, and gives back what the program changed, so commands, the control channel and
// the program all act on one machine.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace zel::sim {

class Controller;

class ProgramRunner {
 public:
  // Main thread `thread` (0, 1) starts the controller's chosen start program of the downloaded image;
  // false when the image holds no program there.
  bool Start(Controller& c, int thread);
  // Finishes the current piece, then the thread ends.
  void Stop(int thread) { engine_.StopMain(thread); }
  void Pause(bool on) { engine_.SetPaused(on); }
  void EmergencyStop(bool on) {
    engine_.SetEmergencyStop(on);
    if (on) range_unreported_ = false;
  }
  // Every thread and debug range ends (reload, leaving the debug environment).
  void Reset();
  // A debug range of the debugged program (main thread 1, slot 1); false when it lies outside it.
  bool StartRange(Controller& c, int first, int second, int mode);
  // Runs `dt_seconds` of the program in ticks of 1 ms (a rest is carried to the next call).
  void Advance(Controller& c, double dt_seconds);

  // Control channel: the controller's clock runs this many times faster than real time.
  void set_time_scale(double scale) { time_scale_ = scale; }
  double time_scale() const { return time_scale_; }
  // One line each: every thread (its program, line, wait and fault), every axis's position in
  // pulses, the outputs the program switched (time, output, state, thread, line).
  std::string DumpThreads() const;
  std::string DumpAxes(const Controller& c) const;
  std::string DumpOutputs() const;

  const Engine& engine() const { return engine_; }

 private:
  bool LoadCurrent(Controller& c);
  void MirrorIn(const Controller& c);
  void MirrorOut(Controller& c);

  Engine engine_;
  std::vector<uint8_t> image_;
  bool loaded_ = false;
  double pending_ms_ = 0;
  // A debug range is reported as running for at least a short while, so a page that polls sees it
  // start even when its lines take no time.
  bool range_unreported_ = false;
  double range_ms_ = 0;
  std::array<int32_t, 2> pieces_seen_{};
  double time_scale_ = 1.0;
};

}  // namespace zel::sim
