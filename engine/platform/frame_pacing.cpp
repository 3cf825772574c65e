#include "engine/platform/frame_pacing.h"

#include "engine/platform/application.h"
#include "engine/platform/quality.h"

namespace engine {
namespace {
constexpr int kMobileDefaultFrameRate = 30;
}

double FramePacing::frameBudget(const FramePacingSettings& s) {
  if (s.headless || s.vSyncCount > 0) return 0.0;
  int fps = s.targetFrameRate > 0 ? s.targetFrameRate : (s.mobile ? kMobileDefaultFrameRate : 0);
  return fps > 0 ? 1.0 / fps : 0.0;
}

FramePacingSettings FramePacing::current(bool headless) {
  return {Quality::vSyncCount(), Application::targetFrameRate(), Application::isMobilePlatform(), headless};
}

double FramePacing::waitSeconds(double now, const FramePacingSettings& settings) {
  double budget = frameBudget(settings);
  if (budget <= 0.0) {
    hasDeadline_ = false;
    return 0.0;
  }
  if (!hasDeadline_ || now - nextDeadline_ > budget) {
    // First paced frame, or a stall: the next frame starts now and the schedule begins there.
    nextDeadline_ = now + budget;
    hasDeadline_ = true;
    return 0.0;
  }
  // The next frame starts at the deadline; the one after it a budget later.
  double wait = nextDeadline_ - now;
  nextDeadline_ += budget;
  return wait > 0.0 ? wait : 0.0;
}

}  // namespace engine
