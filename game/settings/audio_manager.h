// AudioManager: the level's audio hub. Its one-shot player plays the weapons' sound effects
// (PlaySFX) through the sound source on the manager's own object, overlapping whatever already
// sounds. Guns, the spray and reload events reach it through the class-wide Instance, which the
// newest manager takes before its first frame. Main thread only.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class AudioManager : public engine::Behaviour {
 public:
  static inline engine::ClassWide<engine::Ref<AudioManager>> Instance;

  engine::Ref<engine::AudioSource> sfxSource;  // taken from this object before the first frame

  void start() override;

  // Plays `clip` once on sfxSource at the source's volume; a missing clip logs the warning
  // "Tried to play a null AudioClip!" and plays nothing.
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& clip);

  static void reflect(engine::TypeBuilder<AudioManager>& t);
};
