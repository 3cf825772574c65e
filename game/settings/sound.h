// Sound: for spawned objects that carry their own sound (a shell casing's clink, an impact):
// before its first frame it takes the sound source on its object as `shell` and plays it. An
// object without a source logs a warning and stays silent. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class AudioSource;
}

class Sound : public engine::Behaviour {
 public:
  engine::Ref<engine::AudioSource> shell;  // taken from this object before the first frame

  void start() override;

  static constexpr const char* kTypeName = "Sound";
  static void reflect(engine::TypeBuilder<Sound>& t);
};
