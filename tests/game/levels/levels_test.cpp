// The eight labyrinths as shipped: in each one the four hostages can be rescued — placed ones
// where they sit, spawned ones after the player walks into their wave's room — and the exit then
// leads to the next level (level 8 to victory) with no error logged on the way. The devices a
// level brings work where the level puts them: the spawner ring and the random drops put
// enemies on the navigation mesh, the respawning enemy comes back.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics.h"
#include "engine/testing/world.h"
#include "game/game_types.h"
#include "game/mission/hostage_detect.h"
#include "game/mission/level_trigger.h"
#include "game/player/player_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const bool kRegistered = (engine::testing::World::registerTypes(&registerGameTypes), true);

struct Level {
  engine::testing::World w;

  explicit Level(int number) { loaded = w.loadScene("Level" + std::to_string(number)); }
  bool loaded = false;

  engine::GameObject& player() { return *w.find("Player"); }
  // Puts the player at `p` (standing on the floor there, whatever height `p` has) and steps, keeping the
  // player alive: the enemies shoot a player who stands about.
  void visit(engine::Vector3 p, float seconds = 0.1f) {
    player().transform().setPosition({p.x, 1.0f, p.z});
    engine::Physics::syncTransforms();
    for (float left = seconds; left > 0.0f; left -= 0.1f) {
      PlayerManager::Instance->currentPlayerHealth = 100.0f;
      w.stepSeconds(std::min(0.1f, left));
    }
  }
  std::vector<HostageDetect*> waiting() {
    std::vector<HostageDetect*> out;
    for (HostageDetect* h : w.engine().findObjectsOfType<HostageDetect>(false))
      if (h->enabled()) out.push_back(h);
    return out;
  }
  // Every enemy: soldiers and ranged walkers are tagged "Enemy", skeletons "Enemy Skeleton".
  std::vector<engine::GameObject*> allEnemies() {
    std::vector<engine::GameObject*> out = w.engine().findGameObjectsWithTag("Enemy");
    for (engine::GameObject* e : w.engine().findGameObjectsWithTag("Enemy Skeleton")) out.push_back(e);
    return out;
  }
  int enemies() { return static_cast<int>(allEnemies().size()); }
  // Enemies standing more than a metre and a half off the navigation mesh.
  std::vector<std::string> offMesh() {
    std::vector<std::string> out;
    for (engine::GameObject* e : allEnemies())
      if (!engine::NavMesh::samplePosition(e->transform().position(), 1.5f, engine::NavMesh::AllAreas))
        out.push_back(e->name());
    return out;
  }
};

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, ItsFourHostagesCanBeRescuedAndItsExitLeadsOn) {
  const int number = GetParam();
  Level level(number);
  ASSERT_TRUE(level.loaded);
  level.w.step(2);
  ASSERT_TRUE(PlayerManager::Instance);

  // A wave room: walking in brings its hostages.
  if (engine::GameObject* wave = level.w.find("Hostage Wave Trigger")) {
    const size_t before = level.waiting().size();
    engine::Vector3 room = wave->transform().position();
    level.visit({room.x, 0.0f, room.z}, 0.5f);
    EXPECT_GT(level.waiting().size(), before) << "the wave room spawns its hostages";
    level.visit({room.x + 50.0f, 0.0f, room.z}, 0.1f);  // out of the way of the copies
  }
  for (int round = 0; round < 6 && PlayerManager::Instance->Hostages < 4; ++round)
    for (HostageDetect* h : level.waiting()) level.visit(h->transform().position(), 0.2f);
  EXPECT_EQ(PlayerManager::Instance->Hostages, 4) << "Level" << number;

  auto exits = level.w.engine().findObjectsOfType<levelTrigger>(false);
  ASSERT_EQ(exits.size(), 1u);
  const std::string next = number == 8 ? "Victory" : "Level" + std::to_string(number + 1);
  level.visit(exits.front()->transform().position());
  EXPECT_TRUE(level.w.stepUntil([&] { return level.w.engine().activeScene().name() == next; }, 5.0f))
      << "Level" << number << " leads to " << next;
  EXPECT_EQ(level.w.log().countLevel(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "Level" + std::to_string(i.param);
                         });

TEST(LevelDevices, TheRingOfLevelFourBringsEnemiesOnTheMeshOnceThePlayerPassesItsTrigger) {
  Level level(4);
  ASSERT_TRUE(level.loaded);
  level.w.step(2);
  const int placed = level.enemies();
  level.visit(level.w.find("Enemy Ring Trigger")->transform().position() - engine::Vector3(0, 2, 0), 12.0f);
  EXPECT_GT(level.enemies(), placed);
  EXPECT_EQ(level.offMesh(), std::vector<std::string>{});
  EXPECT_EQ(level.w.log().countLevel(engine::LogLevel::Error), 0);
}

TEST(LevelDevices, LevelSixDropsEnemiesInItsRoomAndItsRespawningEnemyComesBack) {
  Level level(6);
  ASSERT_TRUE(level.loaded);
  level.w.step(2);
  const int atStart = level.enemies();
  EXPECT_GE(atStart, 8 + 2 + 1) << "placed enemies, the first drop and the respawning one";
  EXPECT_EQ(level.offMesh(), std::vector<std::string>{});

  engine::GameObject* again = nullptr;
  for (engine::GameObject* e : level.allEnemies())
    if (e->name().find("(Clone)") != std::string::npos &&
        engine::Vector3::distance(e->transform().position(),
                                  level.w.find("Respawning Enemy")->transform().position()) < 8.0f)
      again = e;
  ASSERT_NE(again, nullptr);
  engine::Ref<engine::GameObject> first(again);
  level.w.engine().destroy(again);
  level.w.step(3);
  EXPECT_FALSE(first);
  int near = 0;
  for (engine::GameObject* e : level.allEnemies())
    if (engine::Vector3::distance(e->transform().position(),
                                  level.w.find("Respawning Enemy")->transform().position()) < 8.0f)
      ++near;
  EXPECT_GE(near, 1) << "a new copy takes its place";
  EXPECT_EQ(level.w.log().countLevel(engine::LogLevel::Error), 0);
}

}  // namespace
