// ReloadingManager: the burst rifle's reload and shell sounds, played through the AudioManager
// when the rifle's clips raise their events (Mag_Out, Mag_In, release_Stock during a reload,
// bullet_Shells with each shot). Sits on the object of the rifle's Animator. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

#include <memory>

namespace engine {
class AudioClip;
}

class ReloadingManager : public engine::Behaviour {
 public:
  std::shared_ptr<engine::AudioClip> magIN;
  std::shared_ptr<engine::AudioClip> magOUT;
  std::shared_ptr<engine::AudioClip> releaseStock;
  std::shared_ptr<engine::AudioClip> BulletShells;

  void Mag_In();
  void Mag_Out();
  void release_Stock();
  void bullet_Shells();

  static constexpr const char* kTypeName = "ReloadingManager";
  static void reflect(engine::TypeBuilder<ReloadingManager>& t);
};
