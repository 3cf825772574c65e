// Grenade_Throw: the player's hand grenades. Holding the grenade input (G on desktop, the
// "Grenade" button on phones) charges a throw and draws its predicted flight path; letting go
// throws a grenade whose speed grows with the time held (throwForce m/s per second, at most
// maxForce). It owns the stock (totalThrows, capped at 5 for refills), the " 5" label, the
// localized refill offer and the offer panel shown when the stock is empty.
//
// The shop and rewarded ads read GetGrenade and raise totalThrows. Lifecycle: one per player,
// Instance taken before its first frame; the thrown grenades run on their own (Grenade). Main
// thread only.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"

namespace engine {
class AudioSource;
class Camera;
class GameObject;
class LineRenderer;
class Text;
class Transform;
}  // namespace engine

class Grenade_Throw : public engine::Behaviour {
 public:
  static inline engine::ClassWide<engine::Ref<Grenade_Throw>> Instance;

  // Grenades a refill tops the stock up to.
  static constexpr int kStockCap = 5;
  // The drawn path: this many points, this many seconds apart (10 s of flight).
  static constexpr int kPathPoints = 100;
  static constexpr float kPathStep = 0.1f;

  engine::Ref<engine::GameObject> grenadePrefab;     // must carry a Rigidbody and a Grenade
  engine::Ref<engine::Transform> throwPosition;      // the hand grenades leave from
  engine::Vector3 throwDirection{0.0f, 1.0f, 0.0f};  // added to the view direction: aims upward
  engine::Ref<engine::LineRenderer> trajectoryLine;
  float throwForce = 10.0f;  // m/s gained per second held
  float maxForce = 20.0f;    // m/s, the strongest throw
  int totalThrows = 5;
  engine::Ref<engine::GameObject> GrenadeEarnPanel;
  engine::Ref<engine::Text> GrenadeInfo_text;
  engine::Ref<engine::Text> GetGrenade_text;
  int GetGrenade = 0;  // grenades missing up to the cap, recomputed every frame
  engine::Ref<engine::AudioSource> Grenade_Audio;
  bool isCharging = false;
  float chargeTime = 0.0f;  // seconds of the current (or last) charge
  engine::Ref<engine::Camera> mainCamera;

  // The throw speed in m/s for a charge of `seconds`.
  static float releaseSpeed(float seconds, float throwForce, float maxForce);
  // Where a grenade thrown from `origin` with `velocity` is after `t` seconds, ignoring obstacles.
  static engine::Vector3 ballisticPoint(const engine::Vector3& origin, const engine::Vector3& velocity,
                                        const engine::Vector3& gravity, float t);

  void start() override;
  void update() override;

  static constexpr const char* kTypeName = "Grenade_Throw";
  static void reflect(engine::TypeBuilder<Grenade_Throw>& t);

 private:
  void startThrowing();
  void chargeThrow();
  void ReleaseThrow();
  void showTrajectory(const engine::Vector3& origin, const engine::Vector3& speed);
  void throwGrenade(float force);
  engine::Vector3 throwDirectionNow() const;
};
