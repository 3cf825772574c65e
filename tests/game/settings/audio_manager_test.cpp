// The level's AudioManager beyond the shared volume panel: its frame-rate label, a level
// without a settings panel, and the one-shot player without a source.
#include "settings_fixture.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/time.h"
#include "engine/storage/prefs.h"
#include "engine/ui/text.h"
#include "game/settings/audio_manager.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace settings_test;

namespace {

// The label starts as a dash, so the first text the manager writes can be told from no write at
// all.
constexpr const char* kLabelScene = R"({"objects": [
  { "id": "label", "name": "FpsLabel", "components": [ { "type": "Text", "text": "-" } ] },
  { "id": "audio", "name": "Audio", "components": [ { "type": "AudioSource", "playOnAwake": false },
    { "type": "AudioManager", "FrameRate": { "ref": "label" }, "updateInterval": 1 } ] } ]})";

struct LabelCase {
  const char* name;
  int frames;  // frames in one label window
  float windowSeconds;
  float timeScale;
  const char* shown;  // the number the label shows
};
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

// Fixes the length of every frame, so a number of steps stands for an exact stretch of real time.
engine::testing::WorldOptions frameTime(float seconds) {
  engine::testing::WorldOptions options;
  options.fixedDeltaTime = seconds;
  return options;
}

class FrameRateLabel : public ::testing::TestWithParam<LabelCase> {};

}  // namespace

TEST_P(FrameRateLabel, ShowsTheRealFramesPerSecondRoundedUpOncePerInterval) {
  const LabelCase& c = GetParam();
  // The window is split evenly over its frames so that the last one crosses the one second
  // interval. For 45 frames in 1.02 s each lasts about 0.0227 s: 44 of them make 0.997 s, just
  // short, and the 45th completes the window.
  SettingsWorld w(frameTime(c.windowSeconds / c.frames));
  ASSERT_TRUE(w.world.loadSceneJson(kLabelScene));
  // With a scale of 0 game time does not advance, so the label can change in that case only if the
  // interval is measured in real time.
  Time::setTimeScale(c.timeScale);
  auto& manager = w.get<AudioManager>("Audio");
  auto& label = w.get<Text>("FpsLabel");

  w.step(c.frames - 1);
  EXPECT_EQ(label.text, "-") << "nothing shown before a whole interval has passed";
  EXPECT_EQ(manager.frameCount, c.frames - 1);

  w.step();
  EXPECT_EQ(label.text, fmt::format("Frame Rate: <color=#B7003D>{}</color> FPS", c.shown));
  EXPECT_EQ(manager.frameCount, 0);
  // The part of the window beyond the interval, 0.02 s in the first case, is dropped and not
  // carried into the next one.
  EXPECT_FLOAT_EQ(manager.elapsedTime, 0.0f);
}

