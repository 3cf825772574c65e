// The self-removing projectiles: Bullet, Bullet_Destroy and OutBulletDestroy behave alike. The
// object is removed the moment its collider starts touching anything (removal happens at the
// end of that frame), or once it has existed for Time_toDestroy seconds of game time, so a shot
// into the sky does not fly for ever. `timer` counts the seconds since the object appeared.
// Put on the bullet templates the projectile rig fires and on what it throws out sideways.
// Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine {
struct Collision;
}

template <class Self>
class SelfRemovingBullet : public engine::Behaviour {
 public:
  float Time_toDestroy = 0.0f;  // seconds of life without a collision
  float timer = 0.0f;           // seconds since the object appeared

  void update() override;
  void onCollisionEnter(const engine::Collision& collision) override;

  static void reflect(engine::TypeBuilder<Self>& t) {
    t.field("Time_toDestroy", static_cast<float Self::*>(&SelfRemovingBullet::Time_toDestroy));
    t.field("timer", static_cast<float Self::*>(&SelfRemovingBullet::timer));
  }

 private:
  bool removing_ = false;
};

class Bullet : public SelfRemovingBullet<Bullet> {
 public:
  static constexpr const char* kTypeName = "Bullet";
};
class Bullet_Destroy : public SelfRemovingBullet<Bullet_Destroy> {
 public:
  static constexpr const char* kTypeName = "Bullet_Destroy";
};
class OutBulletDestroy : public SelfRemovingBullet<OutBulletDestroy> {
 public:
  static constexpr const char* kTypeName = "OutBulletDestroy";
};

extern template class SelfRemovingBullet<Bullet>;
extern template class SelfRemovingBullet<Bullet_Destroy>;
extern template class SelfRemovingBullet<OutBulletDestroy>;
