// Saving and restoring the player's position: all three coordinates come back, an older store
// without the third keeps the player's current one, and nothing happens without a saved position
// or a load request.
#include "game/flow/load_save_script.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "game/game_types.h"

#include <gtest/gtest.h>

using engine::Prefs;

namespace {

// The start position has three different coordinates, so a swapped or unrestored one shows up; a z
// of 3 means that the scene's own value was kept.
constexpr const char* kScene = R"({"objects": [
  {"id": "player", "name": "Player", "tag": "Player", "transform": {"position": [1, 2, 3]}},
  {"name": "Saves", "components": [{"type": "Load_SaveScript", "Player": {"ref": "player"}}]}]})";

// Looks the player up on each call, because reloading the scene replaces the object.
engine::Vector3 playerPosition(engine::testing::World& w) { return w.find("Player")->transform().position(); }

}  // namespace

TEST(Load_SaveScript, APositionSavedAndLoadedComesBackWithAllThreeCoordinates) {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World w;
  // Both rounds share one world and its store, so the second starts with the first position still
  // saved but no longer requested. Its negative and zero coordinates must come back as they are.
  for (engine::Vector3 saved : {engine::Vector3{12.5f, 3.0f, 7.25f}, engine::Vector3{-4.0f, 0.0f, -30.5f}}) {
    ASSERT_TRUE(w.loadSceneJson(kScene));
    w.step();
    w.find("Player")->transform().setPosition(saved);
    auto* saves = w.find("Saves")->getComponent<Load_SaveScript>();
    saves->PlayerPosition_Save();
    saves->PlayerPosition_Load();
    EXPECT_FALSE(Prefs::store()->hasUnsavedChanges()) << "both are saved at once";

    // A requested position is applied when the scene starts, so the reload is what carries it to a
    // fresh player.
    ASSERT_TRUE(w.loadSceneJson(kScene));  // the next start of the level
    w.step();
    engine::Vector3 p = playerPosition(w);
    EXPECT_FLOAT_EQ(p.x, saved.x);
    EXPECT_FLOAT_EQ(p.y, saved.y);
    EXPECT_FLOAT_EQ(p.z, saved.z);
    EXPECT_EQ(Prefs::getInt("_TimetoLoad"), 0) << "applied once";

    ASSERT_TRUE(w.loadSceneJson(kScene));
    w.step();
    // The stored z is still 7.25 or -30.5 here; with the request used up, the player stays at the
    // scene's 3.
    EXPECT_FLOAT_EQ(playerPosition(w).z, 3.0f) << "a second start leaves the scene's position";
  }
}

TEST(Load_SaveScript, StartUpAppliesAStoredPositionOnlyWhenSavedAndAsked) {
  struct Case {
    const char* label;
    int saved, toLoad;
    bool withZ;
    engine::Vector3 expected;
    int toLoadAfter;
  };
  // Both flags must be set for the position to be applied. Without a save, the request stays at 1
  // because nothing consumed it.
  for (Case c : {Case{"saved and asked", 1, 1, true, {12.5f, 3.0f, 9.0f}, 0},
                 Case{"an old store without z", 1, 1, false, {12.5f, 3.0f, 3.0f}, 0},
                 Case{"never saved", 0, 1, true, {1.0f, 2.0f, 3.0f}, 1},
                 Case{"saved, not asked", 1, 0, true, {1.0f, 2.0f, 3.0f}, 0}}) {
    engine::testing::World::registerTypes(&registerGameTypes);
    // A new world for each case starts with an empty store, so the z written by the first case
    // cannot reach the second.
    engine::testing::World w;
    Prefs::setInt("_Saved", c.saved);
    Prefs::setInt("_TimetoLoad", c.toLoad);
    Prefs::setFloat("_p_X", 12.5f);
    Prefs::setFloat("_p_Y", 3.0f);
    // The key is left out rather than set to 0, since 0 is a valid coordinate; a missing key keeps
    // the player's z of 3.
    if (c.withZ) Prefs::setFloat("_p_Z", 9.0f);
    ASSERT_TRUE(w.loadSceneJson(kScene));
    w.step();
    engine::Vector3 p = playerPosition(w);
    EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.label;
    EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.label;
    EXPECT_FLOAT_EQ(p.z, c.expected.z) << c.label;
    EXPECT_EQ(Prefs::getInt("_TimetoLoad"), c.toLoadAfter) << c.label;
  }
}
