// Ammo_Reward and Healing_Reward in the first level: the ammunition pickup refills half the
// missing reserve of the gun in hand, the healing pickup sets health to 100, both show their
// message and are used up, and untaken ones vanish after 20 s and 13 s.
#include "mission_fixture.h"

#include "engine/i18n/localization.h"
#include "engine/input/input_system.h"
#include "game/mission/ammo_reward.h"
#include "game/mission/healing_reward.h"
#include "game/weapons/gun_script.h"
#include "game/weapons/pistol_gun_script.h"
#include "game/weapons/weapon_controller.h"

using namespace mission_test;
using engine::Vector3;

namespace {
const bool kRegistered = FirstLevel::registered();
const Vector3 kAmmo{14, 0, 42};  // near the start
const Vector3 kHealing{6, 0, 35};

// Pickups are told apart by place, not by name: either reward component within 0.1 m of the spot
// counts.
bool pickupAt(FirstLevel& level, Vector3 p) {
  for (auto* go : level.w.engine().liveObjects(false)) {
    if (!go->getComponent<Ammo_Reward>() && !go->getComponent<Healing_Reward>()) continue;
    if (Vector3::distance(go->transform().position(), p) < 0.1f) return true;
  }
  return false;
}
}  // namespace

TEST(AmmoPickup, AddsHalfTheMissingReserveOfTheGunInHandAndIsUsedUp) {
  struct Case {
    bool rifle;
    int missing;
    int gained;
  };
  // The gain is a whole-number half, rounded down: 35 / 2 gives 17 and 1 / 2 gives 0. The rows
  // that gain nothing still expect the pickup to disappear.
  const Case cases[] = {{false, 35, 17}, {false, 1, 0}, {false, 0, 0}, {true, 90, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rifle ? "rifle " : "pistol ") + std::to_string(c.missing));
    FirstLevel level;
    if (c.rifle) {
      // The pistol is in hand at the start, so only the rifle rows switch weapons. The assertion
      // stops the case if the switch has not finished after three frames.
      level.w.engine().system<engine::InputSystem>()->press(engine::Key::Alpha2);
      level.w.step(3);
      ASSERT_EQ(WeaponController::currentWeaponIndex, 1);
    }
    // Generic because the two guns are different types. The reserve is set from the full amount:
    // 36 - 35 leaves the pistol 1, and the pickup then brings it to 18. The step and the assertion
    // make sure GetAmmo has caught up before the player touches the pickup.
    auto setReserve = [&](auto& gun, int cap) {
      gun.magazine_Size = cap - c.missing;
      level.w.step();  // the gun recomputes what is missing
      ASSERT_EQ(gun.GetAmmo, c.missing);
    };
    int before = 0;
    if (c.rifle) {
      setReserve(*Gun_Script::Instance.get(), 180);
      before = Gun_Script::Instance->magazine_Size;
    } else {
      setReserve(*PistolGun_Script::Instance.get(), 36);
      before = PistolGun_Script::Instance->magazine_Size;
    }
    level.teleport(kAmmo);
    int after = c.rifle ? Gun_Script::Instance->magazine_Size : PistolGun_Script::Instance->magazine_Size;
    EXPECT_EQ(after - before, c.gained);
    EXPECT_FALSE(pickupAt(level, kAmmo)) << "used up, even when it gave nothing";
    EXPECT_EQ(level.message(), engine::Localization::text("hostage.ammo"));
  }
}

TEST(HealingPickup, SetsHealthTo100AndIsUsedUp) {
  // The row at 100 shows that a player in full health uses the pickup up too.
  for (float health : {30.0f, 100.0f}) {
    FirstLevel level;
    PlayerManager::Instance->currentPlayerHealth = health;
    level.teleport(kHealing, 2);
    EXPECT_FLOAT_EQ(PlayerManager::Instance->currentPlayerHealth, 100.0f) << health;
    EXPECT_FALSE(pickupAt(level, kHealing));
    EXPECT_EQ(level.message(), engine::Localization::text("hostage.healing"));
  }
}

TEST(Pickups, UntakenOnesVanishAfterTheirLifetime) {
  FirstLevel level;  // two frames in
  // The lifetimes have been running since the level loaded, so the waits add up: about 12.8 s and
  // then 13.2 s around the healing limit, 19.8 s and then 20.2 s around the ammunition limit.
  // Plain stepping would not do, because a death slows time and would shift these marks.
  level.survive(12.8f);
  EXPECT_TRUE(pickupAt(level, kHealing));
  level.survive(0.4f);
  EXPECT_FALSE(pickupAt(level, kHealing)) << "healing: 13 s";
  level.survive(6.6f);
  EXPECT_TRUE(pickupAt(level, kAmmo));
  level.survive(0.4f);
  EXPECT_FALSE(pickupAt(level, kAmmo)) << "ammunition: 20 s";
}
