// Trigger_PlaySong: a music trigger volume. When the player (a collider tagged "Player") walks
// into the trigger collider on this object, the scene's background music switches to `Music`
// and plays from its beginning; anything else entering is ignored. Needs a BG_MusicManager in
// the scene. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

#include <memory>

namespace engine {
class AudioClip;
}

class Trigger_PlaySong : public engine::Behaviour {
 public:
  std::shared_ptr<engine::AudioClip> Music;  // the song this volume starts

  void onTriggerEnter(engine::Collider& other) override;

  static constexpr const char* kTypeName = "Trigger_PlaySong";
  static void reflect(engine::TypeBuilder<Trigger_PlaySong>& t);
};
