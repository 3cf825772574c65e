/*
 * Brings a level's stored volumes to its sliders and sources, plays one-shot effects and keeps a
 * frame-rate label. Volumes pass from the store through the fields to the sliders in start(), and
 * from the sliders through the fields to the sources in UpdateSound. The label works apart from
 * this, on two counters that update() fills and clears.
 */
#include "game/settings/audio_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/storage/prefs.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/settings/volume_prefs.h"

#include <fmt/format.h>

#include <cmath>

void AudioManager::start() {
  Instance = this;
  // The one-shot player is the source on this object; a designer link elsewhere only stands in
  // when the object carries none.
  if (auto* own = getComponent<engine::AudioSource>()) sfxSource = own;

  const StoredVolumes stored = loadVolumesOrStoreDefaults(Sound_Play.get(), BGM_Play.get(), SFX_Play.get());
  soundPlay = stored.soundPlay;
  BGMAudio = stored.music;
  setSliderIfPresent(BGMslider, BGMAudio);
  // Keep this after the music slider's move. A value-changed call from that slider runs
  // UpdateSound, which would replace SFXAudio with the effects slider's old position.
  SFXAudio = stored.effects;
  setSliderIfPresent(SFXslider, SFXAudio);
  // Called directly because a level without sliders has no value-changed call to set its sources.
  UpdateSound();
}

void AudioManager::update() {
  // Real frame time: the label must keep counting while the pause menu stops game time.
  ++frameCount;
  elapsedTime += engine::Time::unscaledDeltaTime();
  if (elapsedTime < updateInterval) return;
  // The zero check matters when updateInterval is 0 or less, as a frame of no length would then
  // reach the division.
  if (FrameRate && elapsedTime > 0.0f) {
    // Divides by the time really counted, since a window ends a little past the interval: 60
    // frames in 1.01 s give 59.4, shown as 60.
    const auto fps = static_cast<long long>(std::ceil(static_cast<double>(frameCount) / elapsedTime));
    FrameRate->setText(fmt::format("Frame Rate: <color=#B7003D>{}</color> FPS", fps));
  }
  // Both counters restart together, label or not, so that the next window's frames and seconds
  // match.
  frameCount = 0;
  elapsedTime = 0.0f;
}

void AudioManager::onApplicationFocus(bool focused) {
  if (!focused) SaveSound();
}

void AudioManager::PlaySFX(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!clip) {
    // Logged on each such call, unlike the missing source below, which is reported once per
    // manager.
    engine::Log::warning("Tried to play a null AudioClip!");
    return;
  }
  engine::AudioSource* source = sfxSource.get();
  if (!source) {
    // A shot must still fire when the hub lacks its source; say once what to fix.
    if (!warnedNoSource_) {
      warnedNoSource_ = true;
      engine::Log::warning(
          "AudioManager on '{}' has no AudioSource to play sound effects; add one to its object",
          gameObject().name());
    }
    return;
  }
  source->playOneShot(clip);
}

void AudioManager::UpdateSound() {
  BGMAudio = sliderValueOr(BGMslider, BGMAudio);
  SFXAudio = sliderValueOr(SFXslider, SFXAudio);
  applyVolume(bgmAS, BGMAudio);
  applyVolume(sfxAS, SFXAudio);
}

void AudioManager::SaveSound() {
  engine::Prefs::setFloat(BGM_Play.get(), sliderValueOr(BGMslider, BGMAudio));
  engine::Prefs::setFloat(SFX_Play.get(), sliderValueOr(SFXslider, SFXAudio));
}

void AudioManager::reflect(engine::TypeBuilder<AudioManager>& t) {
  t.classWide("Instance", Instance)
      .classWide("Sound_Play", Sound_Play)
      .classWide("BGM_Play", BGM_Play)
      .classWide("SFX_Play", SFX_Play);
  t.field("bgmAS", &AudioManager::bgmAS);
  t.field("sfxAS", &AudioManager::sfxAS);
  t.field("sfxSource", &AudioManager::sfxSource);
  t.field("BGMslider", &AudioManager::BGMslider);
  t.field("SFXslider", &AudioManager::SFXslider);
  t.field("FrameRate", &AudioManager::FrameRate);
  t.field("frameCount", &AudioManager::frameCount);
  t.field("elapsedTime", &AudioManager::elapsedTime);
  t.field("updateInterval", &AudioManager::updateInterval);
  t.field("soundPlay", &AudioManager::soundPlay);
  t.field("BGMAudio", &AudioManager::BGMAudio);
  t.field("SFXAudio", &AudioManager::SFXAudio);
  // PlaySFX is not among the operations; code calls it through Instance.
  t.op("UpdateSound", &AudioManager::UpdateSound);
  t.op("SaveSound", &AudioManager::SaveSound);
}
