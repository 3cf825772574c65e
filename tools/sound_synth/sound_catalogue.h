// SoundCatalogue: the game's whole sound set as data: file name, format, whether it loops, what
// it is, and the recipe that makes it. The tool's --out mode makes every entry, --check verifies
// every entry's file, and the README of assets/audio is written from the same list, so the
// three never disagree. Built once on first use; read-only afterwards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/sound_synth/audio_file.h"
#include "tools/sound_synth/signal.h"

namespace engine::sound_synth {

enum class SoundKind {
  Effect,  // played once
  Loop,    // effect the game loops (breathing, countdown): must join seamlessly
  Music,   // background music loop: must join seamlessly
};

struct SoundEntry {
  std::string name;  // file stem, snake_case: "pistol_shot"
  AudioFormat format = AudioFormat::Wav16;
  SoundKind kind = SoundKind::Effect;
  std::string description;
  std::function<Signal()> make;
  double vorbisQuality = 0.4;    // Ogg only: 0..1
  int sampleRate = kSampleRate;  // kSampleRate, or half of it for dark music (smaller files)

  std::string fileName() const { return name + extensionOf(format); }
  bool loops() const { return kind != SoundKind::Effect; }
};

const std::vector<SoundEntry>& soundCatalogue();

// The finished sound of `entry`: its recipe at the entry's sample rate, peak-normalised to
// -1 dBFS.
Signal renderSound(const SoundEntry& entry);

}  // namespace engine::sound_synth
