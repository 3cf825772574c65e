// AmmoSystem: the rounds of the projectile rig — magSize in a full magazine, currentAmmo in the
// magazine (filled before the first frame), maxAmmo in reserve — shown every frame as
// "currentAmmo/maxAmmo". Reload() tops the magazine up from the reserve; the reload clips'
// sounds (magIn, magOut, releaseStock) are played by the ActionStateManager's events.
// Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <memory>

namespace engine {
class AudioClip;
class Text;
}  // namespace engine
class ActionStateManager;

class AmmoSystem : public engine::Behaviour {
 public:
  int magSize = 30;
  int maxAmmo = 90;
  int currentAmmo = 0;
  std::shared_ptr<engine::AudioClip> magIn;
  std::shared_ptr<engine::AudioClip> magOut;
  std::shared_ptr<engine::AudioClip> releaseStock;
  engine::Ref<engine::Text> AmmoInfotext;
  engine::Ref<ActionStateManager> stateManager;

  // A full reserve swaps a whole magazine in; a short one gives what it has; an empty one nothing.
  void Reload();

  void start() override;
  void update() override;

  static constexpr const char* kTypeName = "AmmoSystem";
  static void reflect(engine::TypeBuilder<AmmoSystem>& t);
};
