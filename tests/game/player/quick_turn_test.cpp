/*
 * Checks the half turn at two levels. The swipe detector is first fed bare touch paths with
 * made-up times, without any world; then the whole component runs on the player rig, triggered by
 * key, by swipe or by a direct call. The path helper supplies finger points to both levels, and
 * yawOf reads the body's heading.
 */
#include "game/player/quick_turn.h"

#include "engine/core/time.h"
#include "game/weapons/sniper_gun_script.h"
#include "player_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// One finger's path, a point per frame at 60 frames per second: Began, Moved..., Ended.
bool swipeRecognised(const std::vector<Vector2>& path, float halfWidth = 960.0f) {
  QuickTurnSwipe swipe;
  // Separates the dips below: 50 is too shallow, 120 and 150 are deep enough.
  swipe.minDepth = 80.0f;
  bool seen = false;
  for (size_t i = 0; i < path.size(); ++i) {
    Touch t;
    t.fingerId = 0;
    t.position = path[i];
    t.phase = i == 0 ? TouchPhase::Began : i + 1 == path.size() ? TouchPhase::Ended : TouchPhase::Moved;
    // The |= does not short-circuit, so the detector still receives each remaining frame after it
    // has answered true.
    seen |= swipe.feed(std::span<const Touch>(&t, 1), halfWidth, static_cast<double>(i) / 60.0);
  }
  return seen;
}

// From `from` through each waypoint, `frames` frames per leg.
std::vector<Vector2> path(Vector2 from, const std::vector<Vector2>& legs, int frames) {
  // The result holds the start plus `frames` points per leg, the last of each leg exactly on its
  // waypoint. Two legs of 6 frames give 13 points, ending at 12/60 = 0.2 s.
  std::vector<Vector2> out{from};
  for (Vector2 to : legs) {
    // A copy, since push_back may reallocate the vector and would leave a reference dangling.
    Vector2 start = out.back();
    for (int i = 1; i <= frames; ++i) out.push_back(start + (to - start) * (static_cast<float>(i) / frames));
  }
  return out;
}

TEST(QuickTurnSwipe, TellsTheDownAndBackSwipeFromOtherDrags) {
  const Vector2 look{1500, 600};
  struct Case {
    const char* what;
    std::vector<Vector2> points;
    bool expected;
  };
  // The slow dip has the same shape as the first case but lasts 60 frames, a full second, so time
  // alone rejects it. Likewise the last case is as deep and fast as the first, and fails only
  // because x = 400 lies left of the half width 960.
  const Case cases[] = {
      {"down and straight back up, fast", path(look, {look + Vector2{0, -150}, look}, 6), true},
      {"down and most of the way back", path(look, {look + Vector2{10, -120}, look + Vector2{5, -30}}, 5),
       true},
      {"a straight drag down", path(look, {look + Vector2{0, -300}}, 12), false},
      {"a straight drag up", path(look, {look + Vector2{0, 300}}, 12), false},
      {"a sideways look", path(look, {look + Vector2{-300, 0}, look}, 6), false},
      {"a diagonal dip", path(look, {look + Vector2{-150, -120}, look}, 6), false},
      {"a dip too shallow", path(look, {look + Vector2{0, -50}, look}, 4), false},
      {"a slow dip", path(look, {look + Vector2{0, -150}, look}, 30), false},
      {"on the movement half", path({400, 600}, {{400, 450}, {400, 600}}, 6), false},
  };
  for (const Case& c : cases) EXPECT_EQ(swipeRecognised(c.points), c.expected) << c.what;
}

// Zero along +Z and 90 along +X. A half turn may come out as 180 or -180, so callers compare the
// absolute value.
float yawOf(const Transform& t) {
  Vector3 f = t.forward();
  return std::atan2(f.x, f.z) * 57.2957795f;
}

struct QuickTurnWorld : PlayerWorld {
  explicit QuickTurnWorld(bool mobile)
      : PlayerWorld(mobile, playerScene(R"(, {"name": "Turner", "components": [{"type": "QuickTurn"}]})")) {
    world.step();
  }
  QuickTurn& turner() { return *world.find("Turner")->getComponent<QuickTurn>(); }
};

TEST(QuickTurn, TheKeyTurnsTheBodyHalfRoundInExactlyItsTime) {
  QuickTurnWorld w(false);
  Transform& body = w.world.find("Player")->transform();
  ASSERT_NEAR(yawOf(body), 0.0f, 1e-4f);
  w.input().press(Key::Q);
  // 0.15 s is nine frames at 60 per second: the turn is under way for eight of them...
  w.world.step(8);
  EXPECT_TRUE(w.turner().turning());
  // Eight ninths of 180 is 160: the turn advances evenly with time.
  EXPECT_NEAR(yawOf(body), 160.0f, 0.01f);
  // ...and on the ninth it stands exactly half round.
  w.world.step();
  EXPECT_FALSE(w.turner().turning());
  EXPECT_NEAR(std::fabs(yawOf(body)), 180.0f, 1e-3f);
  w.world.step(10);
  EXPECT_NEAR(std::fabs(yawOf(body)), 180.0f, 1e-3f) << "and stays there";
}

TEST(QuickTurn, NeverTurnsWhileTheScopeIsUp) {
  QuickTurnWorld w(false);
  GameObject* gun = w.world.create("Sniper");
  SniperGun_Script* sniper = gun->addComponent<SniperGun_Script>();
  sniper->isScoped = true;
  w.movement().sniperGun = sniper;
  w.input().press(Key::Q);
  // Longer than the nine frames a turn takes, so one that had started would show.
  w.world.step(12);
  EXPECT_NEAR(yawOf(w.world.find("Player")->transform()), 0.0f, 1e-3f);
  sniper->isScoped = false;
  // The counter-check: with only the scope flag changed, a turn is accepted.
  EXPECT_TRUE(w.turner().Turn());
}

TEST(QuickTurn, ASwipeOnThePhoneTurnsAndAStraightDragDoesNot) {
  QuickTurnWorld w(true);
  auto fingerPath = [&](std::vector<Vector2> pts) {
    for (size_t i = 0; i < pts.size(); ++i) {
      w.input().touch(1, pts[i], i == 0 ? TouchPhase::Began : TouchPhase::Moved);
      w.world.step();
    }
    // The finger lifts where it last was, so the release adds no movement.
    w.input().touch(1, pts.back(), TouchPhase::Ended);
    w.world.step(2);
  };
  const Vector2 look{1000, 400};  // right half of the 1280×720 test screen
  Transform& body = w.world.find("Player")->transform();
  fingerPath(path(look, {look + Vector2{0, -250}}, 8));
  w.world.step(10);
  EXPECT_NEAR(yawOf(body), 0.0f, 0.5f) << "a straight drag only looks down";
  fingerPath(path(look, {look + Vector2{0, -120}, look}, 4));
  // Gives the nine-frame turn time to finish. The swipe is purely vertical, so ordinary looking
  // adds no yaw to the 180.
  w.world.step(10);
  EXPECT_NEAR(std::fabs(yawOf(body)), 180.0f, 0.5f);
}

}  // namespace
