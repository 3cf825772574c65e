// The stored keys: the look sensitivity is a float that the touch look reads as it is and the
// settings slider reads rounded, each keeping its own fallback when nothing is stored; the
// saved level is on disk as soon as it is written.
#include "game/flow/saved_keys.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "game/game_types.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

TEST(SavedKeys, TheLookSensitivityIsAFloatThatTheSliderReadsRounded) {
  struct Case {
    std::optional<float> storedFloat;
    std::optional<int> storedInt;  // a store written as an int before the type was settled
    float touch;                   // from a current value of 13
    int slider;
  };
  for (Case c : {Case{std::nullopt, std::nullopt, 13.0f, 4}, Case{5.6f, std::nullopt, 5.6f, 6},
                 Case{2.5f, std::nullopt, 2.5f, 2}, Case{3.5f, std::nullopt, 3.5f, 4},
                 Case{std::nullopt, 7, 7.0f, 7}, Case{0.0f, std::nullopt, 0.0f, 0}}) {
    engine::testing::World w;
    if (c.storedFloat) storeCameraSensitivity(*c.storedFloat);
    if (c.storedInt) engine::Prefs::setInt("CameraSensitivity", *c.storedInt);
    std::string label = c.storedFloat ? std::to_string(*c.storedFloat) : c.storedInt ? "int" : "absent";
    EXPECT_FLOAT_EQ(cameraSensitivityForTouch(13.0f), c.touch) << label;
    EXPECT_EQ(cameraSensitivityForSlider(), c.slider) << label;
    EXPECT_EQ(w.log().countLevel(engine::LogLevel::Warning), 0) << label;
  }
}

TEST(SavedKeys, TheListNamesEveryKeyOnceWithItsType) {
  std::set<std::string_view> names;
  for (const SavedKey& k : savedKeys()) {
    EXPECT_TRUE(names.insert(k.key).second) << k.key << " listed twice";
    EXPECT_FALSE(k.whenAbsent.empty()) << k.key;
  }
  for (std::string_view key :
       {"Hollow_SavedScene", "_Saved", "_TimetoLoad", "_p_X", "_p_Y", "_p_Z", "Sound_Play", "BGM_Play",
        "SFX_Play", "TargetFPS", "LastQualityLevel", "Lan Value", "CameraSensitivity"})
    EXPECT_TRUE(names.count(key)) << key;
}

TEST(SavedKeys, TheSavedLevelReachesTheFileAtOnce) {
  engine::testing::World w;
  storeSavedScene(4);
  ASSERT_NE(engine::Prefs::store(), nullptr);
  EXPECT_FALSE(engine::Prefs::store()->hasUnsavedChanges());
  engine::PreferenceStore reader(w.dataDir());  // the file as a later launch would read it
  EXPECT_EQ(reader.getInt("Hollow_SavedScene"), 4);
}
