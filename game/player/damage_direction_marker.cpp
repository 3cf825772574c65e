/*
 * Keeps a fixed pool of markers, one per child object, whose ages drive everything: below zero is
 * free, otherwise the seconds shown so far. A hit becomes a bearing relative to the view, which
 * places and turns one marker; update() then ages, fades and releases it. start() has to fill the
 * pool first, since with no slots a hit shows nothing.
 */
#include "game/player/damage_direction_marker.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

void DamageDirectionMarker::start() {
  slots_.clear();
  for (int i = 0; i < transform().childCount(); ++i) {
    engine::GameObject& child = transform().getChild(i)->gameObject();
    child.setActive(false);
    // The slot holds a plain pointer to the child, so the children must stay alive while this
    // component runs; ones added later are not picked up.
    slots_.push_back({&child, -1.0f});
  }
  if (slots_.empty())
    engine::Log::warning("DamageDirectionMarker on '{}': no child images to show hits with; add a few arrows",
                         name());
}

const engine::Transform& DamageDirectionMarker::viewTransform() const {
  const engine::Transform* v = view.get();
  return v ? *v : transform();
}

float DamageDirectionMarker::bearingTo(const engine::Vector3& attacker) const {
  const engine::Transform& v = viewTransform();
  engine::Vector3 forward = v.forward();
  forward.y = 0.0f;
  engine::Vector3 to = attacker - v.position();
  to.y = 0.0f;
  // With the view straight up or down, or the attacker within a millimetre horizontally, there is
  // no direction to normalise.
  if (forward.sqrMagnitude() < 1e-8f || to.sqrMagnitude() < 1e-6f)
    return std::numeric_limits<float>::quiet_NaN();
  forward = forward.normalized();
  to = to.normalized();
  // Y up, X right, Z forward: the right of `forward` is (z, 0, -x).
  const float ahead = engine::Vector3::dot(forward, to);
  // Facing +Z with the attacker at +X gives right = 1 and ahead = 0, so atan2 returns 90 degrees.
  const float right = forward.z * to.x - forward.x * to.z;
  return std::atan2(right, ahead) * 180.0f / std::numbers::pi_v<float>;
}

void DamageDirectionMarker::showHitFrom(const engine::Vector3& attacker) {
  const float bearing = bearingTo(attacker);
  if (std::isnan(bearing) || slots_.empty()) return;
  // A free slot, else the oldest marker makes way.
  Slot* slot = &slots_.front();
  for (Slot& s : slots_) {
    if (s.age < 0.0f) {
      slot = &s;
      break;
    }
    // Reached only while no free slot has been found, so the scan ends on the largest age if all
    // are busy.
    if (s.age > slot->age) slot = &s;
  }
  slot->age = 0.0f;
  engine::GameObject& o = *slot->object;
  o.setActive(true);
  if (auto* rect = o.getComponent<engine::RectTransform>()) {
    const float rad = bearing * std::numbers::pi_v<float> / 180.0f;
    // Bearing 0 lands at the top (0, 400) and 90 at the right edge (760, 0) with the default
    // radii.
    rect->anchoredPosition = {std::sin(rad) * radiusX, std::cos(rad) * radiusY};
    rect->setRotation(-bearing);  // the arrow's nose (up the image) points at the attacker
  }
  // A reused marker may still carry the alpha of its last fade.
  if (auto* image = o.getComponent<engine::Image>()) image->color.a = 1.0f;
}

void DamageDirectionMarker::showHit() {
  const engine::Vector3 here = viewTransform().position();
  const engine::GameObject* nearest = nullptr;
  // Distances are compared squared, which avoids a root per enemy; the strict test leaves out an
  // enemy at exactly 40 m.
  float best = kNearestEnemyRange * kNearestEnemyRange;
  for (const engine::GameObject* enemy : engine::findGameObjectsWithTag("Enemy")) {
    const float d = (enemy->transform().position() - here).sqrMagnitude();
    if (d < best) {
      best = d;
      nearest = enemy;
    }
  }
  if (nearest) showHitFrom(nearest->transform().position());
}

void DamageDirectionMarker::update() {
  const float dt = engine::Time::deltaTime();
  for (Slot& s : slots_) {
    if (s.age < 0.0f) continue;
    s.age += dt;
    if (s.age >= showTime) {
      s.age = -1.0f;
      s.object->setActive(false);
      continue;
    }
    // With showTime 1.2 the fade starts at 0.6 s, and at 0.9 s alpha is 0.5. The divisor cannot be
    // zero, since a showTime of zero has already freed the slot above.
    const float fadeFrom = 0.5f * showTime;
    if (auto* image = s.object->getComponent<engine::Image>())
      image->color.a = s.age <= fadeFrom ? 1.0f : 1.0f - (s.age - fadeFrom) / (showTime - fadeFrom);
  }
}

int DamageDirectionMarker::showing() const {
  return static_cast<int>(
      std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.age >= 0.0f; }));
}

void DamageDirectionMarker::reflect(engine::TypeBuilder<DamageDirectionMarker>& t) {
  t.field("view", &DamageDirectionMarker::view);
  t.field("showTime", &DamageDirectionMarker::showTime);
  t.field("radiusX", &DamageDirectionMarker::radiusX);
  t.field("radiusY", &DamageDirectionMarker::radiusY);
}
