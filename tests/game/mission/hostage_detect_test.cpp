// HostageDetect in the first level: the rescue tally and its HUD messages, what a rescue
// changes on the hostage and the HUD, and the kill-points reward.
#include "mission_fixture.h"

#include "engine/anim/animator.h"
#include "engine/i18n/localization.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/mission/hostage_ai_detection.h"
#include "game/mission/hostage_radar.h"
#include "game/mission/path_finding.h"
#include "game/shop/in_game_buy.h"

using namespace mission_test;
using engine::Localization;

namespace {
const bool kRegistered = FirstLevel::registered();

std::string countText(const char* key, int count) {
  return Localization::replaceCount(Localization::text(key), count);
}
}  // namespace

TEST(HostageRescue, TheTallyCountsDownAndTheFourthRescueShowsTheEscapeAndTheRoute) {
  FirstLevel level;
  EXPECT_EQ(level.message(), countText("hostage.start", 4))
      << "every waiting hostage shows the prompt at start";
  auto* route = level.w.engine().findObjectOfType<PathFinding>();
  ASSERT_NE(route, nullptr);
  EXPECT_FALSE(route->lineRenderer->enabled()) << "the route line waits for the fourth rescue";

  const char* expectedKey[] = {"hostage.start", "hostage.start", "hostage.start", "hostage.escape"};
  const int expectedCount[] = {3, 2, 1, 4};
  for (int i = 1; i <= 4; ++i) {
    level.rescue(i);
    ASSERT_EQ(level.rescued(), i) << "rescue " << i;
    EXPECT_EQ(level.message(), countText(expectedKey[i - 1], expectedCount[i - 1])) << "rescue " << i;
    EXPECT_EQ(level.hostage(i).Hostage_COUNT, expectedCount[i - 1]);
    EXPECT_EQ(route->routeEnabled, i == 4) << "rescue " << i;
  }
  EXPECT_TRUE(route->lineRenderer->enabled());
  EXPECT_GE(route->lineRenderer->positionCount(), 2) << "the line leads from the player to the exit";

  // The third rescue's prompt (10 s) ends a few frames after the escape prompt began and hides
  // the shared panel: messages do not queue, each hides the panel at its own end.
  level.survive(9.5f);
  EXPECT_EQ(level.message(), countText("hostage.escape", 4));
  level.w.stepSeconds(1.0f);
  EXPECT_EQ(level.message(), "");
  EXPECT_EQ(level.w.log().countLevel(engine::LogLevel::Error), 0);
}

TEST(HostageRescue, ARescuedHostageStandsFollowsLightsItsIconAndCannotBeRescuedTwice) {
  FirstLevel level;
  HostageDetect& h = level.hostage(1);
  auto* radar = level.w.engine().findObjectOfType<HostageRadar>();
  ASSERT_NE(radar, nullptr);
  ASSERT_EQ(radar->markers.size(), 4u);
  EXPECT_LT(h.Hostage_Detect_img->color.a, 1.0f);

  level.rescue(1);
  EXPECT_EQ(level.rescued(), 1);
  EXPECT_FLOAT_EQ(h.Hostage_Detect_img->color.a, 1.0f) << "the HUD icon lights up";
  EXPECT_FALSE(h.enabled());
  EXPECT_FALSE(h.sphereCollider->enabled());
  EXPECT_FALSE(h.spriteRenderer->enabled()) << "the overhead marker goes";
  EXPECT_TRUE(h.aICharacterControl->enabled()) << "the hostage follows from now on";
  EXPECT_EQ(radar->markers.size(), 3u) << "its minimap marker is dropped";
  EXPECT_EQ(radar->hostages.size(), 3u);
  level.w.stepSeconds(2.5f);
  EXPECT_NE(h.StandingAnime->currentStateName(), "Sitting") << "it gets up";

  // Walking off and back onto the spot of the rescue changes nothing.
  level.teleport({6, 0, 42});
  level.teleport(h.transform().position());
  EXPECT_EQ(level.rescued(), 1);
}

TEST(HostageRescue, EachRescuePaysOneKillPointsReward) {
  FirstLevel level;
  auto* shop = level.w.engine().findObjectOfType<InGameBUY>();
  ASSERT_NE(shop, nullptr);
  for (int i = 1; i <= 2; ++i) {
    int before = shop->killPoints;
    level.rescue(i);
    int gained = shop->killPoints - before;
    EXPECT_GE(gained, shop->Min_killPoints) << "rescue " << i;
    EXPECT_LT(gained, shop->Max_killPoints) << "rescue " << i;
  }
  EXPECT_EQ(shop->killed_Count, 0) << "a rescue is not a kill";
}

TEST(HostageMessages, ANewerMessageReplacesTheTextAndTheEarlierOneStillHidesThePanel) {
  FirstLevel level;  // the start prompt began two frames ago, for 10 s
  level.w.stepSeconds(5.0f);
  HostageDetect::Instance->Ammo_R();
  EXPECT_EQ(level.message(), Localization::text("hostage.ammo"));
  level.w.stepSeconds(5.0f);
  EXPECT_EQ(level.message(), "") << "the prompt's own end hides the panel, cutting the pickup message short";
}
