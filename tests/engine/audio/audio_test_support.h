// Shared pieces of the audio tests: tones made in code, sound files written with libsndfile into
// a temporary folder, and a headless engine with the audio module installed.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/class_wide.h"
#include "engine/core/core_types.h"
#include "engine/core/engine.h"

#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace engine::test {

// OpenAL, where a test reaches it, only ever sees its silent "null" output driver: no test plays
// through the machine's speakers or depends on a sound card. Set before any OpenAL call.
inline const bool kSilentOpenAl = (::setenv("ALSOFT_DRIVERS", "null", 1), true);

// Interleaved 16-bit sine samples, the same tone on every channel.
inline std::vector<int16_t> sineSamples(double seconds, int frequency, int channels = 1, double hz = 440.0,
                                        double amplitude = 0.5) {
  auto frames = static_cast<size_t>(std::llround(seconds * frequency));
  std::vector<int16_t> out(frames * channels);
  for (size_t f = 0; f < frames; ++f) {
    auto v =
        static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * f / frequency)));
    for (int c = 0; c < channels; ++c) out[f * channels + c] = v;
  }
  return out;
}

// A mono tone clip of `seconds` at 8 kHz (short, so clip lengths are exact in frames).
inline std::shared_ptr<AudioClip> tone(std::string name, double seconds, int frequency = 8000) {
  return AudioClip::fromSamples(std::move(name), sineSamples(seconds, frequency), 1, frequency);
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hollowrun-audio-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes float samples (interleaved, -1..1) as a sound file of `format` (SF_FORMAT_WAV |
// SF_FORMAT_PCM_16, SF_FORMAT_OGG | SF_FORMAT_VORBIS...). False when libsndfile refuses.
inline bool writeSoundFile(const std::filesystem::path& file, int format, int channels, int frequency,
                           const std::vector<float>& samples) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = frequency;
  info.format = format;
  SNDFILE* sf = sf_open(file.string().c_str(), SFM_WRITE, &info);
  if (!sf) return false;
  sf_count_t frames = static_cast<sf_count_t>(samples.size() / channels);
  bool ok = sf_writef_float(sf, samples.data(), frames) == frames;
  sf_close(sf);
  return ok;
}

// A headless engine with the core and audio types registered, class-wide state reset and the
// audio module installed on the recording null device.
struct AudioWorld {
  explicit AudioWorld(AudioConfig config = {}) {
    registerCoreTypes();
    registerAudioTypes();
    ClassWideRegistry::resetAll();
    audio = &installAudio(engine, std::move(config));
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.tick(kDt);
  }
  AudioSource* source(const std::string& name, std::shared_ptr<AudioClip> clip = nullptr) {
    GameObject* go = engine.createGameObject(name);
    auto* s = go->addComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
  }

  static constexpr float kDt = 1.0f / 64.0f;  // exact in binary, so clip ends fall on frames
  Engine engine{EngineConfig{.headless = true}};
  AudioSystem* audio = nullptr;
};

}  // namespace engine::test
