// HostageRopes in the first level: a waiting hostage shows the cords on both wrists; the rescue
// hides that hostage's cords and no one else's.
#include "mission_fixture.h"

#include "game/mission/hostage_ropes.h"

#include <fmt/format.h>

using namespace mission_test;

namespace {
const bool kRegistered = FirstLevel::registered();

bool ropesShown(HostageDetect& h) {
  int shown = 0;
  for (const char* side : {"Left", "Right"}) {
    engine::Transform* rope = h.transform().find(
        fmt::format("Hips/Spine/Chest/{0}UpperArm/{0}LowerArm/{0}Hand/{0}HandRopeMesh", side));
    EXPECT_NE(rope, nullptr) << side << " is missing on " << h.gameObject().name();
    if (rope && rope->gameObject().activeInHierarchy()) ++shown;
  }
  EXPECT_NE(shown, 1) << "both wrists are tied or neither is";
  return shown == 2;
}
}  // namespace

TEST(HostageRopes, TheRescueUntiesTheRescuedHostageOnlyForBothJumpsuitColours) {
  FirstLevel level;
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(ropesShown(level.hostage(i))) << "hostage " << i << " waits tied";

  // Hostage 1 wears purple, hostage 2 red.
  for (int rescued = 1; rescued <= 2; ++rescued) {
    level.rescue(rescued);
    ASSERT_EQ(level.rescued(), rescued);
    for (int i = 1; i <= 4; ++i)
      EXPECT_EQ(ropesShown(level.hostage(i)), i > rescued) << "hostage " << i << " after rescue " << rescued;
  }
}
