// AudioControlSettings: the stored volumes reach a scene's sources as the object is created.
#include "settings_fixture.h"

#include "engine/storage/prefs.h"
#include "game/settings/audio_control_settings.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace settings_test;

namespace {

// The effects list holds two sources, so a volume that reached only the first entry would be
// noticed.
constexpr const char* kScene = R"({"objects": [
  { "id": "music", "name": "Music", "components": [ { "type": "AudioSource", "playOnAwake": false } ] },
  { "id": "fx1", "name": "Fx1", "components": [ { "type": "AudioSource", "playOnAwake": false } ] },
  { "id": "fx2", "name": "Fx2", "components": [ { "type": "AudioSource", "playOnAwake": false } ] },
  { "name": "Settings", "components": [ { "type": "AudioControlSettings", "bgmAS": { "ref": "music" },
      "sfxAS": [ { "ref": "fx1" }, { "ref": "fx2" } ] } ] } ]})";

struct StoredCase {
  const char* name;
  bool stored;
  // When nothing is stored, these are the defaults the component must fall back on.
  float music, effects;  // what is stored (when stored) and what the sources get
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StoredCase. Failures then print the case's name instead of the struct's bytes.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class ContinueSettings : public ::testing::TestWithParam<StoredCase> {};

}  // namespace

TEST_P(ContinueSettings, SetsTheSourcesAtCreation) {
  const StoredCase& c = GetParam();
  SettingsWorld w;
  // The values must be in the store before the scene loads, because the component reads them while
  // it is being created.
  if (c.stored) {
    Prefs::setInt("Sound_Play", -1);
    Prefs::setFloat("BGM_Play", c.music);
    Prefs::setFloat("SFX_Play", c.effects);
  }
  ASSERT_TRUE(w.world.loadSceneJson(kScene));
  // No frame has run: creation alone applies the volumes.
  EXPECT_FLOAT_EQ(w.source("Music").volume, c.music);
  EXPECT_FLOAT_EQ(w.source("Fx1").volume, c.effects);
  EXPECT_FLOAT_EQ(w.source("Fx2").volume, c.effects);
  EXPECT_FLOAT_EQ(w.get<AudioControlSettings>("Settings").BGMAudio, c.music);
  // In the case without stored volumes the key must still be missing afterwards, so the defaults
  // are used but not written back.
  EXPECT_EQ(Prefs::hasKey("BGM_Play"), c.stored) << "it only reads";
}

// A stored 0 has to stay silent and must not be taken for a missing value, which would play at
// 0.12 and 0.35.
INSTANTIATE_TEST_SUITE_P(
    Stores, ContinueSettings,
    ::testing::Values(StoredCase{"StoredVolumes", true, 0.6f, 0.05f},
                      StoredCase{"StoredSilence", true, 0.0f, 0.0f},
                      StoredCase{"NothingStoredYetPlaysAtTheDefaults", false, 0.12f, 0.35f}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

// Both references are left out of the scene, and the step runs a first frame as well, so neither
// creation nor update may log an error over them.
TEST(AudioControlSettingsScene, WorksWithoutAMusicSourceOrEffects) {
  SettingsWorld w;
  ASSERT_TRUE(w.world.loadSceneJson(R"({"objects": [
    { "name": "Settings", "components": [ { "type": "AudioControlSettings" } ] } ]})"));
  w.step();
  EXPECT_EQ(w.world.log().countLevel(LogLevel::Error), 0);
}
