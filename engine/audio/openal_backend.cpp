/*
 * Keeps live voices by id, idle sources and uploaded buffers in step with what OpenAL holds. A
 * start finds the clip's buffer, takes a source, applies the parameters and only then lets
 * syncRunning() play it; updates and pauses end in the same function. OpenAL source and buffer
 * calls act on the current context, so the entry points that make them select this backend's
 * context first. A source that played to its end keeps its voice until it is stopped or cut for a
 * newer sound.
 */
#include "engine/audio/openal_backend.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// Raised as soon as a device opens and lowered by ~Impl, so a setup that fails halfway is counted
// back down too.
int gOpenDevices = 0;
// OpenAL rejects a pitch of 0; a voice held by pitch 0 is paused instead.
constexpr float kHoldPitch = 1e-3f;

}  // namespace

struct OpenAlBackend::Impl {
  struct Voice {
    ALuint source = 0;
    // Holding the clip keeps its buffer from expiring in endFrame() while a source still uses it.
    std::shared_ptr<const AudioClip> clip;
    bool oneShot = false;
    bool paused = false;       // paused by the game
    bool heldByPitch = false;  // pitch 0
    // A reused source comes back stopped, just like one whose clip has ended, so OpenAL's state
    // alone cannot tell whether this voice still has to be started.
    bool begun = false;        // alSourcePlay called once
  };
  struct Buffer {
    // Weak, so that the buffer cache does not itself keep clips alive.
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  int frequency = 0;
  int maxVoices = 64;
  // Sources generated so far, busy and idle together. It does not drop when a voice ends, because
  // the source goes back to freeSources instead of being deleted.
  int sourceCount = 0;
  bool hasRadius = false;
  bool warnedFull = false;
  std::map<uint64_t, Voice> voices;  // ordered by id, that is by start
  std::vector<ALuint> freeSources;
  std::unordered_map<const AudioClip*, Buffer> buffers;

  // Also cleans up a half-made backend: without a device there is nothing to undo, and without a
  // context only the device is closed. Sources go before buffers, because OpenAL refuses to delete
  // a buffer that is still attached to a source.
  ~Impl() {
    if (!device) return;
    if (context) {
      makeCurrent();
      for (auto& [id, v] : voices) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        freeSources.push_back(v.source);
      }
      voices.clear();
      if (!freeSources.empty()) alDeleteSources(static_cast<ALsizei>(freeSources.size()), freeSources.data());
      for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.buffer);
      if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    alcCloseDevice(device);
    --gOpenDevices;
  }

  void makeCurrent() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  bool setUp(std::string* error) {
    // A null context is caught here, so both open functions can pass on the result of
    // alcCreateContext() unchecked.
    if (!context || !alcMakeContextCurrent(context)) {
      if (error) *error = "OpenAL could not create a context on the device";
      return false;
    }
    alDistanceModel(AL_NONE);  // the AudioSystem fades by distance itself
    hasRadius = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS") == AL_TRUE;
    return true;
  }

