/*
 * Checks the catalogue's names, then runs checkSoundSet on a scratch copy of the committed sounds,
 * first intact and then with three files spoiled in different ways.
 */
#include "tools/sound_synth/sound_set.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>

#include "engine/core/log.h"
#include "test_folder.h"
#include "tools/sound_synth/audio_file.h"
#include "tools/sound_synth/sound_catalogue.h"

namespace engine::sound_synth {
namespace {

TEST(SoundCatalogue, FileNamesAreUniqueSnakeCase) {
  std::set<std::string> seen;
  for (const SoundEntry& entry : soundCatalogue()) {
    // insert reports false for a name already in the set.
    EXPECT_TRUE(seen.insert(entry.fileName()).second) << entry.fileName() << " twice";
    for (char c : entry.name) {
      // The cast matters because islower and isdigit are undefined for negative char values.
      EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)) ||
                  std::isdigit(static_cast<unsigned char>(c)) || c == '_')
          << entry.name;
    }
    EXPECT_FALSE(entry.description.empty()) << entry.name;
  }
}

TEST(SoundSet, CheckPassesTheCommittedSetAndNamesEachBrokenFile) {
  // Tests run from the repository root, where the committed set lives.
  const std::filesystem::path committed = "assets/audio";
  ASSERT_TRUE(std::filesystem::exists(committed / "README.md")) << "run from the repo root";
  TestFolder folder;
  for (const SoundEntry& entry : soundCatalogue()) {
    std::filesystem::copy_file(committed / entry.fileName(), folder.path() / entry.fileName());
  }
  // The intact copy has to pass first, so that the failures below come from the three changes
  // alone.
  EXPECT_EQ(checkSoundSet(folder.path()), 0);

  std::string error;
  // A readable file of pure zeros, so it fails for its silence and not for its format.
  ASSERT_TRUE(writeAudioFile(folder.path() / "ui_click.wav", Signal(4410, 0.0f), kSampleRate,
                             AudioFormat::Wav16, 0.0, &error))
      << error;
  std::filesystem::remove(folder.path() / "jump.wav");
  std::ofstream(folder.path() / "explosion.ogg", std::ios::trunc) << "not audio";

  // Capturing starts after the clean run, so the counts cover the second check only.
  LogCapture log;
  // The result is a status, 1 for three bad files; the number appears in the log.
  EXPECT_EQ(checkSoundSet(folder.path()), 1);
  EXPECT_EQ(log.countContaining("ui_click.wav: silent"), 1);
  EXPECT_EQ(log.countContaining("jump.wav: missing"), 1);
  EXPECT_EQ(log.countContaining("explosion.ogg: unreadable"), 1);
  EXPECT_EQ(log.countContaining("Sound check failed for 3 file(s)"), 1);
}

}  // namespace
}  // namespace engine::sound_synth
