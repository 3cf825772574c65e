// The two volume settings the player keeps between launches (background music and sound
// effects) and the first-launch rule they share. The in-level AudioManager and the main menu's
// AudioController both start by calling loadVolumesOrStoreDefaults(); AudioControlSettings only
// reads the stored values. applyVolume() sets a list of sound sources to one volume and skips
// entries whose source is gone. Main thread only, like the preference store.
#pragma once

#include "engine/core/ref.h"

#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
class Slider;
}  // namespace engine

// The volumes a first launch stores: quiet music under clearly audible effects.
inline constexpr float kDefaultMusicVolume = 0.12f;
inline constexpr float kDefaultEffectsVolume = 0.35f;
// What "Sound_Play" holds once the first launch has stored the defaults.
inline constexpr int kVolumesStored = -1;

struct StoredVolumes {
  int soundPlay = 0;  // the value read from the first-launch key (0 on a first launch)
  float music = kDefaultMusicVolume;
  float effects = kDefaultEffectsVolume;
};

// Reads the first-launch key. When it holds anything but 0, reads both volumes (a volume that is
// somehow missing reads as its default, never as silence). When it is 0, stores the default
// volumes under the two volume keys and kVolumesStored under the first-launch key. The returned
// soundPlay is always the value read before any write. The store is not saved here.
StoredVolumes loadVolumesOrStoreDefaults(std::string_view soundPlayKey, std::string_view musicKey,
                                         std::string_view effectsKey);

// Reads both stored volumes, falling back to the defaults for a key never stored.
StoredVolumes readStoredVolumes(std::string_view musicKey, std::string_view effectsKey);

// Sets every present source in `sources` to `volume`; empty or destroyed entries are skipped.
void applyVolume(const std::vector<engine::Ref<engine::AudioSource>>& sources, float volume);

// The slider's value, or `fallback` when the scene gave no slider.
float sliderValueOr(const engine::Ref<engine::Slider>& slider, float fallback);
// Moves the slider to `value` (firing its value-changed calls when it moves); no slider, no-op.
void setSliderIfPresent(const engine::Ref<engine::Slider>& slider, float value);
