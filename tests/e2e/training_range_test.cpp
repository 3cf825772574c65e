// The training range end to end on the real scenes: the main menu's button opens it by name,
// and a scripted walk from the grass at the start up onto the stone apron changes the footstep
// sound, after which every rig on the rack fires.
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/terrain/terrain.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "game/game_types.h"
#include "game/player/movement_script.h"
#include "game/weapons/ammo_system.h"
#include "game/weapons/base_gun.h"
#include "game/weapons/weapon_system.h"
#include "tests/game/flow/find_any.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A fresh world for each test. The world member is built before the constructor body runs, so the
// type registration and the headless setting come after it; both must still come before the first
// loadScene, which the tests call on the finished object.
struct RangeRun {
  engine::testing::World world;
  RangeRun() {
    engine::testing::World::registerTypes(&registerGameTypes);
    engine::Application::configure({.headless = true});
  }
  engine::InputSystem& input() { return *world.engine().system<engine::InputSystem>(); }
  engine::AudioSystem& audio() { return *world.engine().system<engine::AudioSystem>(); }
  // The layer of the last footstep played: grass, ground, gravel, mud or stone.
  std::string lastStep() {
    // Walks the whole play record and lets the last match win. The 9 skips the length of
    // "footstep_", and the cut at the next underscore drops the rest: a clip named
    // "footstep_grass_02" gives "grass". With no footstep played yet the result is an empty
    // string, which matches no layer.
    std::string last;
    for (const auto& r : audio().played())
      if (r.clip.find("footstep_") != std::string::npos) last = r.clip.substr(r.clip.find("footstep_") + 9);
    return last.substr(0, last.find('_'));
  }
};

}  // namespace

TEST(TrainingRange, TheMenusButtonOpensTheRangeByItsName) {
  RangeRun r;
  ASSERT_TRUE(r.world.loadScene("Start"));
  r.world.step();
  findAny(r.world.engine(), "Menu/Buttons/MainOptions/Play")->getComponent<engine::Button>()->press();
  r.world.step();
  findAny(r.world.engine(), "Menu/Buttons/StartGameOptions/Training")
      ->getComponent<engine::Button>()
      ->press();
  // The scene change is polled by name for up to 5 s, so the test does not depend on the frame in
  // which the press takes effect.
  ASSERT_TRUE(
      r.world.stepUntil([&] { return r.world.engine().activeScene().name() == "TrainingRange"; }, 5.0f));
  EXPECT_NE(engine::Terrain::activeTerrain(), nullptr);
  EXPECT_EQ(r.world.log().countLevel(engine::LogLevel::Error), 0);
}

TEST(TrainingRange, AWalkFromGrassToStoneChangesTheStepAndEveryRigFires) {
  RangeRun r;
  ASSERT_TRUE(r.world.loadScene("TrainingRange"));
  r.world.step(5);
  engine::GameObject& walker = *r.world.find("Walker");
  // States are compared by address: currentState points at one of the script's own state members,
  // so this checks identity and not a copy's contents.
  ASSERT_EQ(walker.getComponent<MovementScript>()->currentState,
            &walker.getComponent<MovementScript>()->idle);

  // The key stays down over all the steps until it is released below. Shift is added later on top
  // of it, so the walker goes forward without a pause between the two checks.
  r.input().hold(engine::Key::W);
  r.world.stepSeconds(1.0f);
  EXPECT_EQ(r.lastStep(), "grass");
  r.input().hold(engine::Key::LeftShift);
  // Starts with the present layer, so back() is valid in the first call of the predicate. A layer
  // is added just when it differs from the last one: grass, gravel, stone gives three entries
  // however many steps each took.
  std::vector<std::string> seen{r.lastStep()};
  ASSERT_TRUE(r.world.stepUntil(
      [&] {
        if (r.lastStep() != seen.back()) seen.push_back(r.lastStep());
        return r.lastStep() == "stone";
      },
      12.0f))
      << "the walker reached z " << walker.transform().position().z;
  r.input().release(engine::Key::W);
  r.input().release(engine::Key::LeftShift);
  // A lower bound, because the layers crossed between grass and stone may change with the terrain.
  EXPECT_GE(seen.size(), 2u);
  EXPECT_GT(walker.transform().position().y, 0.8f) << "up on the apron";

  // 1: the projectile rig.
  r.world.stepSeconds(0.5f);
  // The log keeps counting over the whole run, so the shot is proved by a rise over this reading.
  const int firesBefore = r.world.log().count("Fire");
  auto& ammo = *r.world.find("Walker/WeaponMount/ProjectileRig/Arms/Gun")->getComponent<AmmoSystem>();
  r.input().holdMouse(engine::MouseButton::Left);
  r.world.stepSeconds(0.5f);
  r.input().releaseMouse(engine::MouseButton::Left);
  r.world.step();
  EXPECT_GT(r.world.log().count("Fire"), firesBefore);
  EXPECT_LT(ammo.currentAmmo, ammo.magSize);

  // 2: the burst rifle, triggered through the on-screen fire button the rack presses for it.
  r.input().press(engine::Key::Alpha2);
  r.world.step(2);
  auto& burst = *r.world.find("Walker/WeaponMount/BurstRifle")->getComponent<WeaponSystem>();
  r.input().holdMouse(engine::MouseButton::Left);
  r.world.stepSeconds(0.5f);
  r.input().releaseMouse(engine::MouseButton::Left);
  r.world.step(2);
  EXPECT_LT(burst.bulletsLeft, burst.bullets);

  // 3 to 5: the class-based guns.
  const char* guns[] = {"PistolGun", "RifleGun", "SniperGun"};
  const engine::Key keys[] = {engine::Key::Alpha3, engine::Key::Alpha4, engine::Key::Alpha5};
  for (int i = 0; i < 3; ++i) {
    r.input().press(keys[i]);
    r.world.step(2);
    // The lookup asks for the base type and the cast is unchecked, so the Behaviour it returns on
    // these objects has to be a BaseGun.
    auto* gun = static_cast<BaseGun*>(
        r.world.find(std::string("Walker/WeaponMount/") + guns[i])->getComponent<engine::Behaviour>());
    ASSERT_TRUE(gun->gameObject().activeInHierarchy()) << guns[i];
    // Read after the switch and before the trigger, so that each gun is measured against its own
    // count.
    const int before = gun->currentAmmo;
    r.input().holdMouse(engine::MouseButton::Left);
    r.world.stepSeconds(0.3f);
    r.input().releaseMouse(engine::MouseButton::Left);
    r.world.step();
    EXPECT_LT(gun->currentAmmo, before) << guns[i];
  }
  EXPECT_EQ(r.world.log().countLevel(engine::LogLevel::Error), 0);
}
