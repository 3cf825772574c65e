/*
 * Checks the reload arithmetic alone, then a whole rig in play. The first test sets the three
 * counts by hand and calls Reload() directly. The second puts animated arms on the walker and
 * drives them only by mouse and keyboard, so a reload travels from the R key through the action
 * state manager to the animation's events, which move the rounds and return the rig to its default
 * state. The bullet and the ammunition label the gun refers to are separate objects of the same
 * scene.
 */
#include "game/weapons/ammo_system.h"
#include "../player/walker_fixture.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "game/weapons/action_state_manager.h"
#include "game/weapons/weapon_manager.h"
#include "range_fixture.h"

#include <gtest/gtest.h>

TEST(AmmoSystem, ReloadTopsUpFromTheReserve) {
  struct Case {
    // The rounds moved are the smaller of the free space and the reserve. With 5 of 30 loaded, 25
    // fit: a reserve of 10 gives 15 and 0, a reserve of 90 gives 30 and 65.
    int loaded, capacity, reserve, loadedAfter, reserveAfter;
  } cases[] = {{5, 30, 10, 15, 0}, {5, 30, 25, 30, 0}, {5, 30, 90, 30, 65},
               {0, 30, 30, 30, 0}, {12, 30, 0, 12, 0}, {29, 30, 40, 30, 39}};
  RangeWorld w(rangeScene(
      R"(, {"name": "Gun", "components": [{"type": "AmmoSystem", "AmmoInfotext": {"ref": "ammoText"}}]})"));
  AmmoSystem& a = *w.world.find("Gun")->getComponent<AmmoSystem>();
  for (const Case& c : cases) {
    // One component serves all the cases, so the three counts are set anew each time and nothing
    // carries over from the previous reload.
    a.currentAmmo = c.loaded;
    a.magSize = c.capacity;
    a.maxAmmo = c.reserve;
    a.Reload();
    EXPECT_EQ(a.currentAmmo, c.loadedAfter) << c.loaded << "/" << c.reserve;
    EXPECT_EQ(a.maxAmmo, c.reserveAfter) << c.loaded << "/" << c.reserve;
  }
}

namespace {

// The projectile rig on the walker: the action states and the reload animation on the rig
// root, the gun (ammunition, trigger, recoil, bloom, flash) below it.
const char* kProjectileRig =
    R"(, {"id": "walker/Rig", "name": "Rig", "transform": {"position": [0.3, 1.4, 0.4]},
     "components": [{"type": "Animator", "controller": "anim/rig_projectile_arms.controller.json"},
       {"type": "ActionStateManager", "currentWeapon": {"ref": "walker/Rig/Gun"}}],
     "children": [{"id": "walker/Rig/Gun", "name": "Gun", "components": [
        {"type": "AudioSource", "playOnAwake": false},
        {"type": "AmmoSystem", "magSize": 12, "maxAmmo": 24, "AmmoInfotext": {"ref": "ammoText"},
         "magOut": "audio/rifle_reload.wav"},
        {"type": "Recoil", "cameraRecoil": {"ref": "walker/Rig/Gun/Kick"}},
        {"type": "WeaponBloom"},
        {"type": "WeaponManager", "fireRate": 0.1, "semiAuto": true, "bullet": {"ref": "round"},
         "bulletVelocity": 0.5, "bulletPos": {"ref": "walker/Rig/Gun/Muzzle"}, "gunFire": "audio/pistol_shot.wav"}],
       "children": [{"id": "walker/Rig/Gun/Kick", "name": "Kick"},
                    {"id": "walker/Rig/Gun/Muzzle", "name": "Muzzle", "transform": {"position": [0, 0, 0.5]},
                     "components": [{"type": "Light", "intensity": 3}, {"type": "ParticleSystem", "playOnAwake": false}]}]}]})";
const char* kRoundAndLabel = R"(, {"id": "round", "name": "Round", "transform": {"position": [0, -30, 0]},
      "components": [{"type": "SphereCollider", "radius": 0.03}, {"type": "Rigidbody", "useGravity": false},
        {"type": "Bullet", "Time_toDestroy": 2}]},
    {"id": "ammoText", "name": "AmmoText", "components": [{"type": "Text"}]})";

}  // namespace

TEST(ProjectileRig, FiresOncePerClickAndReloadsThroughTheAnimationsEvents) {
  WalkerWorld w(walkerScene(kRoundAndLabel, "", kProjectileRig));
  auto& ammo = *w.world.find("Walker/Rig/Gun")->getComponent<AmmoSystem>();
  auto& actions = *w.world.find("Walker/Rig")->getComponent<ActionStateManager>();
  auto& audio = *w.world.engine().system<engine::AudioSystem>();
  // The rig's JSON gives magSize but no currentAmmo, so a full magazine here shows that the
  // component loaded itself at the start.
  ASSERT_EQ(ammo.currentAmmo, 12);

  w.input().holdMouse(engine::MouseButton::Left);
  w.world.stepSeconds(0.5f);
  w.input().releaseMouse(engine::MouseButton::Left);
  w.world.step();
  EXPECT_EQ(ammo.currentAmmo, 11) << "semi-automatic: one shot per click";
  EXPECT_EQ(w.world.log().count("Fire"), 1);
  EXPECT_EQ(audio.timesPlayed("audio/pistol_shot.wav"), 1);

  w.input().press(engine::Key::R);
  w.world.step(2);
  ASSERT_EQ(actions.currentState, &actions.Reload);
  // This click only tests the block if the reload is still running, which is why the state is
  // asserted just before it.
  w.input().click(engine::MouseButton::Left);
  w.world.step(2);
  EXPECT_EQ(ammo.currentAmmo, 11) << "no shot while reloading";

  // The reload clip's last event hands the rig back with the rounds moved.
  ASSERT_TRUE(w.world.stepUntil([&] { return actions.currentState == &actions.Default; }, 3.0f));
  // One round was missing, so one moves: 11 + 1 = 12 loaded and 24 - 1 = 23 in reserve.
  EXPECT_EQ(ammo.currentAmmo, 12);
  EXPECT_EQ(ammo.maxAmmo, 23);
  EXPECT_EQ(audio.timesPlayed("audio/rifle_reload.wav"), 1) << "MagOut sounded the magazine";
}