  // Returns 0, which is no valid buffer to play, for a missing or empty clip and when OpenAL
  // fails; start() then creates no voice.
  ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->samples() == 0) return 0;
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
      if (it->second.clip.lock() == clip) return it->second.buffer;
      // A new clip at the address of one that is gone: its buffer is no longer in use.
      alDeleteBuffers(1, &it->second.buffer);
      buffers.erase(it);
    }
    // OpenAL keeps an error until it is read. Clearing it here stops an older failure from being
    // blamed on alGenBuffers().
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
      Log::error("OpenAL could not make a buffer for audio clip '{}'", clip->displayName());
      return 0;
    }
    // OpenAL wants the size in bytes: one second of stereo at 48000 Hz is 96000 values, so 192000
    // bytes.
    const auto& pcm = clip->data();
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
      Log::error("OpenAL refused the samples of audio clip '{}'", clip->displayName());
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    buffers[clip.get()] = Buffer{clip, buffer};
    return buffer;
  }

  // Detaching the buffer lets it be deleted later. The caller must still erase the voice's entry,
  // or two voices could end up sharing the source.
  void release(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    freeSources.push_back(v.source);
  }

  // Tries the cheapest way first: an idle source, then a new one while under the limit, and only
  // then one taken from a live voice.
  bool acquireSource(ALuint& out) {
    if (!freeSources.empty()) {
      out = freeSources.back();
      freeSources.pop_back();
      return true;
    }
    if (sourceCount < maxVoices) {
      alGetError();
      ALuint s = 0;
      alGenSources(1, &s);
      if (alGetError() == AL_NO_ERROR) {
        ++sourceCount;
        // Every source is placed in the listener's frame, and faded by the AudioSystem.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        out = s;
        return true;
      }
      // Lowering the limit stops further attempts: if 40 sources exist and the next one fails, a
      // limit of 64 becomes 40 and later starts go straight to cutting a voice.
      maxVoices = sourceCount;  // the device's own limit is lower than ours
    }
    // With nothing idle and no voice to cut, not even a first source could be made.
    if (voices.empty()) return false;
    // All sources busy: the oldest one-shot makes room (a looping sound is cut only when every
    // voice loops), so the newest shot is always heard.
    auto victim = std::find_if(voices.begin(), voices.end(), [](const auto& e) { return e.second.oneShot; });
    // With a loop as voice 4 and one-shots as 7 and 9, voice 7 is cut; with only loops 4 and 6,
    // voice 4 goes.
    if (victim == voices.end()) victim = voices.begin();
    if (!warnedFull) {
      Log::warning("More than {} sounds at once; the oldest ones are cut short", maxVoices);
      warnedFull = true;
    }
    // release() puts the victim's source on the empty idle list, so the back() below is that very
    // source.
    release(victim->second);
    voices.erase(victim);
    out = freeSources.back();
    freeSources.pop_back();
    return true;
  }

  void apply(Voice& v, const VoiceParams& p) {
    // Volume 0.8 at attenuation 0.5 gives a gain of 0.4; a product above 1 is held at 1.
    float gain = std::clamp(p.volume * p.attenuation, 0.0f, 1.0f);
    alSourcef(v.source, AL_GAIN, gain);
    alSourcef(v.source, AL_PITCH, std::max(p.pitch, kHoldPitch));
    alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // Our listener frame is left-handed with Z forward; OpenAL's is right-handed looking down -Z.
    const Vector3& d = p.direction;
    // A direction of (0.6, 0, 0.8) is sent as (0.6, 0, -0.8). A fully 2D sound sits on the
    // listener instead, so it has no side.
    if (p.spatialBlend > 0.0f)
      alSource3f(v.source, AL_POSITION, d.x, d.y, -d.z);
    else
      alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    // A partly 2D sound is spread around the listener: the source's radius grows around the
    // unit-distance position until, at blend 0, it surrounds the listener.
    if (hasRadius) alSourcef(v.source, AL_SOURCE_RADIUS, 1.0f - p.spatialBlend);
    // This only notes the hold; syncRunning() must follow to pause or resume the source. Pitch 0
    // is sent above as 0.001 and held here.
    v.heldByPitch = p.pitch < kHoldPitch;
  }

  // Acts only where the wanted and the actual state differ, since playing a source that already
  // plays would restart it. A begun source that has stopped matches no branch, so a finished clip
  // is not replayed by the next update. A voice started while held begins once the hold ends.
  void syncRunning(Voice& v) {
    bool run = !v.paused && !v.heldByPitch;
    ALint state = AL_INITIAL;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (run && !v.begun) {
      alSourcePlay(v.source);
      v.begun = true;
    } else if (run && state == AL_PAUSED) {
      alSourcePlay(v.source);
    } else if (!run && state == AL_PLAYING) {
      alSourcePause(v.source);
    }
  }
};

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl, bool loopback)
    : impl_(std::move(impl)), loopback_(loopback) {}

OpenAlBackend::~OpenAlBackend() = default;

std::unique_ptr<OpenAlBackend> OpenAlBackend::openDevice(const std::string& deviceName, int maxVoices,
                                                         std::string* error) {
  auto impl = std::make_unique<Impl>();
  // Zero or negative settings still leave one voice.
  impl->maxVoices = std::max(maxVoices, 1);
  impl->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!impl->device) {
    if (error)
      *error = deviceName.empty() ? "OpenAL found no default output device"
                                  : "OpenAL could not open device '" + deviceName + "'";
    return nullptr;
  }
  // Counted before the context is made, because from here on a failed return destroys impl, which
  // closes the device and counts it down.
  ++gOpenDevices;
  impl->context = alcCreateContext(impl->device, nullptr);
  if (!impl->setUp(error)) return nullptr;
  ALCint frequency = 0;
  alcGetIntegerv(impl->device, ALC_FREQUENCY, 1, &frequency);
  impl->frequency = frequency;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl), false));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::openLoopback(int frequency, int maxVoices, std::string* error) {
  // Asked with a null device because none is open yet; the functions below are looked up the same
  // way.
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    if (error) *error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
    return nullptr;
  }
  auto openLoopbackDevice =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoopbackDevice || !formatSupported || !render) {
    if (error) *error = "OpenAL's loopback functions are missing";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->maxVoices = std::max(maxVoices, 1);
  impl->renderSamples = render;
  impl->frequency = frequency;
  impl->device = openLoopbackDevice(nullptr);
  if (!impl->device) {
    if (error) *error = "OpenAL could not open a loopback device";
    return nullptr;
  }
  ++gOpenDevices;
  if (formatSupported(impl->device, frequency, ALC_STEREO_SOFT, ALC_SHORT_SOFT) != ALC_TRUE) {
    if (error)
      *error = "OpenAL's loopback device cannot render 16-bit stereo at " + std::to_string(frequency) + " Hz";
    return nullptr;
  }
  // Key and value pairs closed by a 0. A loopback device has no hardware to take a format from, so
  // the context must be given channels, sample type and rate.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT,
                               ALC_FREQUENCY,
                               frequency,
                               0};
  impl->context = alcCreateContext(impl->device, attributes);
  if (!impl->setUp(error)) return nullptr;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl), true));
}

