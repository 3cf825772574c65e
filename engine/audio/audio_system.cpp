/*
 * Turns requests from AudioSources into voices on a backend and keeps their clocks. A start, stop,
 * pause or seek reaches the device at once; endFrame then advances every running voice, ends those
 * played through and sends the device only parameters that changed. Voices live in their source's
 * voices_, while the system holds plain pointers to registered sources and listeners, so these
 * must be removed before they die. With the null backend, recorder_ gives access to what was
 * played.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kMaxPitch = 3.0f;
// Closer than this the listener is "inside" the sound: no direction to pan to.
constexpr float kCentredDistance = 1e-4f;

// NaN and infinity become 0, so a broken volume gives silence instead of reaching the device.
float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Distance fade of a 3D sound: full volume up to minDistance, then the natural 1/distance fall,
// lowered so that it reaches silence exactly at maxDistance instead of stopping with a jump.
float distanceFade(float distance, float minDistance, float maxDistance) {
  // The floor keeps lo / distance finite, and hi is never below lo. When the two are equal one of
  // the early returns is taken, so the last line does not divide by zero.
  float lo = std::max(minDistance, 0.01f);
  float hi = std::max(maxDistance, lo);
  if (distance <= lo) return 1.0f;
  if (distance >= hi) return 0.0f;
  float atHi = lo / hi;
  // With minDistance 1 and maxDistance 5, a sound at distance 2 gets (0.5 - 0.2) / 0.8 = 0.375.
  return (lo / distance - atHi) / (1.0f - atHi);
}

bool sameParams(const VoiceParams& a, const VoiceParams& b) {
  return a.volume == b.volume && a.attenuation == b.attenuation && a.pitch == b.pitch && a.loop == b.loop &&
         a.direction == b.direction && a.spatialBlend == b.spatialBlend;
}

// played() returns a reference, so the empty list has to outlive the call.
const std::vector<PlayRecord>& noRecords() {
  static const std::vector<PlayRecord> empty;
  return empty;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine, AudioConfig config) : engine_(engine), config_(std::move(config)) {
  AudioDevice device = config_.device;
  if (device == AudioDevice::Auto) device = engine_.headless() ? AudioDevice::Null : AudioDevice::OpenAl;

  if (device != AudioDevice::Null) {
    std::string why;
    std::unique_ptr<OpenAlBackend> al =
        device == AudioDevice::OpenAlLoopback
            ? OpenAlBackend::openLoopback(config_.loopbackFrequency, config_.maxVoices, &why)
            : OpenAlBackend::openDevice(config_.deviceName, config_.maxVoices, &why);
    if (al) {
      backend_ = std::move(al);
      adoptExisting();
      return;
    }
    // A desktop without a sound card still plays the game, silently.
    Log::warning("No sound device could be opened ({}); the game goes on without sound", why);
    fellBack_ = true;
  }
  auto null = std::make_unique<NullAudioBackend>();
  // A non-owning pointer into the backend, taken before ownership moves to backend_. It stays null
  // when a real or loopback device is opened, and the recording queries then return nothing.
  recorder_ = null.get();
  backend_ = std::move(null);
  adoptExisting();
}

void AudioSystem::adoptExisting() {
  // Sources and listeners enabled before the system was installed join it now.
  for (AudioListener* l : engine_.findObjectsOfType<AudioListener>())
    if (l->isActiveAndEnabled()) addListener(*l);
  // Adopting only registers a source. playOnAwake is acted on in onEnable, so a clip skipped there
  // for lack of a system does not start now.
  for (AudioSource* s : engine_.findObjectsOfType<AudioSource>())
    if (s->isActiveAndEnabled()) addSource(*s);
}

AudioSystem::~AudioSystem() {
  // Components outliving the system (they normally go first) must not call back into it.
  for (AudioSource* s : sources_) {
    s->system_ = nullptr;
    s->registryIndex_ = -1;
    s->voices_.clear();
  }
  for (AudioListener* l : listeners_) l->system_ = nullptr;
  sources_.clear();
  listeners_.clear();
}

const std::vector<PlayRecord>& AudioSystem::played() const {
  return recorder_ ? recorder_->played() : noRecords();
}

int AudioSystem::timesPlayed(std::string_view clip) const {
  const auto& records = played();
  return static_cast<int>(
      std::count_if(records.begin(), records.end(), [clip](const PlayRecord& r) { return r.clip == clip; }));
}

void AudioSystem::clearPlayed() {
  if (recorder_) recorder_->clearPlayed();
}

std::vector<SoundingVoice> AudioSystem::sounding() const {
  return recorder_ ? recorder_->sounding() : std::vector<SoundingVoice>{};
}

// ---------------------------------------------------------------------------------------------
// Registration

void AudioSystem::addSource(AudioSource& source) {
  if (source.system_ == this) return;
  // A source belongs to one system at a time; leaving the old one stops its voices there.
  if (source.system_) source.system_->removeSource(source);
  source.system_ = this;
  source.registryIndex_ = static_cast<int>(sources_.size());
  sources_.push_back(&source);
}

void AudioSystem::removeSource(AudioSource& source) {
  if (source.system_ != this) return;
  // Voices are stopped while the source is still registered, so none is left sounding without an
  // owner.
  stopAll(source);
  int i = source.registryIndex_;
  if (i >= 0 && i < static_cast<int>(sources_.size()) && sources_[i] == &source) {
    // The last source fills the gap, which avoids a search but changes the order. Removing A from
    // A, B, C leaves C, B, with C's index set to 0. If the source is itself the last, it is
    // assigned to itself and then popped.
    sources_[i] = sources_.back();
    sources_[i]->registryIndex_ = i;
    sources_.pop_back();
  }
  source.system_ = nullptr;
  source.registryIndex_ = -1;
}

void AudioSystem::addListener(AudioListener& listener) {
  if (listener.system_ == this) return;
  listener.system_ = this;
  listeners_.push_back(&listener);
  // A lone listener is not entered in the set, so it can still warn later; each listener warns at
  // most once.
  if (listeners_.size() > 1 && warnedListeners_.insert(listener.instanceId()).second) {
    Log::warning(
        "There are {} audio listeners enabled; only the one on '{}' hears. Keep exactly "
        "one listener, on the camera",
        listeners_.size(), listener.name());
  }
}

void AudioSystem::removeListener(AudioListener& listener) {
  if (listener.system_ != this) return;
  // Unlike the swap used for sources, this keeps the remaining listeners in the order they were
  // enabled.
  std::erase(listeners_, &listener);
  listener.system_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Voices

void AudioSystem::play(AudioSource& source) {
  // The caller has checked that clip is set. A start time beyond the end is cut to the clip's
  // length, and it counts for this play only.
  const double from = std::min<double>(source.startTime_, source.clip->length());
  source.startTime_ = 0.0f;
  // play() replaces the clip that was playing; one-shots go on.
  for (auto it = source.voices_.begin(); it != source.voices_.end(); ++it) {
    if (it->oneShot) continue;
    // Played again before it was even heard (playOnAwake, then play() in start): the player
    // hears one sound, and the record shows one.
    if (it->startFrame == engine_.time().frameCount && it->clip == source.clip && it->position == from &&
        !it->paused)
      return;
    // A source has at most one voice that is not a one-shot, so the loop can stop here; erasing
    // has also invalidated the iterator.
    backend_->stop(it->id);
    source.voices_.erase(it);
    break;
  }
  Voice v;
  v.clip = source.clip;
  v.position = from;
  startVoice(source, std::move(v));
}

void AudioSystem::playOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale) {
  Voice v;
  v.clip = std::move(clip);
  v.oneShot = true;
  // The scale may be above 1 to lift a quiet source; paramsFor limits the final product.
  v.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  startVoice(source, std::move(v));
}

void AudioSystem::startVoice(AudioSource& source, Voice voice) {
  voice.id = nextVoiceId_++;
  voice.startFrame = engine_.time().frameCount;
  // Worked out before the start so the voice begins at the right volume and direction. The same
  // values stay in sent, which endFrame compares against.
  voice.sent = paramsFor(source, voice, listenerFrame());
  VoiceInfo info{.id = voice.id,
                 .clip = voice.clip,
                 .sourceName = source.name(),
                 .oneShot = voice.oneShot,
                 .position = source.transform().position(),
                 .gameTime = engine_.time().time,
                 .frame = engine_.time().frameCount};
  backend_->start(info, voice.sent, voice.position);
  const bool loop = !voice.oneShot && source.loop;
  // Copied now because the voice is moved into the list on the next line.
  std::string clipName = voice.clip ? voice.clip->name() : std::string{};
  // The voice is listed before the notification, so a handler that stops the source finds it and
  // stops it too.
  source.voices_.push_back(std::move(voice));
  if (!soundStarted_.empty())
    soundStarted_.notify({.clip = std::move(clipName),
                          .source = &source.gameObject(),
                          .position = info.position,
                          .spatialBlend = source.spatialBlend,
                          .loop = loop});
}

void AudioSystem::stopAll(AudioSource& source) {
  for (const Voice& v : source.voices_) backend_->stop(v.id);
  source.voices_.clear();
}

void AudioSystem::setPaused(AudioSource& source, bool paused) {
  for (Voice& v : source.voices_) {
    // Voices already in the wanted state are skipped, so the device hears only real changes.
    // Voices started after a pause are not held by it.
    if (v.paused == paused) continue;
    v.paused = paused;
    backend_->setPaused(v.id, paused);
  }
}

void AudioSystem::seek(AudioSource& source, Voice& voice, float seconds) {
  double length = voice.clip ? voice.clip->length() : 0.0;
  // A seek to the end or beyond lands on the length: endFrame then ends a voice that does not
  // loop, even a paused one, and wraps a looping one to 0.
  voice.position = std::clamp<double>(seconds, 0.0, length);
  backend_->seek(voice.id, voice.position);
}

AudioSystem::ListenerFrame AudioSystem::listenerFrame() const {
  if (AudioListener* l = activeListener()) {
    Transform& t = l->transform();
    // The inverse rotation turns world offsets into the listener's own axes.
    return {t.position(), t.rotation().inverse()};
  }
  return {Vector3::zero(), Quaternion::identity()};
}

VoiceParams AudioSystem::paramsFor(const AudioSource& source, const Voice& voice,
                                   const ListenerFrame& ear) const {
  VoiceParams p;
  float master = clamp01(AudioListener::volume);
  // Source volume 0.25 at scale 2 and master 1 gives 0.5; volume 0.5 at scale 3 would give 1.5 and
  // is limited to 1. Mute only zeroes the volume, so the voice's clock runs on.
  p.volume = source.mute ? 0.0f : clamp01(clamp01(source.volume) * voice.volumeScale * master);
  // A negative pitch becomes 0, which holds the sound in place; a pitch that is not finite falls
  // back to normal speed.
  p.pitch = std::isfinite(source.pitch) ? std::clamp(source.pitch, 0.0f, kMaxPitch) : 1.0f;
  p.loop = !voice.oneShot && source.loop;
  p.spatialBlend = clamp01(source.spatialBlend);
  if (p.spatialBlend > 0.0f) {
    Vector3 local = ear.inverseRotation * (source.transform().position() - ear.position);
    float distance = local.magnitude();
    float fade = distanceFade(distance, source.minDistance, source.maxDistance);
    // Moves from no fade to the full fade as the blend rises: fade 0.2 at blend 0.5 gives 0.6. 2D
    // voices skip this block and keep attenuation 1 and no direction.
    p.attenuation = 1.0f + (fade - 1.0f) * p.spatialBlend;
    p.direction = distance > kCentredDistance ? local / distance : Vector3::zero();
  }
  return p;
}

void AudioSystem::endFrame() {
  const double dt = engine_.time().unscaledDeltaTime;
  const ListenerFrame ear = listenerFrame();
  for (AudioSource* source : sources_) {
    auto& voices = source->voices_;
    // The index advances only for voices that stay; after an erase the next voice has moved into
    // the same slot.
    for (size_t i = 0; i < voices.size();) {
      Voice& v = voices[i];
      const double length = v.clip ? v.clip->length() : 0.0;
      // Read from the source each frame, so clearing loop lets the current pass finish and then
      // ends the voice. A clip of length 0 never counts as looping, which keeps fmod below from
      // dividing by zero.
      const bool loops = !v.oneShot && source->loop && length > 0.0;
      // A voice started during this frame is heard from now on; its clock runs from the next.
      if (!v.paused && v.startFrame < engine_.time().frameCount) {
        // Limited just as in paramsFor, so this clock runs at the rate the device was given.
        float pitch = std::isfinite(source->pitch) ? std::clamp(source->pitch, 0.0f, kMaxPitch) : 1.0f;
        v.position += dt * pitch;
      }
      if (!loops && v.position >= length) {
        backend_->stop(v.id);
        voices.erase(voices.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      // Keeps the overshoot: a 2 second loop at 2.03 goes on from 0.03, and a long frame may cover
      // several passes.
      if (loops && v.position >= length) v.position = std::fmod(v.position, length);
      VoiceParams p = paramsFor(*source, v, ear);
      if (!sameParams(p, v.sent)) {
        backend_->update(v.id, p);
        v.sent = p;
      }
      ++i;
    }
  }
  // Comes after all stops and updates, so the backend can free what this frame ended.
  backend_->endFrame();
}

AudioSystem& installAudio(Engine& engine, AudioConfig config) {
  // Calling this again returns the installed system, and the new config is ignored.
  if (AudioSystem* existing = engine.system<AudioSystem>()) return *existing;
  return engine.addSystem<AudioSystem>(engine, std::move(config));
}

}  // namespace engine
