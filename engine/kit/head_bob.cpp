#include "engine/kit/head_bob.h"

#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

#include <cmath>

namespace engine {
namespace {
// One period over [0, 1): a smooth wave from 0 up to 1, down to -1 and back to 0.
float bobWave(float phase) { return std::sin(phase * 2.0f * Mathf::kPi); }
}  // namespace

void HeadBob::setup(Transform* camera, float baseInterval) {
  if (camera) original_ = camera->localPosition();
  interval_ = std::max(0.01f, baseInterval);
  cycleX_ = cycleY_ = 0.0f;
}

Vector3 HeadBob::doHeadBob(float speed, float dt) {
  float advance = speed * dt / interval_;
  // The horizontal sway spans two steps, the vertical dip repeats every step.
  cycleX_ = std::fmod(cycleX_ + advance * 0.5f, 1.0f);
  cycleY_ = std::fmod(cycleY_ + advance * 0.5f * VerticalToHorizontalRatio, 1.0f);
  float x = bobWave(cycleX_) * HorizontalBobRange;
  // |sin| dips the head at each footfall instead of raising it.
  float y = -std::fabs(bobWave(cycleY_ * 0.5f)) * VerticalBobRange;
  return {original_.x + x, original_.y + y, original_.z};
}

void HeadBob::registerType() {
  TypeRegistry::instance().structure<HeadBob>("HeadBob", [](StructBuilder<HeadBob>& b) {
    b.field("HorizontalBobRange", &HeadBob::HorizontalBobRange)
        .field("VerticalBobRange", &HeadBob::VerticalBobRange)
        .field("VerticalToHorizontalRatio", &HeadBob::VerticalToHorizontalRatio);
  });
}

}  // namespace engine
