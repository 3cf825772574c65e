/*
 * Pins down the number conventions that other engine code relies on: rotation order and direction,
 * the length below which a vector counts as zero, rounding of halves, the ends of random ranges,
 * and how numbers turn into text. Rotations are mostly compared by turning a vector and comparing
 * the results within a tolerance, because different angles can describe the same rotation. The
 * random tests share one global generator, so they seed it before drawing.
 */
#include "engine/core/random.h"
#include "engine/core/text_format.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include <set>

using engine::Quaternion;
using engine::Random;
using engine::Vector3;
using engine::Mathf::roundToInt;

namespace {
// Compares each axis on its own with an absolute tolerance, so a failure shows which component is
// off.
void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Rotation, EulerAnglesTurnForwardTheWayTheDesignDataExpects) {
  struct Case {
    Vector3 euler;
    Vector3 forward;
  } cases[] = {
      {{0, 90, 0}, {1, 0, 0}},                             // yaw right
      {{0, -90, 0}, {-1, 0, 0}},                           // yaw left
      {{90, 0, 0}, {0, -1, 0}},                            // positive pitch looks down
      {{-90, 0, 0}, {0, 1, 0}},  {{0, 0, 90}, {0, 0, 1}},  // roll keeps forward
  };
  for (const Case& c : cases) expectNear(Quaternion::euler(c.euler) * Vector3::forward(), c.forward);
  // z first, then x, then y: roll 90 then yaw 90 moves up onto -Z... check against composition.
  Quaternion q = Quaternion::euler(30, 40, 50);
  // The rightmost factor acts on the vector first. The test vector has three different components,
  // so a swapped axis or order would show.
  Quaternion composed =
      Quaternion::euler(0, 40, 0) * Quaternion::euler(30, 0, 0) * Quaternion::euler(0, 0, 50);
  expectNear(q * Vector3(1, 2, 3), composed * Vector3(1, 2, 3));
}

TEST(Rotation, EulerAnglesRoundTripInZeroTo360) {
  const Vector3 cases[] = {{10, 20, 30}, {350, 5, 0}, {45, 270, 180}, {0, 0, 0}, {80, 359, 1}};
  for (const Vector3& e : cases) {
    Vector3 back = Quaternion::euler(e).eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Compares the rotations and not the angles, since the angles that come back may differ from
    // those put in and still be right.
    expectNear(Quaternion::euler(back) * Vector3(1, 2, 3), Quaternion::euler(e) * Vector3(1, 2, 3), 1e-3f);
  }
}

TEST(Rotation, LookAndFromToRotations) {
  expectNear(Quaternion::lookRotation({1, 0, 1}) * Vector3::forward(), Vector3(1, 0, 1).normalized());
  expectNear(Quaternion::lookRotation({0, 0, 1}) * Vector3::up(), Vector3::up());
  // Looking straight up leaves no sideways direction to derive from the default up vector, yet
  // forward must still come out right.
  expectNear(Quaternion::lookRotation({0, 1, 0}) * Vector3::forward(), Vector3::up());  // up parallel
  EXPECT_EQ(Quaternion::lookRotation(Vector3::zero()), Quaternion::identity());
  expectNear(Quaternion::fromToRotation({1, 0, 0}, {0, 0, 1}) * Vector3(1, 0, 0), {0, 0, 1});
  // Opposite vectors have a zero cross product, so the axis of the half turn has to come from
  // somewhere else.
  expectNear(Quaternion::fromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3(1, 0, 0), {-1, 0, 0});
  // Halfway to a 90 degree yaw is 45 degrees, midway between +Z and +X.
  expectNear(
      Quaternion::slerp(Quaternion::identity(), Quaternion::euler(0, 90, 0), 0.5f) * Vector3::forward(),
      Vector3(1, 0, 1).normalized());
  EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::euler(0, 30, 0)), 30.0f, 1e-3f);
}

