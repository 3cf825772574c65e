/*
 * Checks how controller JSON becomes an AnimatorController. parse() takes the text and a file
 * name, and returns a controller whose states, transitions, parameters and animated properties
 * refer to one another by index, or null when the document has no usable states. The file name
 * serves as the prefix of log messages, which LogCapture counts. The last test puts a clip in the
 * asset database under its path first, then parses states that name that path.
 */
#include "engine/anim/animator_controller.h"

#include "engine/anim/anim_system.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/log.h"
#include "engine/io/asset_database.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AnimatorController, ReadsParametersStatesAndTransitionsInPriorityOrder) {
  auto c = AnimatorController::parse(R"({
    // Designers may leave notes in controller files.
    "parameters": [ {"name": "Speed", "type": "float", "default": 0.5}, {"name": "lives", "type": "int", "default": 4},
                    {"name": "isRunning", "type": "bool", "default": true}, {"name": "Damage", "type": "trigger"} ],
    "defaultState": "Walk",
    "states": [
      {"name": "Idle", "clip": {"loop": true, "curves": [ {"path": "Hips", "property": "position", "keys": [[0, [0, 1, 0]]]} ]},
       "transitions": [ {"to": "Walk", "conditions": [ {"parameter": "Speed", "mode": "greater", "threshold": 0.1} ]} ]},
      {"name": "Walk", "speed": 2, "speedParameter": "Speed", "loop": false,
       "clip": {"loop": true, "curves": [ {"path": "Hips", "property": "position", "keys": [[0, [0, 1, 0]]]},
                                          {"path": "Hips/Spine", "property": "rotation", "keys": [[0, [5, 0, 0]]]} ]}},
      {"name": "Hurt"} ],
    "transitions": [
      {"from": "Idle", "to": "Hurt", "conditions": [ {"parameter": "Damage"} ], "duration": 0.1},
      {"from": "any", "to": "Hurt", "conditions": [ {"parameter": "lives", "mode": "equals", "threshold": 0} ]},
      {"from": "Hurt", "to": "Idle", "exitTime": 0.9, "duration": 0.2, "offset": 0.25} ]
  })",
                                     "test.controller.json");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->parameters().size(), 4u);
  EXPECT_FLOAT_EQ(c->parameters()[0].defaultFloat, 0.5f);
  EXPECT_EQ(c->parameters()[1].defaultInt, 4);
  EXPECT_TRUE(c->parameters()[2].defaultBool);
  EXPECT_EQ(c->parameters()[3].type, AnimatorParameterType::Trigger);
  // Walk is the second state, so an index left at zero would fail here.
  EXPECT_EQ(c->defaultState(), c->findState("Walk"));

  const AnimatorState& idle = c->states()[c->findState("Idle")];
  // The list holds indices into c->transitions(). The any-state transition also leads to Hurt but
  // is kept apart, so it does not make a third entry here.
  ASSERT_EQ(idle.transitions.size(), 2u) << "its own list first, then the top-level ones from it";
  EXPECT_EQ(c->transitions()[idle.transitions[0]].to, c->findState("Walk"));
  EXPECT_EQ(c->transitions()[idle.transitions[1]].to, c->findState("Hurt"));
  EXPECT_TRUE(idle.loop) << "the clip's own loop flag";

  const AnimatorState& walk = c->states()[c->findState("Walk")];
  EXPECT_FALSE(walk.loop) << "the state overrides its clip's flag";
  EXPECT_FLOAT_EQ(walk.speed, 2.0f);
  // An index into parameters(), where Speed comes first.
  EXPECT_EQ(walk.speedParameter, 0);
  EXPECT_FLOAT_EQ(c->states()[c->findState("Hurt")].length(), 1.0f)
      << "a state without a clip lasts a second";

  ASSERT_EQ(c->anyStateTransitions().size(), 1u);
  // The transition from Hurt to Idle, the last one written in the top-level list.
  const AnimatorTransition& back = c->transitions().back();
  EXPECT_TRUE(back.hasExitTime) << "writing an exit time turns it on";
  EXPECT_FLOAT_EQ(back.exitTime, 0.9f);
  EXPECT_FLOAT_EQ(back.duration, 0.2f);
  EXPECT_FLOAT_EQ(back.offset, 0.25f);

  // Three curves name two distinct pairs of path and property: Hips position twice and Hips/Spine
  // rotation once. curveProperty maps a clip's curve number to its entry here, so both first
  // curves give the same index.
  ASSERT_EQ(c->properties().size(), 2u) << "Hips position is shared by both clips";
  EXPECT_EQ(idle.curveProperty[0], walk.curveProperty[0]);
}

