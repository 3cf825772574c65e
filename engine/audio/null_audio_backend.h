// NullAudioBackend: the headless sound device. It needs no sound hardware and no OpenAL: it writes
// down every sound that starts (clip, source object, effective volume, pitch, loop, game time)
// and keeps the current state of every voice that is sounding, so game tests can assert on what
// the player would hear ("the pistol shot played at volume 0.35", "the breathing loop now runs at
// pitch 1.5"). It is also what a desktop falls back to when no sound device can be opened.
//
// Owned by the AudioSystem; read through AudioSystem::played() and AudioSystem::sounding().
#pragma once

#include "engine/audio/audio_backend.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// One sound that started.
struct PlayRecord {
  std::string clip;     // the clip's asset path ("audio/pistol_shot.wav") or code-given name
  std::string source;   // the playing source's game object name
  float volume = 1.0f;  // source volume × one-shot scale × listener volume (0 when muted)
  float pitch = 1.0f;
  bool loop = false;
  bool oneShot = false;
  float spatialBlend = 0.0f;
  float attenuation = 1.0f;  // distance fade at the start (1 for 2D sounds)
  Vector3 position;          // the source's world position at the start
  double time = 0.0;         // scaled game time when it started
  uint64_t frame = 0;
};

// A voice the device is playing now, with the values it received last.
struct SoundingVoice {
  uint64_t id = 0;
  std::string clip;
  std::string source;
  bool oneShot = false;
  bool paused = false;
  VoiceParams params;
};

class NullAudioBackend final : public AudioBackend {
 public:
  std::string_view name() const override { return "null"; }
  void start(const VoiceInfo& info, const VoiceParams& params, double offset) override;
  void update(uint64_t id, const VoiceParams& params) override;
  void seek(uint64_t id, double offset) override {}
  void setPaused(uint64_t id, bool paused) override;
  void stop(uint64_t id) override;

  // The record keeps the latest sounds: past kMaxRecords the older half is dropped, so a long
  // session on the fallback device does not grow without end.
  static constexpr size_t kMaxRecords = 100000;
  const std::vector<PlayRecord>& played() const { return played_; }
  void clearPlayed() { played_.clear(); }
  // Voices in the order they started.
  std::vector<SoundingVoice> sounding() const;

 private:
  std::vector<PlayRecord> played_;
  std::map<uint64_t, SoundingVoice> voices_;
};

}  // namespace engine
