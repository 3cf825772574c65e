/*
 * Parses short clip texts and samples the resulting curves directly, with no engine or animator
 * involved. The good texts show how values are interpolated, how keys and events are sorted by
 * time, and how the form of a value decides its type. The bad ones show the two levels of failure:
 * a faulty curve or event is logged and dropped while the clip survives, but text that is not JSON
 * gives no clip at all.
 */
#include "engine/anim/animation_clip.h"

#include "engine/core/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

std::shared_ptr<AnimationClip> clipOf(std::string_view json) {
  auto clip = AnimationClip::parse(json, "test.clip.json");
  EXPECT_NE(clip, nullptr);
  return clip;
}

// Times outside the keys hold the nearest end: -1 gives 0 and 3 gives 10. A step curve keeps the
// earlier key until the next one's exact time, so 0.99 is still 0. Smooth follows 3t² - 2t³: at
// 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10 is 1.5625.
TEST(AnimationClip, CurvesInterpolateAsTheyAreMarked) {
  struct Case {
    const char* interpolation;
    float at;
    float expected;
  };
  // Keys 0 -> 10 over one second, then held.
  const Case cases[] = {
      {"linear", 0.25f, 2.5f}, {"linear", -1.0f, 0.0f},    {"linear", 3.0f, 10.0f}, {"step", 0.99f, 0.0f},
      {"step", 1.0f, 10.0f},   {"smooth", 0.25f, 1.5625f}, {"smooth", 0.5f, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} at {}", c.interpolation, c.at));
    // The key at time 1 is written before the key at 0 on purpose, to test the sorting. Doubled
    // braces are fmt's escape for a single one.
    auto clip = clipOf(fmt::format(
        R"({{"curves": [ {{"path": "Bone", "property": "position", "interpolation": "{}",
            "keys": [[1, [10, 0, 0]], [0, [0, 0, 0]]]}} ]}})",
        c.interpolation));
    ASSERT_EQ(clip->curves().size(), 1u);
    EXPECT_NEAR(clip->curves()[0].sampleVector(c.at).x, c.expected, 1e-5f);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f) << "keys written out of order are sorted; the length covers them";
  }
}

TEST(AnimationClip, RotationsKeyedAsEulerSpinTheLongWayAndQuaternionsTakeTheShortOne) {
  auto clip = clipOf(R"({"curves": [
    {"path": "Wheel", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 360, 0]]]},
    {"path": "Lid", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0, 1]}, {"time": 1, "value": [0, 0.7071068, 0, 0.7071068]}]} ]})");
  ASSERT_EQ(clip->curves().size(), 2u);
  const ClipCurve& wheel = clip->curves()[0];
  const ClipCurve& lid = clip->curves()[1];
  // The number of components decides: three are Euler angles, four a quaternion. Keys may be
  // written as [time, value] pairs or as objects.
  EXPECT_TRUE(wheel.eulerKeys);
  EXPECT_FALSE(lid.eulerKeys);
  // Halfway from 0 to 360 degrees is 180. Turned into quaternions first, both keys would be the
  // same rotation and the wheel would stand still.
  EXPECT_NEAR(Quaternion::angle(wheel.sampleRotation(0.5f), Quaternion::euler(0, 180, 0)), 0.0f, 0.05f);
  // 0.7071068 is the sine and cosine of 45 degrees, the half angle of a 90 degree turn about y, so
  // the midpoint is 45.
  EXPECT_NEAR(Quaternion::angle(lid.sampleRotation(0.5f), Quaternion::euler(0, 45, 0)), 0.0f, 0.05f);
}

