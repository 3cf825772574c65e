/*
 * Answers the static clock calls from the current engine's state, looked up again on every call,
 * so the values follow whichever engine is current. The setters write into that same state and do
 * nothing without an engine.
 */
#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace engine {
namespace {
// Without an engine, reads get these defaults: zero times, a 0.02 step and scale 1.
const TimeState kNoEngine{};
const TimeState& t() {
  Engine* e = Engine::current();
  return e ? e->time() : kNoEngine;
}
}  // namespace

float Time::time() { return static_cast<float>(t().time); }
double Time::timeAsDouble() { return t().time; }
float Time::deltaTime() { return t().inFixedStep ? t().fixedDeltaTime : t().deltaTime; }
float Time::unscaledDeltaTime() { return t().unscaledDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(t().unscaledTime); }
float Time::fixedDeltaTime() { return t().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(t().fixedTime); }
float Time::timeScale() { return t().timeScale; }
uint64_t Time::frameCount() { return t().frameCount; }

void Time::setTimeScale(float scale) {
  if (Engine* e = Engine::current()) e->time().timeScale = scale > 0.0f ? scale : 0.0f;
}

void Time::setFixedDeltaTime(float dt) {
  // Zero, negative or NaN input becomes 0.0001, so the step stays positive.
  if (Engine* e = Engine::current()) e->time().fixedDeltaTime = dt > 0.0001f ? dt : 0.0001f;
}

namespace detail {
double routineNow() { return t().time; }
uint64_t routineFrame() { return t().frameCount; }
}  // namespace detail

}  // namespace engine
