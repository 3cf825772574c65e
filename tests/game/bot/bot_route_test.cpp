// The bot's route without a navigation mesh (the straight line, marked short of nothing) and its
// corner-by-corner walk, and the stuck watch: it fires only after a whole window of asking to
// move without getting anywhere.
#include "game/bot/bot_route.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;

TEST(BotRoute, WalksAGivenLineCornerByCornerAndKnowsWhenItArrived) {
  bot::BotRoute r;
  r.follow({{0, 0, 0}, {0, 0, 4}, {4, 0, 4}}, {4, 0, 4});
  EXPECT_EQ(r.next({0, 0, 0}).z, 4.0f);
  EXPECT_NEAR(r.remaining({0, 0, 0}), 8.0f, 1e-4f);
  // Within reach of the first corner: on to the next one.
  Vector3 n = r.next({0, 0, 3.6f});
  EXPECT_EQ(n.x, 4.0f);
  EXPECT_FALSE(r.arrived({0, 0, 3.6f}, 0.5f));
  EXPECT_TRUE(r.arrived({3.8f, 0, 4.1f}, 0.5f));
  EXPECT_NEAR(bot::flatDistance({0, 5, 0}, {3, -2, 4}), 5.0f, 1e-4f);
}

TEST(BotRoute, WithoutAMeshTheRouteIsTheStraightLine) {
  engine::testing::World w;  // an empty world: no navigation mesh
  bot::BotRoute r;
  EXPECT_FALSE(r.plan({0, 0, 0}, {10, 0, 0}));
  EXPECT_FALSE(r.partial());
  EXPECT_EQ(r.next({0, 0, 0}).x, 10.0f);
}

struct StuckCase {
  const char* what;
  float speed;  // metres per second
  bool moving;
  bool stuck;
};

class BotStuck : public ::testing::TestWithParam<StuckCase> {};

TEST_P(BotStuck, FiresOnlyAfterAWindowOfAskingToMoveWithoutTravel) {
  const StuckCase c = GetParam();
  bot::StuckWatch w;
  bool fired = false;
  float firedAt = -1.0f;
  for (int i = 0; i <= 120; ++i) {  // two seconds at 60 frames a second
    float t = i / 60.0f;
    if (w.update({c.speed * t, 0, 0}, t, c.moving) && !fired) fired = true, firedAt = t;
  }
  EXPECT_EQ(fired, c.stuck) << c.what;
  if (fired) EXPECT_GE(firedAt, bot::StuckWatch::kWindow - 1e-3f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, BotStuck,
                         ::testing::Values(StuckCase{"walking", 4.0f, true, false},
                                           StuckCase{"against a wall", 0.0f, true, true},
                                           StuckCase{"creeping", 0.1f, true, true},
                                           StuckCase{"standing on purpose", 0.0f, false, false}));

}  // namespace
