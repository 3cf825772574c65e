/*
 * Turns a swipe or a key press into a rotation of the player's body spread over several frames.
 * Each frame update() feeds the touches to QuickTurnSwipe on a phone, or checks the key on
 * desktop, and either way asks Turn() to begin. Turn() only resets the progress; the rotation
 * itself happens further down in update(), starting in that same frame.
 */
#include "game/player/quick_turn.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "game/common/device_manager.h"
#include "game/player/character_movement.h"
#include "game/settings/accessibility_settings.h"
#include "game/weapons/sniper_gun_script.h"

#include <algorithm>
#include <cmath>

using namespace engine;

bool QuickTurnSwipe::feed(std::span<const Touch> touches, float halfWidth, double now) {
  bool recognised = false;
  for (const Touch& t : touches) {
    // One finger is followed at a time. It keeps the slot even after its gesture is done, so no
    // other finger can start one until it lifts or is cancelled.
    if (finger_ && t.fingerId != finger_->fingerId) continue;
    if (t.phase == TouchPhase::Began) {
      if (!finger_ && t.position.x > halfWidth) finger_ = Track{t.fingerId, t.position, now};
      continue;
    }
    if (!finger_) continue;
    if (t.phase == TouchPhase::Canceled) {
      finger_.reset();
      continue;
    }
    // The lift's own position still counts: a fast swipe may end on its way back.
    recognised |= step(*finger_, t.position, now);
    if (t.phase == TouchPhase::Ended) finger_.reset();
  }
  return recognised;
}

bool QuickTurnSwipe::step(Track& f, Vector2 position, double now) const {
  if (f.done) return false;
  // The limit covers the whole gesture, down and back up, counted from the landing.
  if (now - f.startTime > maxSeconds) {
    f.done = true;  // too slow: a look, not a gesture
    return false;
  }
  float down = f.start.y - position.y;  // y grows upwards
  f.deepest = std::max(f.deepest, down);
  f.maxSide = std::max(f.maxSide, std::fabs(position.x - f.start.x));
  // Drift is judged only once the dip is deep enough; before that, a few sideways pixels would
  // outweigh a tiny depth and rule the finger out.
  if (f.deepest < minDepth) return false;
  if (f.maxSide > f.deepest * maxDrift) {
    f.done = true;  // a diagonal or sideways drag
    return false;
  }
  // With a deepest point of 100 pixels and a share of 0.7, the finger must climb 70, back to 30
  // below its start.
  if (f.deepest - down < f.deepest * returnShare) return false;
  f.done = true;
  return true;
}

void QuickTurn::reflect(TypeBuilder<QuickTurn>& t) {
  t.field("turnDegrees", &QuickTurn::turnDegrees)
      .field("turnSeconds", &QuickTurn::turnSeconds)
      .field("keyName", &QuickTurn::keyName);
  t.op("Turn", &QuickTurn::Turn).op("SetKey", &QuickTurn::SetKey);
}

void QuickTurn::start() {
  std::string name = keyName.empty() ? AccessibilitySettings::quickTurnKey() : keyName;
  // An unknown name leaves key_ at its initial Q.
  if (auto k = keyFromName(name))
    key_ = *k;
  else
    Log::warning("QuickTurn on '{}': no key is named \"{}\"; Q turns instead", gameObject().name(), name);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a named operation takes its argument by value
bool QuickTurn::SetKey(std::string name) {
  auto k = keyFromName(name);
  if (!k) return false;
  key_ = *k;
  AccessibilitySettings::setQuickTurnKey(name);
  return true;
}

bool QuickTurn::scoped() const {
  CharacterMovement* body = CharacterMovement::Instance.get().get();
  if (!body) return false;
  SniperGun_Script* sniper = body->sniperGun.get();
  return sniper && sniper->isScoped;
}

bool QuickTurn::Turn() {
  if (turning_ || scoped() || !CharacterMovement::Instance.get()) return false;
  turning_ = true;
  elapsed_ = 0.0;
  applied_ = 0.0f;
  return true;
}

void QuickTurn::update() {
  const bool mobile = Device_Manager::isMobilePlatform();
  if (mobile) {
    // 8% of the height: 86.4 pixels on a 1080-pixel screen, and never under 40.
    swipe.minDepth = std::max(40.0f, static_cast<float>(Screen::height()) * 0.08f);
    if (swipe.feed(Input::touches(), static_cast<float>(Screen::width()) * 0.5f, Time::timeAsDouble()))
      Turn();
  } else if (Input::getKeyDown(key_)) {
    Turn();
  }
  if (!turning_) return;
  CharacterMovement* body = CharacterMovement::Instance.get().get();
  if (!body) {
    turning_ = false;
    return;
  }
  elapsed_ += Time::deltaTime();
  // The last frame lands on the full angle exactly, whatever rounding the sum of frame times
  // carries.
  const bool last = elapsed_ >= static_cast<double>(turnSeconds) - 1e-6 || turnSeconds <= 0.0f;
  // After 0.05 s of a 0.15 s half turn the target is 60 degrees. Only the part not yet applied is
  // rotated, so look input during the turn is kept.
  float target = last ? turnDegrees : turnDegrees * static_cast<float>(elapsed_ / turnSeconds);
  body->transform().rotate(Vector3::up(), target - applied_, Space::World);
  applied_ = target;
  if (last) turning_ = false;
}