// Rounding to the nearest would show 44 and 11 in the first two cases, which sets rounding up
// apart from it. Four frames in exactly one second give a whole 4, which must not become 5.
INSTANTIATE_TEST_SUITE_P(
    Windows, FrameRateLabel,
    ::testing::Values(LabelCase{"FortyFiveFramesInOnePointOTwoSecondsRoundUp", 45, 1.02f, 1.0f, "45"},
                      LabelCase{"TwelveFramesInOnePointOEightSecondsRoundUp", 12, 1.08f, 1.0f, "12"},
                      LabelCase{"AWholeRateIsShownAsItIsWhenTheWindowEndsExactly", 4, 1.0f, 1.0f, "4"},
                      LabelCase{"PausedGameStillCountsRealTime", 45, 1.02f, 0.0f, "45"}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

TEST(AudioManager, WithoutALabelTheFrameCounterStillStartsOverEachInterval) {
  // The scene sets no interval, so this rests on the default running out with the fourth
  // quarter-second frame and not with the third.
  SettingsWorld w(frameTime(0.25f));
  ASSERT_TRUE(w.world.loadSceneJson(R"({"objects": [
    { "name": "Audio", "components": [ { "type": "AudioSource" }, { "type": "AudioManager" } ] } ]})"));
  auto& manager = w.get<AudioManager>("Audio");
  w.step(3);
  EXPECT_EQ(manager.frameCount, 3);
  w.step();
  EXPECT_EQ(manager.frameCount, 0);
  EXPECT_FLOAT_EQ(manager.elapsedTime, 0.0f);
  EXPECT_EQ(w.world.log().countLevel(LogLevel::Error), 0);
}

TEST(AudioManager, ALevelWithoutSlidersAppliesTheStoredVolumes) {
  SettingsWorld w;
  Prefs::setInt("Sound_Play", -1);
  Prefs::setFloat("BGM_Play", 0.25f);
  Prefs::setFloat("SFX_Play", 0.75f);
  ASSERT_TRUE(w.world.loadSceneJson(R"({"objects": [
    { "id": "music", "name": "Music", "components": [ { "type": "AudioSource", "playOnAwake": false } ] },
    { "id": "fx", "name": "Fx", "components": [ { "type": "AudioSource", "playOnAwake": false } ] },
    { "name": "Audio", "components": [ { "type": "AudioSource", "playOnAwake": false },
      { "type": "AudioManager", "bgmAS": [ { "ref": "music" } ], "sfxAS": [ { "ref": "fx" } ] } ] } ]})"));
  w.step();
  EXPECT_FLOAT_EQ(w.source("Music").volume, 0.25f);
  EXPECT_FLOAT_EQ(w.source("Fx").volume, 0.75f);

  // There are no sliders here to take a volume from, so losing focus must not replace the stored
  // values with anything else.
  w.engine().sendApplicationFocus(false);
  EXPECT_FLOAT_EQ(Prefs::getFloat("BGM_Play"), 0.25f) << "focus loss keeps what was stored";
  EXPECT_FLOAT_EQ(Prefs::getFloat("SFX_Play"), 0.75f);
  EXPECT_EQ(w.world.log().countLevel(LogLevel::Error), 0);
}

// Second comes after First in the scene and takes over Instance. Its sfxSource is set to the
// source on Other, yet the one on its own object must win.
TEST(AudioManager, TheNewestManagerIsTheInstanceAndTakesItsOwnObjectsSource) {
  SettingsWorld w;
  ASSERT_TRUE(w.world.loadSceneJson(R"({"objects": [
    { "id": "other", "name": "Other", "components": [ { "type": "AudioSource" } ] },
    { "name": "First", "components": [ { "type": "AudioSource" }, { "type": "AudioManager" } ] },
    { "name": "Second", "components": [ { "type": "AudioSource" },
      { "type": "AudioManager", "sfxSource": { "ref": "other" } } ] } ]})"));
  w.step();
  ASSERT_TRUE(AudioManager::Instance);
  EXPECT_EQ(&AudioManager::Instance->gameObject(), w.world.find("Second"));
  EXPECT_EQ(AudioManager::Instance->sfxSource.get(), &w.source("Second"));
}

TEST(AudioManager, PlaySFXWithoutASourceWarnsOnceAndPlaysNothing) {
  SettingsWorld w;
  ASSERT_TRUE(w.world.loadSceneJson(R"({"objects": [
    { "name": "Audio", "components": [ { "type": "AudioManager" } ] } ]})"));
  w.step();
  // A tenth of a second of non-silent mono sound: the clip itself is playable, so the missing
  // source is the reason that nothing is heard.
  auto clip = AudioClip::fromSamples("shot", std::vector<int16_t>(4410, 1000), 1, 44100);
  AudioManager::Instance->PlaySFX(clip);
  // The second call is what shows that the warning is not repeated, since the log must still hold
  // it once.
  AudioManager::Instance->PlaySFX(clip);
  w.step();
  EXPECT_EQ(w.world.log().countContaining("has no AudioSource to play sound effects"), 1);
  EXPECT_EQ(w.world.log().countLevel(LogLevel::Error), 0);
  EXPECT_TRUE(w.audio().played().empty());
}
