// The main menu's AudioController beyond the shared volume panel: at start it moves its sliders
// and leaves the sources to the sliders' value-changed calls.
#include "settings_fixture.h"

#include "engine/storage/prefs.h"
#include "game/settings/audio_controller.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace settings_test;

TEST(AudioController, StartLeavesTheSourcesToTheSlidersCalls) {
  SettingsWorld w;
  // The sliders already sit at the stored volumes, so none of them moves and none calls.
  Prefs::setInt("Sound_Play", -1);
  Prefs::setFloat("BGM_Play", 0.5f);
  Prefs::setFloat("SFX_Play", 0.5f);
  ASSERT_TRUE(w.world.loadSceneJson("{\"objects\": [" + volumeRig() + R"(
    { "id": "audio", "name": "Audio", "components": [
      { "type": "AudioController", "bgmAS": [ { "ref": "music1" } ], "sfxAS": [ { "ref": "fx1" } ],
        "BGMslider": { "ref": "bgmSlider" }, "SFXeffectslider": { "ref": "sfxSlider" } } ] } ]})"));
  w.step();
  auto& controller = w.get<AudioController>("Audio");
  EXPECT_FLOAT_EQ(controller.BGMAudio, 0.5f);
  EXPECT_FLOAT_EQ(controller.SFXAudio, 0.5f);
  EXPECT_FLOAT_EQ(w.source("Music1").volume, 1.0f);
  EXPECT_FLOAT_EQ(w.source("Fx1").volume, 1.0f);

  w.slider("BgmSlider").setValue(0.3f);
  EXPECT_FLOAT_EQ(w.source("Music1").volume, 0.3f);
  EXPECT_FLOAT_EQ(w.source("Fx1").volume, 0.5f);
}
