/*
 * The component side of playback: it checks whether a sound may start and passes the request to
 * the AudioSystem. The system fills voices_ and moves the voices along, while the queries here
 * only read that list. system_ is set only between registration and removal, so without it stop,
 * pause and unPause reach no device.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

#include <algorithm>

namespace engine {

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("pitch", &AudioSource::pitch);
  t.field("loop", &AudioSource::loop);
  t.field("spatialBlend", &AudioSource::spatialBlend);
  t.field("minDistance", &AudioSource::minDistance);
  t.field("maxDistance", &AudioSource::maxDistance);
  t.field("mute", &AudioSource::mute);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.op("Play", &AudioSource::play);
  t.op("Stop", &AudioSource::stop);
  t.op("Pause", &AudioSource::pause);
  t.op("UnPause", &AudioSource::unPause);
}

AudioSource::~AudioSource() {
  if (system_) system_->removeSource(*this);
}

void AudioSource::onEnable() {
  if (Engine* e = Engine::current())
    if (AudioSystem* s = e->system<AudioSystem>()) s->addSource(*this);
  // Must follow addSource: until system_ is set, canPlay refuses. A source without a clip is
  // skipped here, so it does not use up the no-clip warning.
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
  if (system_) system_->removeSource(*this);
}

// play() and playOneShot() pass the same flag, so a source logs one such warning in total, even if
// the reason later changes.
bool AudioSource::canPlay(bool& warned) {
  if (!isActiveAndEnabled()) {
    if (!warned) Log::warning("AudioSource on '{}' is disabled or inactive and cannot play", name());
    warned = true;
    return false;
  }
  if (!system_) {
    if (!warned) Log::warning("AudioSource on '{}' cannot play: no audio system is installed", name());
    warned = true;
    return false;
  }
  return true;
}

void AudioSource::play() {
  if (!clip) {
    if (!warnedNoClip_) Log::warning("AudioSource on '{}' has no clip to play", name());
    warnedNoClip_ = true;
    return;
  }
  if (!canPlay(warnedCannotPlay_)) return;
  system_->play(*this);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) {
    if (!warnedNoOneShotClip_)
      Log::warning("AudioSource on '{}' was asked to play a one-shot with no clip", name());
    warnedNoOneShotClip_ = true;
    return;
  }
  if (!canPlay(warnedCannotPlay_)) return;
  system_->playOneShot(*this, std::move(oneShot), volumeScale);
}

void AudioSource::stop() {
  if (system_) system_->stopAll(*this);
  voices_.clear();
}

void AudioSource::pause() {
  if (system_) system_->setPaused(*this, true);
}

void AudioSource::unPause() {
  if (system_) system_->setPaused(*this, false);
}

// Can be true together with isPaused(): a one-shot started after pause() sounds while the older
// voices stay held. With no voices both are false.
bool AudioSource::isPlaying() const {
  return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.paused; });
}

bool AudioSource::isPaused() const {
  return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.paused; });
}

float AudioSource::time() const {
  for (const Voice& v : voices_)
    if (!v.oneShot) return static_cast<float>(v.position);
  return startTime_;
}

// Moves the playing or paused clip if there is one. Otherwise the time is kept in startTime_,
// which the next play() uses once and resets to 0; one-shots are not moved.
void AudioSource::setTime(float seconds) {
  seconds = std::max(seconds, 0.0f);
  for (Voice& v : voices_) {
    if (v.oneShot) continue;
    if (system_) system_->seek(*this, v, seconds);
    return;
  }
  startTime_ = seconds;
}

}  // namespace engine
