// AudioManager: the level's audio hub. Before its first frame it takes the level's stored music
// and effects volumes (storing the defaults on the very first launch), shows them on the
// settings panel's two sliders and applies them to the level's music and effect sources; the
// sliders' value-changed calls reach UpdateSound, and losing the application focus stores the
// slider positions (SaveSound). Its one-shot player plays the weapons' sound effects (PlaySFX)
// through the sound source on the manager's own object, overlapping whatever already sounds.
// It also keeps the optional frame-rate label of the settings panel, counted in real time so
// that it keeps reading while the game is paused.
//
// Guns, the spray and reload events reach it through the class-wide Instance, which the newest
// manager takes before its first frame. Sliders and the label may be absent (a level without a
// settings panel): the stored volumes are used instead. Main thread only.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Slider;
class Text;
}  // namespace engine

class AudioManager : public engine::Behaviour {
 public:
  // Preference keys of the volume settings.
  static inline engine::ClassWide<std::string> Sound_Play{"Sound_Play"};  // int: -1 once defaults are stored
  static inline engine::ClassWide<std::string> BGM_Play{"BGM_Play"};      // float: music volume 0..1
  static inline engine::ClassWide<std::string> SFX_Play{"SFX_Play"};      // float: effects volume 0..1

  static inline engine::ClassWide<engine::Ref<AudioManager>> Instance;

  std::vector<engine::Ref<engine::AudioSource>> bgmAS;  // music sources, set to the music volume
  std::vector<engine::Ref<engine::AudioSource>> sfxAS;  // effect sources, set to the effects volume
  engine::Ref<engine::AudioSource> sfxSource;           // taken from this object before the first frame
  engine::Ref<engine::Slider> BGMslider;
  engine::Ref<engine::Slider> SFXslider;
  engine::Ref<engine::Text> FrameRate;  // optional "Frame Rate: N FPS" label
  int frameCount = 0;
  float elapsedTime = 0.0f;     // real seconds counted into the current label window
  float updateInterval = 1.0f;  // real seconds between label updates
  int soundPlay = 0;            // what "Sound_Play" held at start (0 on a first launch)
  float BGMAudio = 0.0f;        // current music volume
  float SFXAudio = 0.0f;        // current effects volume

  void start() override;
  void update() override;
  void onApplicationFocus(bool focused) override;

  // Plays `clip` once on sfxSource at the source's volume; a missing clip logs the warning
  // "Tried to play a null AudioClip!" and plays nothing.
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& clip);
  // Sets every music source to the music slider's value and every effect source to the effects
  // slider's value (the current volumes when a slider is absent).
  void UpdateSound();
  // Stores the two slider values under the volume keys (not saved to disk here).
  void SaveSound();

  static constexpr const char* kTypeName = "AudioManager";
  static void reflect(engine::TypeBuilder<AudioManager>& t);

 private:
  bool warnedNoSource_ = false;
};
