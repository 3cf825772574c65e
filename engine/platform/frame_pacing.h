// FramePacing: how long the main loop waits after a frame so that the game runs at the target
// frame rate when vertical sync is off. With vertical sync on, the buffer swap already waits
// for the display and the target frame rate is ignored (the pacer never sleeps). Headless runs
// never sleep: they step a fixed time per frame as fast as they can.
//
// The pacer keeps a deadline for the next frame rather than sleeping "budget minus work", so
// rounding in the sleep does not drift the rate; after a stall longer than a frame it starts a
// new schedule instead of rushing frames to catch up. Owned by the main loop; main thread only.
#pragma once

namespace engine {

struct FramePacingSettings {
  int vSyncCount = 1;        // Quality::vSyncCount()
  int targetFrameRate = -1;  // Application::targetFrameRate(); -1 the platform default
  bool mobile = false;       // the phone default for -1 is 30 frames per second
  bool headless = false;
};

class FramePacing {
 public:
  // Seconds per frame the loop should aim for; 0 means no limit (vertical sync paces, or as
  // fast as possible).
  static double frameBudget(const FramePacingSettings& settings);
  // The settings now in effect, read from Quality and Application.
  static FramePacingSettings current(bool headless);

  // Seconds to sleep at time `now` (seconds on a steady clock) after finishing a frame.
  double waitSeconds(double now, const FramePacingSettings& settings);
  void reset() { hasDeadline_ = false; }

 private:
  double nextDeadline_ = 0.0;
  bool hasDeadline_ = false;
};

}  // namespace engine
