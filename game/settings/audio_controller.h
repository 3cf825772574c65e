// AudioController: the main menu's volume settings. Before its first frame it takes the stored
// music and effects volumes (storing the defaults on the very first launch) and moves the menu's
// two sliders to them; it does not touch the sources itself at start, because the sliders'
// value-changed calls (bound to UpdateSound in the menu scene) carry the volumes on from there.
// Losing the application focus stores the slider positions (SaveSound).
//
// It shares the volume keys with AudioManager and AudioControlSettings, so the menu, the levels
// and later launches agree. Main thread only.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Slider;
}  // namespace engine

class AudioController : public engine::Behaviour {
 public:
  // Preference keys of the volume settings.
  static inline engine::ClassWide<std::string> Sound_Play{"Sound_Play"};
  static inline engine::ClassWide<std::string> BGM_Play{"BGM_Play"};
  static inline engine::ClassWide<std::string> SFX_Play{"SFX_Play"};

  int soundPlay = 0;  // what "Sound_Play" held at start (0 on a first launch)
  engine::Ref<engine::Slider> BGMslider;
  engine::Ref<engine::Slider> SFXeffectslider;
  float BGMAudio = 0.0f;
  float SFXAudio = 0.0f;
  std::vector<engine::Ref<engine::AudioSource>> bgmAS;
  std::vector<engine::Ref<engine::AudioSource>> sfxAS;

  void start() override;
  void onApplicationFocus(bool focused) override;

  // Sets every music source to the music slider's value and every effect source to the effects
  // slider's value (the current volumes when a slider is absent).
  void UpdateSound();
  // Stores the two slider values under the volume keys (not saved to disk here).
  void SaveSound();

  static constexpr const char* kTypeName = "AudioController";
  static void reflect(engine::TypeBuilder<AudioController>& t);
};