TEST(Vectors, NormalisationAndProjectionFollowTheEngineThresholds) {
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
  // The limit itself still counts as zero: a length of 1e-5 gives the zero vector, while 2e-5 is
  // scaled up to length one.
  EXPECT_EQ(Vector3(0, 0, 1e-5f).normalized(), Vector3::zero());
  expectNear(Vector3(0, 0, 2e-5f).normalized(), {0, 0, 1});
  expectNear(Vector3::projectOnPlane({1, -2, 3}, {0, 1, 0}), {1, 0, 3});
  // A zero normal defines no plane, so the vector comes back unchanged.
  EXPECT_EQ(Vector3::projectOnPlane({1, -2, 3}, Vector3::zero()), Vector3(1, -2, 3));
  EXPECT_NEAR(Vector3::angle({1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
  EXPECT_EQ(Vector3::angle(Vector3::zero(), {0, 1, 0}), 0.0f);
}

// Rounding halves away from zero would turn 0.5 into 1 and 2.5 into 3; here they give 0 and 2.
TEST(Numbers, RoundingSendsHalvesToTheEvenNeighbour) {
  struct Case {
    float in;
    int out;
  } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
  for (const Case& c : cases) EXPECT_EQ(roundToInt(c.in), c.out) << c.in;
  EXPECT_EQ(engine::Mathf::clamp(5.0f, 0.0f, 1.0f), 1.0f);
  // The short way from 350 to 10 passes through 0, so the answer is 20 and not -340.
  EXPECT_FLOAT_EQ(engine::Mathf::deltaAngle(350.0f, 10.0f), 20.0f);
}

TEST(RandomNumbers, IntegerRangesExcludeTheTopAndFloatRangesIncludeBothEnds) {
  Random::seed(42);
  std::set<int> seen;
  // With 90 possible values, 20000 draws make it practically certain that each one turns up, and
  // the fixed seed makes the result repeatable.
  for (int i = 0; i < 20000; ++i) {
    int v = Random::range(60, 150);
    ASSERT_GE(v, 60);
    ASSERT_LT(v, 150);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 90u) << "60..149 all reachable";
  // Equal bounds leave no value below the top, so the bound itself is returned.
  EXPECT_EQ(Random::range(7, 7), 7);
  for (int i = 0; i < 1000; ++i) {
    float f = Random::range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
    int r = Random::range(5, 2);  // reversed bounds: 3, 4 or 5
    ASSERT_GT(r, 2);
    ASSERT_LE(r, 5);
  }
  EXPECT_EQ(Random::range(3.0f, 3.0f), 3.0f);
  EXPECT_LE(Random::insideUnitCircle().magnitude(), 1.0f);
}

TEST(RandomNumbers, TheSameSeedGivesTheSameSequence) {
  Random::seed(7);
  std::vector<uint32_t> a, b;
  for (int i = 0; i < 16; ++i) a.push_back(Random::nextU32());
  // Seeding again must reset the whole state, whatever was drawn before.
  Random::seed(7);
  for (int i = 0; i < 16; ++i) b.push_back(Random::nextU32());
  EXPECT_EQ(a, b);
  Random::seed(8);
  EXPECT_NE(Random::nextU32(), a[0]);
}

TEST(TextFormats, MatchTheGamesConventions) {
  EXPECT_EQ(engine::text::twoDigits(5), "05");
  EXPECT_EQ(engine::text::twoDigits(12), "12");
  // Rounding may carry into the whole part, so 59.95 reads "60.0".
  EXPECT_EQ(engine::text::fixed(59.95, 1), "60.0");
  EXPECT_EQ(engine::text::fixed(3.14159, 1), "3.1");
  EXPECT_EQ(engine::text::number(3.0f), "3");
  EXPECT_EQ(engine::text::number(0.5f), "0.5");
  // A float cannot hold 0.1 exactly; the text must not show the stray digits.
  EXPECT_EQ(engine::text::number(0.1f), "0.1");
  EXPECT_STREQ(engine::text::boolean(true), "True");
  EXPECT_STREQ(engine::text::boolean(false), "False");
}
