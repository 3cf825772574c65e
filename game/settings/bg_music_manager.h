// BG_MusicManager: the scene's background-music player. The music trigger volumes, the
// player's death and the level timer reach it through the class-wide Instance to start a song
// (PlayMusicClip) or stop the music (StopMusic). One manager is in charge per scene: a second one
// created while the first is alive removes its whole object at once and leaves the first
// playing. It is not carried across scene loads, so the next scene's manager takes over when the
// old one goes with its scene. Main thread only.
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

class BG_MusicManager : public engine::Behaviour {
 public:
  static inline engine::ClassWide<engine::Ref<BG_MusicManager>> Instance;

  engine::Ref<engine::AudioSource> musicSource;  // the source the music plays on

  void awake() override;

  // Makes `clip` the music source's clip and plays it from its beginning; no clip, no change.
  void PlayMusicClip(const std::shared_ptr<engine::AudioClip>& clip);
  // Stops the music source.
  void StopMusic();

  static constexpr const char* kTypeName = "BG_MusicManager";
  static void reflect(engine::TypeBuilder<BG_MusicManager>& t);
};
