#include "tools/sound_synth/sound_set.h"

#include <fmt/format.h>

#include <fstream>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "tools/sound_synth/audio_file.h"
#include "tools/sound_synth/sound_catalogue.h"
#include "tools/sound_synth/sound_check.h"

namespace engine::sound_synth {

namespace {

void printStats(const std::string& fileName, const SoundStats& stats, bool loops) {
  fmt::print("{:<28} {:6.2f} s  peak {:6.1f} dBFS  rms {:6.1f} dBFS", fileName, stats.seconds, stats.peakDb,
             stats.rmsDb);
  if (loops) fmt::print("  seam step {:.4f} (near it {:.4f})", stats.seamStep, stats.nearSeamStep);
  fmt::print("\n");
}

struct ReadmeRow {
  std::string fileName;
  std::string description;
  double seconds;
  uintmax_t bytes;
};

bool writeReadme(const std::filesystem::path& folder, const std::vector<ReadmeRow>& rows) {
  std::ofstream out(folder / "README.md", std::ios::trunc);
  if (!out) return false;
  uintmax_t total = 0;
  for (const ReadmeRow& row : rows) total += row.bytes;
  out << "# Sound set\n\n"
         "Every file here is made by our own synthesiser, `tools/sound_synth`, from fixed seeds:\n"
         "regenerate with `hollowrun_sound_synth --out assets/audio` and verify with\n"
         "`hollowrun_sound_synth --check assets/audio` (also run by CTest). Do not edit the files\n"
         "by hand; change the recipe and regenerate.\n\n"
         "All files are mono and peak-normalised to -1 dBFS. Effects are 44100 Hz; short ones\n"
         "are 16-bit WAV, long ones Ogg Vorbis. The music is Ogg Vorbis at 22050 Hz. Loops\n"
         "(`breathing_loop`, `final_countdown`, `music_*`) join end to start without a seam.\n\n"
         "| File | What it is | Length | Size |\n"
         "|---|---|---|---|\n";
  for (const ReadmeRow& row : rows) {
    out << fmt::format("| `{}` | {} | {:.2f} s | {:.0f} KB |\n", row.fileName, row.description, row.seconds,
                       static_cast<double>(row.bytes) / 1024.0);
  }
  out << fmt::format("\n{} files, {:.0f} KB in total.\n", rows.size(), static_cast<double>(total) / 1024.0);
  return static_cast<bool>(out);
}

}  // namespace

int writeSoundSet(const std::filesystem::path& folder, const std::string& only) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    Log::error("Cannot create the output folder {}: {}", folder.string(), ec.message());
    return 1;
  }
  int failures = 0;
  std::vector<ReadmeRow> rows;
  for (const SoundEntry& entry : soundCatalogue()) {
    if (!only.empty() && entry.name.find(only) == std::string::npos) continue;
    const Signal signal = renderSound(entry);
    const std::filesystem::path path = folder / entry.fileName();
    std::string error;
    if (!writeAudioFile(path, signal, entry.sampleRate, entry.format, entry.vorbisQuality, &error)) {
      Log::error("{}: {}", entry.fileName(), error);
      ++failures;
      continue;
    }
    const SoundStats stats = measureSound(signal, entry.sampleRate);
    printStats(entry.fileName(), stats, entry.loops());
    rows.push_back(
        {entry.fileName(), entry.description, stats.seconds, std::filesystem::file_size(path, ec)});
  }
  if (only.empty() && !writeReadme(folder, rows)) {
    Log::error("Cannot write {}", (folder / "README.md").string());
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}

int checkSoundSet(const std::filesystem::path& folder) {
  std::vector<std::string> failed;
  std::set<std::string> expected;
  for (const SoundEntry& entry : soundCatalogue()) {
    const std::string fileName = entry.fileName();
    expected.insert(fileName);
    const std::filesystem::path path = folder / fileName;
    std::string problem;
    if (!std::filesystem::exists(path)) {
      problem = "missing";
    } else {
      std::string error;
      const std::optional<LoadedAudio> audio = readAudioFile(path, &error);
      if (!audio) {
        problem = error;
      } else {
        const SoundStats stats = measureSound(audio->samples, audio->sampleRate);
        printStats(fileName, stats, entry.loops());
        problem = findProblem(stats, entry.loops());
        if (problem.empty() && audio->channels != 1) problem = "not mono";
        if (problem.empty() && audio->sampleRate != 44100 && audio->sampleRate != 22050) {
          problem = fmt::format("unexpected sample rate {} Hz", audio->sampleRate);
        }
      }
    }
    if (!problem.empty()) {
      Log::error("{}: {}", fileName, problem);
      failed.push_back(fileName);
    }
  }
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = item.path().filename().string();
    const std::string ext = item.path().extension().string();
    if ((ext == ".wav" || ext == ".ogg") && !expected.contains(name)) {
      Log::warning("{}: not made by the synthesiser (left over from an older set?)", name);
    }
  }
  if (!failed.empty()) {
    std::string list;
    for (const std::string& name : failed) list += (list.empty() ? "" : ", ") + name;
    Log::error("Sound check failed for {} file(s): {}", failed.size(), list);
    return 1;
  }
  fmt::print("All {} sounds present and sound.\n", expected.size());
  return 0;
}

}  // namespace engine::sound_synth
