// The volume settings both slider panels share (the level's AudioManager and the main menu's
// AudioController): first-launch defaults and their keys, later launches, moving the sliders
// and storing them when the game loses focus.
#include "settings_fixture.h"

#include "engine/storage/prefs.h"
#include "game/settings/audio_controller.h"
#include "game/settings/audio_manager.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using namespace settings_test;

namespace {

// Runs each test once per slider panel, through a record that names the component type and its
// effects slider field and can read its soundPlay. The record fills in the scene JSON, load()
// builds that scene and steps one frame, and two helpers then compare the live state (sliders and
// sources) and the stored preferences separately. Keeping them apart lets a test show a slider
// that has moved while the stored value hasn't. A test that simulates a later launch must write
// its preferences before load(), because the panel has already applied them when load() returns.
struct Panel {
  const char* type;
  const char* effectsSliderField;
  std::function<int(GameObject&)> soundPlay;
};
// GoogleTest finds this overload by argument-dependent lookup, so a failing parameter is printed
// as its type name instead of raw bytes.
void PrintTo(const Panel& c, std::ostream* os) { *os << c.type; }

std::string panelScene(const Panel& p) {
  // In the fmt part doubled braces are literal ones; only the two single pairs take values, first
  // the component type, then the effects slider's field name.
  return "{\"objects\": [" + volumeRig() +
         fmt::format(R"(
    {{ "id": "audio", "name": "Audio", "components": [ {{ "type": "AudioSource", "playOnAwake": false }},
      {{ "type": "{}", "bgmAS": [ {{ "ref": "music1" }}, {{ "ref": "music2" }} ],
        "sfxAS": [ {{ "ref": "fx1" }}, {{ "ref": "fx2" }} ],
        "BGMslider": {{ "ref": "bgmSlider" }}, "{}": {{ "ref": "sfxSlider" }} }} ] }} ]}})",
                     p.type, p.effectsSliderField);
}

class VolumePanel : public ::testing::TestWithParam<Panel> {
 protected:
  void load() {
    ASSERT_TRUE(w.world.loadSceneJson(panelScene(GetParam())));
    w.step();
  }
  int soundPlay() { return GetParam().soundPlay(*w.world.find("Audio")); }
  void expectVolumes(float music, float effects) {
    EXPECT_FLOAT_EQ(w.slider("BgmSlider").value(), music);
    EXPECT_FLOAT_EQ(w.slider("SfxSlider").value(), effects);
    for (const char* s : {"Music1", "Music2"}) EXPECT_FLOAT_EQ(w.source(s).volume, music) << s;
    for (const char* s : {"Fx1", "Fx2"}) EXPECT_FLOAT_EQ(w.source(s).volume, effects) << s;
  }
  void expectStored(int soundPlayKey, float music, float effects) {
    // The fallback 99 is a value no test stores, so a missing key fails the comparison instead of
    // passing as a default.
    EXPECT_EQ(Prefs::getInt("Sound_Play", 99), soundPlayKey);
    EXPECT_FLOAT_EQ(Prefs::getFloat("BGM_Play", 99.0f), music);
    EXPECT_FLOAT_EQ(Prefs::getFloat("SFX_Play", 99.0f), effects);
  }
  SettingsWorld w;
};

}  // namespace

TEST_P(VolumePanel, FirstLaunchShowsStoresAndAppliesTheDefaultVolumes) {
  ASSERT_FALSE(Prefs::hasKey("Sound_Play"));
  load();
  // The panel keeps the 0 it got for the absent key, although -1 is stored by now; the next launch
  // would read that -1.
  EXPECT_EQ(soundPlay(), 0) << "the value read before the defaults were stored";
  expectVolumes(0.12f, 0.35f);
  expectStored(-1, 0.12f, 0.35f);
  EXPECT_EQ(w.world.log().countLevel(LogLevel::Error), 0);
}