TEST(AnimatorController, BadPartsAreReportedWithTheFileAndJsonPathAndLeftOut) {
  struct Case {
    // One JSON object, spliced in as the sole transition, hence index 0 in the expected paths.
    const char* transition;
    const char* message;
  };
  const Case cases[] = {
      {R"({"from": "A", "to": "Nowhere", "exitTime": 1})", "/transitions/0/to: no state named 'Nowhere'"},
      {R"({"from": "Z", "to": "A", "exitTime": 1})", "/transitions/0/from: no state named 'Z' (or \"any\")"},
      {R"({"from": "A", "to": "B", "conditions": [ {"parameter": "x"} ]})",
       "/transitions/0/conditions/0/parameter: no parameter named 'x'"},
      {R"({"from": "A", "to": "B", "conditions": [ {"parameter": "speed", "mode": "true"} ]})",
       "/transitions/0/conditions/0/mode: 'speed' is a float parameter; expected mode \"greater\" or "
       "\"less\""},
      {R"({"from": "A", "to": "B", "conditions": [ {"parameter": "hit", "mode": "false"} ]})",
       "/transitions/0/conditions/0/mode: 'hit' is a trigger parameter"},
      {R"({"from": "A", "to": "B", "conditions": [ {"parameter": "speed", "mode": "less"} ]})",
       "/transitions/0/conditions/0/threshold: missing"},
      {R"({"from": "A", "to": "B"})", "/transitions/0: a transition needs conditions or an exit time"},
      {R"({"from": "A", "to": "B", "exitTime": 1, "duration": -1})",
       "/transitions/0/duration: a blend duration cannot be negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transition);
    // Made anew in each pass and before parse(), so the count covers this case alone.
    LogCapture log;
    // fmt turns doubled braces into single ones and puts the transition at {}; the braces inside
    // the inserted text are left as they are.
    auto controller = AnimatorController::parse(fmt::format(R"({{
      "parameters": [ {{"name": "speed", "type": "float"}}, {{"name": "hit", "type": "trigger"}} ],
      "states": [ {{"name": "A"}}, {{"name": "B"}} ],
      "transitions": [ {} ] }})",
                                                            c.transition),
                                                "bad.controller.json");
    ASSERT_NE(controller, nullptr) << "one bad transition does not spoil the controller";
    EXPECT_TRUE(controller->transitions().empty()) << "the bad transition is left out";
    EXPECT_EQ(log.countContaining(std::string("bad.controller.json: ") + c.message), 1);
  }

  // Errors that leave nothing to play: parse() gives up and returns null instead of dropping a
  // part.
  struct Fatal {
    const char* json;
    const char* message;
  };
  const Fatal fatal[] = {
      {R"({"parameters": []})", "bad.controller.json: /states: expected a non-empty array of states"},
      {R"({"states": [ {"clip": "x"} ]})", "bad.controller.json: /states/0/name: expected the state's name"},
      {R"([ "states" ])", "bad.controller.json: /: expected a controller object"},
  };
  for (const Fatal& f : fatal) {
    SCOPED_TRACE(f.json);
    LogCapture log;
    EXPECT_EQ(AnimatorController::parse(f.json, "bad.controller.json"), nullptr);
    EXPECT_EQ(log.countContaining(f.message), 1);
  }
}

TEST(AnimatorController, LoadsThroughTheAssetDatabaseWithItsClipFilesOnce) {
  registerAnimTypes();
  auto& db = AssetDatabase::instance();
  auto clip = AnimationClip::parse(R"({"length": 2, "loop": true})", "anim/test/shared.clip.json");
  // Must come before parse(), which looks the clip up by this very path; states A and B then share
  // the one object.
  db.add(typeid(AnimationClip), "anim/test/shared.clip.json", clip);
  auto c = AnimatorController::parse(R"({"states": [ {"name": "A", "clip": "anim/test/shared.clip.json"},
                                                     {"name": "B", "clip": "anim/test/shared.clip.json"},
                                                     {"name": "C", "clip": "anim/test/missing.clip.json"} ]})",
                                     "anim/test.controller.json");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->states()[0].clip, clip);
  EXPECT_EQ(c->states()[1].clip, clip) << "clips are shared assets";
  // A clip that cannot be found leaves the state in place without one, so the indices of the other
  // states hold.
  EXPECT_EQ(c->states()[2].clip, nullptr);
  EXPECT_FLOAT_EQ(c->states()[0].length(), 2.0f);
  // Opened after the parse above, so that whatever the missing clip logged is not counted with the
  // failed load below.
  LogCapture log;
  EXPECT_EQ(db.load<AnimatorController>("anim/does_not_exist.controller.json"), nullptr);
  EXPECT_EQ(log.countLevel(LogLevel::Error), 1);
}

}  // namespace
}  // namespace engine