TEST(AnimationClip, ActiveFlagsStepAndEventsKeepTimeOrderWithTheirArguments) {
  auto clip = clipOf(R"({"length": 2, "loop": true,
    "curves": [ {"path": "Muzzle", "property": "active", "keys": [[0, false], [0.1, true], [0.2, false]]} ],
    "events": [ {"time": 1.5, "function": "Say", "string": "late"}, {"time": 0.5, "function": "Hit", "int": 3},
                {"time": 1.0, "function": "Scale", "float": 0.5}, {"time": 1.2, "function": "Flag", "bool": false} ]})");
  const ClipCurve& muzzle = clip->curves()[0];
  EXPECT_FALSE(muzzle.sampleFlag(0.05f));
  EXPECT_TRUE(muzzle.sampleFlag(0.15f));
  // Long after the last key at 0.2 its value still holds.
  EXPECT_FALSE(muzzle.sampleFlag(1.0f));
  EXPECT_TRUE(clip->loop());
  // The written length wins over the content, whose last event is at 1.5.
  EXPECT_FLOAT_EQ(clip->length(), 2.0f);
  ASSERT_EQ(clip->events().size(), 4u);
  // Sorted by time the events run Hit 0.5, Scale 1.0, Flag 1.2, Say 1.5, unlike their order in the
  // text.
  EXPECT_EQ(clip->events()[0].function, "Hit");
  // std::get throws if the variant holds another type, so these lines also check that the
  // argument's key fixes its type.
  EXPECT_EQ(std::get<int>(clip->events()[0].argument), 3);
  EXPECT_FLOAT_EQ(std::get<float>(clip->events()[1].argument), 0.5f);
  EXPECT_EQ(std::get<bool>(clip->events()[2].argument), false);
  EXPECT_EQ(std::get<std::string>(clip->events()[3].argument), "late");
}

TEST(AnimationClip, BadPartsAreReportedWithTheFileAndJsonPathAndLeftOut) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each message starts with the file and the path to the faulty value: /curves/0/keys/0/1 is the
  // value half of the first key of the first curve. The texts are matched as fragments, so a row
  // may stop before the message ends.
  const Case cases[] = {
      {R"({"curves": [ {"path": "A", "property": "colour", "keys": [[0, 1]]} ]})",
       "test.clip.json: /curves/0/property: unknown property 'colour'"},
      {R"({"curves": [ {"path": "A", "property": "position", "keys": [[0, [1, 2]]]} ]})",
       "test.clip.json: /curves/0/keys/0/1: expected an array of 3 numbers"},
      {R"({"curves": [ {"path": "A", "property": "active", "keys": [[0, 1]]} ]})",
       "test.clip.json: /curves/0/keys/0/1: expected true or false"},
      {R"({"curves": [ {"path": "A", "property": "scale", "interpolation": "cubic", "keys": [[0, [1, 1, 1]]]} ]})",
       "test.clip.json: /curves/0/interpolation: expected \"linear\", \"step\" or \"smooth\""},
      {R"({"events": [ {"time": 0.5} ]})",
       "test.clip.json: /events/0/function: expected the name of an operation"},
      {R"({"events": [ {"time": 0.5, "function": "Hit", "int": 1, "float": 2} ]})",
       "test.clip.json: /events/0: an event takes at most one of"},
      {R"({"events": [ {"time": -1, "function": "Hit"} ]})",
       "test.clip.json: /events/0/time: event times cannot be negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A new capture for each row, so the count of one cannot include a message from the row
    // before.
    LogCapture log;
    auto clip = AnimationClip::parse(c.json, "test.clip.json");
    ASSERT_NE(clip, nullptr) << "a bad curve or event does not spoil the clip";
    // Each text holds a single curve or event, so both lists end up empty. A bad key takes its
    // whole curve with it.
    EXPECT_TRUE(clip->curves().empty());
    EXPECT_TRUE(clip->events().empty());
    EXPECT_EQ(log.countContaining(c.message), 1);
  }
  LogCapture log;
  EXPECT_EQ(AnimationClip::parse("[1, 2", "broken.clip.json"), nullptr);
  EXPECT_EQ(log.countContaining("broken.clip.json: /: not valid JSON"), 1);
}

}  // namespace
}  // namespace engine
