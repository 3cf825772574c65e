// AudioBackend: the sound device behind the AudioSystem. The system decides what sounds, how
// loud, how fast and from where (in the listener's own frame, our axes: X right, Y up, Z forward),
// and keeps every voice's play position itself, so game logic sees the same timing on every
// device. A backend only turns those decisions into sound: OpenAlBackend on a real or loopback
// OpenAL device, NullAudioBackend (headless) by writing them down.
//
// Called by AudioSystem only, on the main thread: start, stop, pause and seek as soon as game code
// asks (so a sound is never a frame late), update once at the end of each frame. Voice ids count up
// from 1 in start order and are never reused within one system.
#pragma once

#include "engine/math/vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClip;

// What a voice sounds like this frame.
struct VoiceParams {
  // Source volume × one-shot scale × listener master volume (0 when muted), 0..1.
  float volume = 1.0f;
  // Distance fade for 3D voices, blended by the spatial blend (1 for 2D voices), 0..1.
  float attenuation = 1.0f;
  float pitch = 1.0f;  // playback rate; 0 holds the sound where it is
  bool loop = false;
  // Direction of the sound from the listener, in the listener's frame (our axes), scaled by the
  // spatial blend: zero for 2D sounds, a unit vector for fully 3D ones.
  Vector3 direction = {};
  float spatialBlend = 0.0f;
};

// Who plays a voice, for the device and for the headless recording.
struct VoiceInfo {
  uint64_t id = 0;
  std::shared_ptr<const AudioClip> clip = {};
  std::string sourceName = {};  // the source's game object name
  bool oneShot = false;
  Vector3 position = {};  // the source's world position at the start
  double gameTime = 0.0;  // scaled game time at the start
  uint64_t frame = 0;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;
  // Starts a voice `offset` seconds into its clip.
  virtual void start(const VoiceInfo& info, const VoiceParams& params, double offset) = 0;
  virtual void update(uint64_t id, const VoiceParams& params) = 0;
  virtual void seek(uint64_t id, double offset) = 0;
  virtual void setPaused(uint64_t id, bool paused) = 0;
  virtual void stop(uint64_t id) = 0;
  // Once per frame after every voice change (frees what is no longer used).
  virtual void endFrame() {}
};

}  // namespace engine
