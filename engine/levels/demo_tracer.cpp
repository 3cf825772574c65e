/*
 * Places the object from the clock alone, so no flight state carries over between updates.
 */
#include "engine/levels/demo_tracer.h"

#include "engine/core/time.h"
#include "engine/render/trail_renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DemoTracer::update() {
  float length = Vector3::distance(from, to);
  if (length < 1e-3f || speed <= 0.0f) return;
  // A 90 m path at 45 m/s with a 0.4 s pause gives a 2.4 s cycle: flying while t is below 2, then
  // resting with the trail off.
  float cycle = length / speed + std::max(0.0f, pause);
  float t = std::fmod(Time::time() + phase, cycle);
  auto* trail = getComponent<TrailRenderer>();
  bool flying = t < length / speed;
  if (trail) trail->emitting = flying;
  if (flying) transform().setPosition(Vector3::lerp(from, to, t * speed / length));
}

void DemoTracer::reflect(TypeBuilder<DemoTracer>& t) {
  t.field("from", &DemoTracer::from);
  t.field("to", &DemoTracer::to);
  t.field("speed", &DemoTracer::speed);
  t.field("pause", &DemoTracer::pause);
  t.field("phase", &DemoTracer::phase);
}

}  // namespace engine
