/*
 * Reads and seeds the two stored volumes, and applies values to sources and sliders that may be
 * absent. The first-launch key picks the path: nonzero reads through readStoredVolumes, 0 writes
 * the defaults and marks the key.
 */
#include "game/settings/volume_prefs.h"

#include "engine/audio/audio_source.h"
#include "engine/storage/prefs.h"
#include "engine/ui/slider.h"

StoredVolumes readStoredVolumes(std::string_view musicKey, std::string_view effectsKey) {
  // soundPlay stays 0 here, as that key is not read; loadVolumesOrStoreDefaults fills it in.
  StoredVolumes v;
  v.music = engine::Prefs::getFloat(musicKey, kDefaultMusicVolume);
  v.effects = engine::Prefs::getFloat(effectsKey, kDefaultEffectsVolume);
  return v;
}

StoredVolumes loadVolumesOrStoreDefaults(std::string_view soundPlayKey, std::string_view musicKey,
                                         std::string_view effectsKey) {
  const int soundPlay = engine::Prefs::getInt(soundPlayKey, 0);
  if (soundPlay != 0) {
    StoredVolumes v = readStoredVolumes(musicKey, effectsKey);
    v.soundPlay = soundPlay;
    return v;
  }
  // soundPlay is still 0 in this result, which tells the caller it was a first launch, although
  // the key holds -1 afterwards.
  StoredVolumes v;  // the defaults
  engine::Prefs::setFloat(musicKey, v.music);
  engine::Prefs::setFloat(effectsKey, v.effects);
  engine::Prefs::setInt(soundPlayKey, kVolumesStored);
  return v;
}

void applyVolume(const std::vector<engine::Ref<engine::AudioSource>>& sources, float volume) {
  for (const auto& source : sources) {
    if (engine::AudioSource* s = source.get()) s->volume = volume;
  }
}

float sliderValueOr(const engine::Ref<engine::Slider>& slider, float fallback) {
  const engine::Slider* s = slider.get();
  return s ? s->value() : fallback;
}

void setSliderIfPresent(const engine::Ref<engine::Slider>& slider, float value) {
  if (engine::Slider* s = slider.get()) s->setValue(value);
}