TEST_P(VolumePanel, ALaterLaunchShowsTheStoredVolumesAndWritesNothing) {
  Prefs::setInt("Sound_Play", -1);
  Prefs::setFloat("BGM_Play", 0.6f);
  Prefs::setFloat("SFX_Play", 0.9f);
  load();
  EXPECT_EQ(soundPlay(), -1);
  expectVolumes(0.6f, 0.9f);
  expectStored(-1, 0.6f, 0.9f);
}

TEST_P(VolumePanel, AnyNonZeroFirstLaunchKeyCountsAsALaterLaunch) {
  Prefs::setInt("Sound_Play", 7);
  // A stored volume of 0 must survive: silence is a valid setting, and only Sound_Play decides
  // whether this is a first launch.
  Prefs::setFloat("BGM_Play", 0.0f);
  Prefs::setFloat("SFX_Play", 1.0f);
  load();
  EXPECT_EQ(soundPlay(), 7);
  expectVolumes(0.0f, 1.0f);
  expectStored(7, 0.0f, 1.0f);
}

TEST_P(VolumePanel, MovingASliderSetsItsSourcesButStoresNothingYet) {
  load();
  w.slider("BgmSlider").setValue(0.8f);
  expectVolumes(0.8f, 0.35f);
  w.slider("SfxSlider").setValue(0.05f);
  expectVolumes(0.8f, 0.05f);
  expectStored(-1, 0.12f, 0.35f);
}

TEST_P(VolumePanel, ADestroyedSourceInTheListIsSkipped) {
  load();
  destroy(w.world.find("Music1"));
  w.step();
  w.slider("BgmSlider").setValue(0.8f);
  EXPECT_FLOAT_EQ(w.source("Music2").volume, 0.8f);
  EXPECT_EQ(w.world.log().countLevel(LogLevel::Error), 0);
}

TEST_P(VolumePanel, LosingFocusStoresTheSlidersEvenWhenTheyMovedSilently) {
  load();
  // Moving the slider silently leaves the sources at 0.12, so a stored 0.7 proves that saving
  // reads the sliders and not the sources' volumes.
  w.slider("BgmSlider").setValueWithoutNotify(0.7f);
  w.slider("SfxSlider").setValueWithoutNotify(0.2f);

  {
    SCOPED_TRACE("gaining focus stores nothing");
    w.engine().sendApplicationFocus(true);
    expectStored(-1, 0.12f, 0.35f);
  }

  w.engine().sendApplicationFocus(false);
  expectStored(-1, 0.7f, 0.2f);
  EXPECT_FLOAT_EQ(w.source("Music1").volume, 0.12f) << "storing does not apply";
}

TEST_P(VolumePanel, SaveSoundIsReachableByName) {
  load();
  w.slider("BgmSlider").setValueWithoutNotify(0.4f);
  auto* panel = w.world.find("Audio");
  Component* c = nullptr;
  for (const auto& each : panel->components())
    if (each->typeName() == GetParam().type) c = each.get();
  ASSERT_NE(c, nullptr);
  // The lookup goes through the registered type information, so it needs only a Component pointer
  // and the operation's name, not the concrete panel class.
  const OpInfo* save = c->typeInfo()->findOp("SaveSound");
  ASSERT_NE(save, nullptr);
  save->call(c, {});
  EXPECT_FLOAT_EQ(Prefs::getFloat("BGM_Play"), 0.4f);
}

// The last lambda names each instance after its component type, which must therefore be unique
// within this list.
INSTANTIATE_TEST_SUITE_P(
    BothPanels, VolumePanel,
    ::testing::Values(Panel{"AudioManager", "SFXslider",
                            [](GameObject& go) { return go.getComponent<AudioManager>()->soundPlay; }},
                      Panel{"AudioController", "SFXeffectslider",
                            [](GameObject& go) { return go.getComponent<AudioController>()->soundPlay; }}),
    [](const ::testing::TestParamInfo<Panel>& info) { return std::string(info.param.type); });
