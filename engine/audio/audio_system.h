// AudioSystem: the audio module's place in the frame. It owns the sound device (an OpenAL
// device, or the recording null device in headless runs and when no device opens), starts and
// stops voices as AudioSources ask, and at the end of every frame (after the game's late updates
// and destructions) moves every voice's clock on, ends clips that played through, and sends
// each voice's volume, pitch, loop and direction from the active AudioListener to the device.
//
// Install it once per Engine with installAudio(); components find it through the Engine.
// Game tests read what was played with played() and what sounds now with sounding().
// Main thread only.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sound_started.h"
#include "engine/core/engine_system.h"
#include "engine/math/quaternion.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioListener;
class Engine;

enum class AudioDevice {
  Auto,            // the null device when the engine is headless, else the default OpenAL device
  Null,            // the recording null device: no hardware, no OpenAL
  OpenAl,          // an OpenAL output device (deviceName, or the system default)
  OpenAlLoopback,  // OpenAL rendering into memory (ALC_SOFT_loopback), for tests and capture
};

struct AudioConfig {
  AudioDevice device = AudioDevice::Auto;
  std::string deviceName = {};  // OpenAL device name; empty for the default
  int maxVoices = 64;           // sounds at once on an OpenAL device; the oldest one-shot yields
  int loopbackFrequency = 48000;
};

class AudioSystem final : public EngineSystem {
 public:
  AudioSystem(Engine& engine, AudioConfig config = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  void endFrame() override;

  AudioBackend& backend() { return *backend_; }
  std::string_view backendName() const { return backend_->name(); }
  // True when a device was asked for but could not be opened and the null device stands in.
  bool fellBack() const { return fellBack_; }

  // Every sound started since the system was made (or since clearPlayed()), in order. Only the
  // null device records; on an OpenAL device this is empty.
  const std::vector<PlayRecord>& played() const;
  // How many of the recorded sounds played `clip` (its asset path or code-given name).
  int timesPlayed(std::string_view clip) const;
  void clearPlayed();
  // What the null device is playing now, in start order (empty on an OpenAL device).
  std::vector<SoundingVoice> sounding() const;

  // Listeners told about every sound as it starts (see sound_started.h); the token removes one.
  int onSoundStarted(SoundStartedListeners::Fn fn) { return soundStarted_.add(std::move(fn)); }
  void removeSoundStartedListener(int token) { soundStarted_.remove(token); }

  AudioListener* activeListener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

 private:
  friend class AudioSource;
  friend class AudioListener;
  using Voice = AudioSource::Voice;

  struct ListenerFrame {
    Vector3 position;
    Quaternion inverseRotation;
  };

  void adoptExisting();
  void addSource(AudioSource& source);
  void removeSource(AudioSource& source);  // stops its voices
  void addListener(AudioListener& listener);
  void removeListener(AudioListener& listener);

  void play(AudioSource& source);
  void playOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale);
  void stopAll(AudioSource& source);
  void setPaused(AudioSource& source, bool paused);
  void seek(AudioSource& source, Voice& voice, float seconds);

  void startVoice(AudioSource& source, Voice voice);
  ListenerFrame listenerFrame() const;
  VoiceParams paramsFor(const AudioSource& source, const Voice& voice, const ListenerFrame& ear) const;

  Engine& engine_;
  AudioConfig config_;
  std::unique_ptr<AudioBackend> backend_;
  NullAudioBackend* recorder_ = nullptr;  // backend_ when it records
  bool fellBack_ = false;
  SoundStartedListeners soundStarted_;
  uint64_t nextVoiceId_ = 1;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;  // enable order; the last one hears
  std::set<uint64_t> warnedListeners_;
};

// Adds the AudioSystem to `engine` (once; a second call returns the first system).
AudioSystem& installAudio(Engine& engine, AudioConfig config = {});

}  // namespace engine