void OpenAlBackend::start(const VoiceInfo& info, const VoiceParams& params, double offset) {
  impl_->makeCurrent();
  // The buffer comes before the source, so a clip that cannot play does not cut another sound
  // short.
  ALuint buffer = impl_->bufferFor(info.clip);
  if (!buffer) return;  // an empty clip: nothing to hear
  Impl::Voice v;
  if (!impl_->acquireSource(v.source)) return;
  v.clip = info.clip;
  v.oneShot = info.oneShot;
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
  impl_->apply(v, params);
  // Set before playing, so a voice that starts partway in does not let the clip's beginning be
  // heard.
  if (offset > 0.0) alSourcef(v.source, AL_SEC_OFFSET, static_cast<float>(offset));
  impl_->syncRunning(v);
  impl_->voices[info.id] = std::move(v);
}

// An unknown id is normal here: acquireSource() may have cut the voice without telling the caller,
// or start() may never have made it.
void OpenAlBackend::update(uint64_t id, const VoiceParams& params) {
  auto it = impl_->voices.find(id);
  if (it == impl_->voices.end()) return;
  impl_->makeCurrent();
  impl_->apply(it->second, params);
  impl_->syncRunning(it->second);
}

void OpenAlBackend::seek(uint64_t id, double offset) {
  auto it = impl_->voices.find(id);
  if (it == impl_->voices.end()) return;
  impl_->makeCurrent();
  Impl::Voice& v = it->second;
  ALint state = AL_INITIAL;
  // Read the state first: a stopped source only stores the new offset for its next play, so it
  // needs the restart below, while a playing one jumps at once.
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  alSourcef(v.source, AL_SEC_OFFSET, static_cast<float>(offset));
  // A clip OpenAL already finished is started again from the new place.
  if (state == AL_STOPPED && !v.paused && !v.heldByPitch) alSourcePlay(v.source);
}

// Clearing the game's pause does not resume a voice still held by pitch 0; both holds must be
// gone.
void OpenAlBackend::setPaused(uint64_t id, bool paused) {
  auto it = impl_->voices.find(id);
  if (it == impl_->voices.end()) return;
  impl_->makeCurrent();
  it->second.paused = paused;
  impl_->syncRunning(it->second);
}

void OpenAlBackend::stop(uint64_t id) {
  auto it = impl_->voices.find(id);
  if (it == impl_->voices.end()) return;
  impl_->makeCurrent();
  // The source lets go of the buffer before the erase drops the voice's hold on the clip, after
  // which endFrame() may delete that buffer.
  impl_->release(it->second);
  impl_->voices.erase(it);
}

void OpenAlBackend::endFrame() {
  // Buffers of clips nobody holds any more (voices hold theirs) go back to OpenAL.
  bool current = false;
  for (auto it = impl_->buffers.begin(); it != impl_->buffers.end();) {
    if (!it->second.clip.expired()) {
      ++it;
      continue;
    }
    // The context is selected only once a dead clip turns up, so a frame without one makes no
    // OpenAL calls here.
    if (!current) impl_->makeCurrent(), current = true;
    alDeleteBuffers(1, &it->second.buffer);
    it = impl_->buffers.erase(it);
  }
}

// A loopback device moves on only as it is rendered: 480 frames at 48000 Hz advance the playing
// sources by 10 ms.
bool OpenAlBackend::renderLoopback(int16_t* out, int frames) {
  if (!loopback_ || !impl_->renderSamples || frames <= 0) return false;
  impl_->makeCurrent();
  impl_->renderSamples(impl_->device, out, frames);
  return true;
}

int OpenAlBackend::loopbackFrequency() const { return loopback_ ? impl_->frequency : 0; }

// Asks OpenAL about each source, because the voice map also holds paused voices and ones that have
// played out.
int OpenAlBackend::playingSourceCount() const {
  impl_->makeCurrent();
  int n = 0;
  for (const auto& [id, v] : impl_->voices) {
    ALint state = AL_INITIAL;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) ++n;
  }
  return n;
}

// Still includes buffers of clips that are gone until the next endFrame() clears them.
int OpenAlBackend::bufferCount() const { return static_cast<int>(impl_->buffers.size()); }

// Gives back the converted position, so a positioned voice with direction (0, 0, 1) reads as (0,
// 0, -1).
bool OpenAlBackend::sourcePosition(uint64_t id, Vector3* alPosition) const {
  auto it = impl_->voices.find(id);
  if (it == impl_->voices.end() || !alPosition) return false;
  impl_->makeCurrent();
  alGetSource3f(it->second.source, AL_POSITION, &alPosition->x, &alPosition->y, &alPosition->z);
  return true;
}

int OpenAlBackend::openDeviceCount() { return gOpenDevices; }

}  // namespace engine
