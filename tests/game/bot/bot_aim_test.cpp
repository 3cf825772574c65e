// The bot's look loop: angles of directions, and mouse steps that bring a view modelled on the
// desktop look (yaw and pitch move by pixels x 0.1 x sensitivity, pitch held within +-90) onto
// the wanted direction from any start, at either sensitivity the game uses.
#include "game/bot/bot_aim.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector3;

Vector3 direction(float yawDeg, float pitchDeg) {
  const float y = yawDeg * 3.14159265f / 180.0f, p = pitchDeg * 3.14159265f / 180.0f;
  return {std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
}

TEST(BotAim, AnglesFollowTheWorldAxes) {
  EXPECT_NEAR(bot::yawOf({0, 0, 1}), 0.0f, 1e-4f);
  EXPECT_NEAR(bot::yawOf({1, 0, 0}), 90.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(bot::yawOf({0, 0, -1})), 180.0f, 1e-4f);
  EXPECT_NEAR(bot::pitchOf({0, 1, 1}), 45.0f, 1e-4f);
  EXPECT_NEAR(bot::wrapDegrees(270.0f), -90.0f, 1e-4f);
  EXPECT_NEAR(bot::wrapDegrees(-190.0f), 170.0f, 1e-4f);
  EXPECT_NEAR(bot::angleBetween({1, 0, 0}, {0, 0, 2}), 90.0f, 1e-3f);
  EXPECT_EQ(bot::angleBetween({0, 0, 0}, {1, 0, 0}), 0.0f);
}

struct LookCase {
  float fromYaw, fromPitch, toYaw, toPitch, sensitivity;
};

class BotLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(BotLook, ConvergesOnTheWantedDirectionTakingTheShortWayRound) {
  const LookCase c = GetParam();
  float yaw = c.fromYaw, pitch = c.fromPitch;
  const Vector3 wanted = direction(c.toYaw, c.toPitch);
  float firstYawStep = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    bot::LookStep s = bot::lookTowards(direction(yaw, pitch), wanted, c.sensitivity);
    const float perPixel = bot::kMouseAxisPerPixel * c.sensitivity;
    if (frame == 0) firstYawStep = s.mouse.x * perPixel;
    yaw += s.mouse.x * perPixel;
    pitch = std::clamp(pitch + s.mouse.y * perPixel, -90.0f, 90.0f);
  }
  EXPECT_LT(bot::angleBetween(direction(yaw, pitch), wanted), 0.5f);
  // The first step goes the short way and never more than the cap.
  const float shortWay = bot::wrapDegrees(c.toYaw - c.fromYaw);
  if (std::fabs(shortWay) > 1.0f) EXPECT_GT(firstYawStep * shortWay, 0.0f);
  EXPECT_LE(std::fabs(firstYawStep), 20.0f + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Views, BotLook,
                         ::testing::Values(LookCase{0, 0, 90, 0, 6}, LookCase{170, 0, -170, 10, 6},
                                           LookCase{-30, 20, 120, -30, 3}, LookCase{0, -60, 0, 60, 6},
                                           LookCase{45, 0, 44, 1, 3}));

TEST(BotAim, ANonPositiveSensitivityMovesNothing) {
  bot::LookStep s = bot::lookTowards({0, 0, 1}, {1, 0, 0}, 0.0f);
  EXPECT_EQ(s.mouse.x, 0.0f);
  EXPECT_EQ(s.mouse.y, 0.0f);
  EXPECT_NEAR(s.yawError, 90.0f, 1e-3f);
}

}  // namespace
