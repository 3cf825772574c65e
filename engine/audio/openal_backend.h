// OpenAlBackend: sound through OpenAL Soft. Each voice gets an OpenAL source from a pool (at most
// maxVoices; when all are busy the oldest one-shot is cut for the new sound); each clip is
// uploaded once into an OpenAL buffer shared by every voice that plays it, and freed when the
// clip itself is gone. Every source is placed relative to the listener, from the direction and
// distance fade the AudioSystem computed, so OpenAL only pans and mixes; our left-handed
// listener frame (Z forward) becomes OpenAL's right-handed one (-Z forward) here and nowhere else.
//
// openDevice() plays through a real output device; openLoopback() renders into memory with
// renderLoopback() (ALC_SOFT_loopback), which needs no sound hardware at all. Made and used by
// the AudioSystem on the main thread. OpenAL headers stay inside the .cpp.
#pragma once

#include "engine/audio/audio_backend.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class OpenAlBackend final : public AudioBackend {
 public:
  // nullptr, with the reason in *error, when OpenAL cannot open the device.
  static std::unique_ptr<OpenAlBackend> openDevice(const std::string& deviceName, int maxVoices,
                                                   std::string* error);
  static std::unique_ptr<OpenAlBackend> openLoopback(int frequency, int maxVoices, std::string* error);
  ~OpenAlBackend() override;

  std::string_view name() const override { return loopback_ ? "OpenAL loopback" : "OpenAL"; }
  void start(const VoiceInfo& info, const VoiceParams& params, double offset) override;
  void update(uint64_t id, const VoiceParams& params) override;
  void seek(uint64_t id, double offset) override;
  void setPaused(uint64_t id, bool paused) override;
  void stop(uint64_t id) override;
  void endFrame() override;

  // Loopback devices only: mixes `frames` stereo 16-bit frames of what is playing into `out`
  // (2 × frames values). Returns false on an output device.
  bool renderLoopback(int16_t* out, int frames);
  int loopbackFrequency() const;
  // Voices that hold an OpenAL source that is playing now (not paused, not finished).
  int playingSourceCount() const;
  int bufferCount() const;
  // Where OpenAL holds voice `id` (OpenAL's axes, listener-relative); false for unknown voices.
  bool sourcePosition(uint64_t id, Vector3* alPosition) const;
  // OpenAL devices open in this process right now (headless runs keep this at 0).
  static int openDeviceCount();

 private:
  struct Impl;
  explicit OpenAlBackend(std::unique_ptr<Impl> impl, bool loopback);
  std::unique_ptr<Impl> impl_;
  bool loopback_;
};

}  // namespace engine
