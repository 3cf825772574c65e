#include "game/weapons/self_removing_bullet.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"

template <class Self>
void SelfRemovingBullet<Self>::update() {
  // Counted from the object's appearance; one frame's duration alone would never reach an
  // ordinary lifetime and the bullet would stay for good.
  timer += engine::Time::deltaTime();
  if (timer >= Time_toDestroy && !removing_) {
    removing_ = true;
    engine::destroy(&gameObject());
  }
}

template <class Self>
void SelfRemovingBullet<Self>::onCollisionEnter(const engine::Collision&) {
  if (removing_) return;
  removing_ = true;
  engine::destroy(&gameObject());
}

template class SelfRemovingBullet<Bullet>;
template class SelfRemovingBullet<Bullet_Destroy>;
template class SelfRemovingBullet<OutBulletDestroy>;
