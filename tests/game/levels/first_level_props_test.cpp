// The first labyrinth's loose crates are placed resting: none of them moves or tips over while
// the level starts (a crate placed off the one below it toppled at every start).
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/testing/world.h"
#include "game/game_types.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

TEST(FirstLevelProps, LooseCratesStayPutThroughTheFirstSeconds) {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World w;
  ASSERT_TRUE(w.loadScene(2));
  w.step();
  std::map<std::string, std::pair<engine::Vector3, engine::Quaternion>> placed;
  for (auto* go : w.engine().liveObjects(false))
    if (go->name().rfind("Loose Crate", 0) == 0)
      placed[go->name()] = {go->transform().position(), go->transform().rotation()};
  ASSERT_GE(placed.size(), 2u);
  w.stepSeconds(3.0f);
  for (auto* go : w.engine().liveObjects(false)) {
    auto it = placed.find(go->name());
    if (it == placed.end()) continue;
    SCOPED_TRACE(go->name());
    EXPECT_LT(engine::Vector3::distance(go->transform().position(), it->second.first), 0.05f);
    EXPECT_LT(engine::Quaternion::angle(go->transform().rotation(), it->second.second), 3.0f);
  }
}
