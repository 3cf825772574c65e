/*
 * Spawns a bullet in a small physics world and checks that it leaves the scene by itself, either
 * when its lifetime runs out or on its first contact.
 */
#include "engine/core/game_object.h"
#include "range_fixture.h"

#include <gtest/gtest.h>

TEST(SelfRemovingBullet, ABulletThatNeverCollidesIsRemovedAfterItsLifetime) {
  for (const char* type : {"Bullet", "Bullet_Destroy", "OutBulletDestroy"}) {
    RangeWorld w(rangeScene(std::string(R"(, {"name": "Shot", "transform": {"position": [0, 50, 0]},
        "components": [{"type": "SphereCollider", "radius": 0.05},
          {"type": "Rigidbody", "useGravity": false}, {"type": ")") +
                            type + R"(", "Time_toDestroy": 1.5}]})"));
    // 1.4 s is just short of the 1.5 s lifetime and 1.6 s just past it.
    w.world.stepSeconds(1.4f);
    ASSERT_NE(w.world.find("Shot"), nullptr) << type;
    w.world.stepSeconds(0.2f);
    EXPECT_EQ(w.world.find("Shot"), nullptr) << type << " flies on for ever";
  }
}

TEST(SelfRemovingBullet, ABulletIsRemovedInTheFrameItTouchesSomething) {
  // The floor's top is at 0, so the fall is short; the 10 s lifetime cannot cause the removal
  // within 1 s.
  RangeWorld w(rangeScene(R"(, {"name": "Shot", "transform": {"position": [0, 0.3, 0]},
      "components": [{"type": "SphereCollider", "radius": 0.05}, {"type": "Rigidbody"},
        {"type": "Bullet", "Time_toDestroy": 10}]})"));
  EXPECT_TRUE(w.world.stepUntil([&] { return w.world.find("Shot") == nullptr; }, 1.0f));
}
