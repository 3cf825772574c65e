// AudioControlSettings: applies the stored music and effects volumes to a scene's sound sources
// once, as the object is created, for scenes with no settings sliders of their own. A volume
// never stored yet (the very first launch, before a settings panel stored the defaults) plays
// at its default rather than silently. Main thread only.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
}

class AudioControlSettings : public engine::Behaviour {
 public:
  // Preference keys of the volume settings.
  static inline engine::ClassWide<std::string> Sound_Play{"Sound_Play"};
  static inline engine::ClassWide<std::string> BGM_Play{"BGM_Play"};
  static inline engine::ClassWide<std::string> SFX_Play{"SFX_Play"};

  float BGMAudio = 0.0f;
  float SFXAudio = 0.0f;
  engine::Ref<engine::AudioSource> bgmAS;  // the one music source (optional)
  std::vector<engine::Ref<engine::AudioSource>> sfxAS;

  void awake() override;

  // Reads both stored volumes and sets bgmAS to the music volume and every effect source to
  // the effects volume.
  void ContinueSettings();

  static constexpr const char* kTypeName = "AudioControlSettings";
  static void reflect(engine::TypeBuilder<AudioControlSettings>& t);
};
