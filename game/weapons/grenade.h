// Grenade: the thrown grenade. Its fuse runs from the first frame; at zero it explodes where it
// is (in mid-air too): the explosion effect appears, every enemy hit zone and the player within
// `radius` are hurt (each hit-zone collider on its own, no line of sight needed), physics bodies
// in the radius are pushed away, and the grenade is removed. While it flies it clacks on objects
// tagged "Ground" and "Walls", once each time a contact begins.
//
// Made by Grenade_Throw from its template, which carries a Rigidbody, a collider, an AudioSource
// and this component. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

class Grenade : public engine::Behaviour {
 public:
  float delay = 4.0f;             // the fuse, seconds
  float explosionForce = 400.0f;  // strength of the push on bodies at the centre
  float radius = 5.0f;            // metres, of the damage and the push
  engine::Ref<engine::GameObject> explosionEffect;
  std::shared_ptr<engine::AudioClip> groundImpact;
  std::shared_ptr<engine::AudioClip> wallImpact;
  engine::Ref<engine::AudioSource> m_AudioSource;
  int damageEnemy = 110;
  int damagePlayer = 20;
  bool exploded = false;
  float countDown = 0.0f;  // seconds left on the fuse

  void start() override;
  void update() override;
  void onCollisionEnter(const engine::Collision& collision) override;

  static constexpr const char* kTypeName = "Grenade";
  static void reflect(engine::TypeBuilder<Grenade>& t);

 private:
  void Explode();
  void playImpact(const std::shared_ptr<engine::AudioClip>& clip);
};
