/*
 * Copies the stored volumes into the component's fields and from there onto the sound sources, as
 * the object awakes and again whenever ContinueSettings is called.
 */
#include "game/settings/audio_control_settings.h"

#include "engine/audio/audio_source.h"
#include "game/settings/volume_prefs.h"

void AudioControlSettings::awake() { ContinueSettings(); }

void AudioControlSettings::ContinueSettings() {
  const StoredVolumes stored = readStoredVolumes(BGM_Play.get(), SFX_Play.get());
  // Values set on these two fields beforehand are overwritten.
  BGMAudio = stored.music;
  SFXAudio = stored.effects;
  // The music source is optional; without one the effects below still get their volume.
  if (engine::AudioSource* music = bgmAS.get()) music->volume = BGMAudio;
  applyVolume(sfxAS, SFXAudio);
}

void AudioControlSettings::reflect(engine::TypeBuilder<AudioControlSettings>& t) {
  t.classWide("Sound_Play", Sound_Play).classWide("BGM_Play", BGM_Play).classWide("SFX_Play", SFX_Play);
  t.field("BGMAudio", &AudioControlSettings::BGMAudio);
  t.field("SFXAudio", &AudioControlSettings::SFXAudio);
  t.field("bgmAS", &AudioControlSettings::bgmAS);
  t.field("sfxAS", &AudioControlSettings::sfxAS);
  t.op("ContinueSettings", &AudioControlSettings::ContinueSettings);
}
