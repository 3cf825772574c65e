/*
 * Links the stored volumes, the two sliders and the sound sources of a menu. start() goes from
 * store to sliders, UpdateSound from sliders to sources, and SaveSound from sliders back to the
 * store.
 */
#include "game/settings/audio_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/storage/prefs.h"
#include "engine/ui/slider.h"
#include "game/settings/volume_prefs.h"

void AudioController::start() {
  const StoredVolumes stored = loadVolumesOrStoreDefaults(Sound_Play.get(), BGM_Play.get(), SFX_Play.get());
  soundPlay = stored.soundPlay;
  BGMAudio = stored.music;
  setSliderIfPresent(BGMslider, BGMAudio);
  // Set only after the music slider has moved: that move can call UpdateSound, which reads the
  // effects slider at its old position into SFXAudio.
  SFXAudio = stored.effects;
  setSliderIfPresent(SFXeffectslider, SFXAudio);
}

void AudioController::onApplicationFocus(bool focused) {
  if (!focused) SaveSound();
}

void AudioController::UpdateSound() {
  // Without a slider the field keeps its present value.
  BGMAudio = sliderValueOr(BGMslider, BGMAudio);
  SFXAudio = sliderValueOr(SFXeffectslider, SFXAudio);
  applyVolume(bgmAS, BGMAudio);
  applyVolume(sfxAS, SFXAudio);
}

void AudioController::SaveSound() {
  // Reads the slider itself, so its position is stored even if UpdateSound has not yet copied it
  // into the field.
  engine::Prefs::setFloat(BGM_Play.get(), sliderValueOr(BGMslider, BGMAudio));
  engine::Prefs::setFloat(SFX_Play.get(), sliderValueOr(SFXeffectslider, SFXAudio));
}

void AudioController::reflect(engine::TypeBuilder<AudioController>& t) {
  t.classWide("Sound_Play", Sound_Play).classWide("BGM_Play", BGM_Play).classWide("SFX_Play", SFX_Play);
  t.field("soundPlay", &AudioController::soundPlay);
  t.field("BGMslider", &AudioController::BGMslider);
  t.field("SFXeffectslider", &AudioController::SFXeffectslider);
  t.field("BGMAudio", &AudioController::BGMAudio);
  t.field("SFXAudio", &AudioController::SFXAudio);
  t.field("bgmAS", &AudioController::bgmAS);
  t.field("sfxAS", &AudioController::sfxAS);
  t.op("UpdateSound", &AudioController::UpdateSound);
  t.op("SaveSound", &AudioController::SaveSound);
}
