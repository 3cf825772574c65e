/*
 * Drives animators through engine ticks and reads the outcome from state names, normalized times
 * and transforms. Controllers come from a shipped asset or from short JSON texts, are set on an
 * Animator, and play as the fixture's step() ticks the engine. The tests cover set-up through
 * reflection and copying, the choice between game time and unscaled time, and which animators the
 * system counts as objects are switched off, destroyed or switched on again.
 */
#include "engine/anim/anim_system.h"

#include "engine/io/asset_database.h"

#include "tests/engine/anim/anim_test_world.h"

namespace engine::anim_test {
namespace {

using AnimSystemStep = AnimWorld;

// A gate as a level designer sets it up: the Animator added by type name and its fields set by
// name through the reflection registry, as the scene loader does.
TEST_F(AnimSystemStep, RegisteredFieldsSetByNameAndCopiesPlayOnTheirOwn) {
  LogCapture log;
  GameObject* gate = engine.createGameObject("GateDevice");
  engine.createGameObject("Gate")->transform().setParent(&gate->transform(), false);
  Component* c = gate->addComponent("Animator");
  ASSERT_NE(c, nullptr);
  const TypeInfo* type = c->typeInfo();
  ASSERT_NE(type, nullptr);
  const FieldInfo* controller = type->findField("controller");
  const FieldInfo* speed = type->findField("speed");
  const FieldInfo* mode = type->findField("updateMode");
  ASSERT_TRUE(controller && speed && mode && type->findField("keepStateOnDisable"));
  ASSERT_EQ(controller->type->kind, FieldKind::Asset);
  // The asset goes in through the field's type-erased setter, with the asset type taken from the
  // field itself; the kind is asserted first because this applies to asset fields.
  controller->type->setAsset(
      controller->address(c),
      AssetDatabase::instance().loadErased(controller->type->assetType, "anim/gate.controller.json"));
  *static_cast<float*>(speed->address(c)) = 2.0f;
  ASSERT_NE(mode->type->enumNames, nullptr);
  EXPECT_EQ(mode->type->enumNames->at(1), "UnscaledTime");
  EXPECT_NE(type->findOp("SetTrigger"), nullptr);

  auto* a = static_cast<Animator*>(c);
  ASSERT_NE(a->controller, nullptr);
  // Copied before the first step and before the trigger, so the copy has the same fields but must
  // not follow when the original opens.
  GameObject* copy = engine.instantiate(*gate);
  auto* b = copy->getComponent<Animator>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->controller, a->controller) << "copies share the controller asset";
  EXPECT_FLOAT_EQ(b->speed, 2.0f);
  step();
  EXPECT_TRUE(callOperation(*a, "SetTrigger", std::string("OpenGate"))) << "as an interface binding would";
  step(8);  // 1 s at speed 2: the 1.5 s opening is over
  EXPECT_EQ(a->currentStateName(), "Open");
  EXPECT_FLOAT_EQ(gate->transform().find("Gate")->localPosition().y, 3.6f);
  EXPECT_EQ(b->currentStateName(), "Closed") << "the copy's parameters are its own";
  EXPECT_FLOAT_EQ(copy->transform().find("Gate")->localPosition().y, 0.0f);
  EXPECT_EQ(log.countLevel(LogLevel::Error) + log.countLevel(LogLevel::Warning), 0);
}

TEST_F(AnimSystemStep, GameTimeAnimatorsStopAtTimeScaleZeroAndUnscaledOnesPlayOn) {
  constexpr const char* kLoop = R"({ "states": [ {"name": "Loop", "clip": {"length": 10, "loop": true}} ] })";
  Animator* game = make(kLoop, "Game");
  Animator* menu = make(kLoop, "Menu");
  menu->updateMode = AnimatorUpdateMode::UnscaledTime;
  step(2);
  Time::setTimeScale(0);
  step(4);
  // Set back before the checks: the scale is changed through a static call and not through this
  // engine, so it should not stay at zero.
  Time::setTimeScale(1);
  // Two steps of 0.125 s ran at scale 1 and four at scale 0. Game time saw 0.25 s of the 10 s
  // clip, hence 0.025; the unscaled animator saw all six steps, 0.75 s, hence 0.075.
  EXPECT_FLOAT_EQ(game->currentNormalizedTime(), 0.025f);
  EXPECT_FLOAT_EQ(menu->currentNormalizedTime(), 0.075f);
}

TEST_F(AnimSystemStep, OnlyActiveAndEnabledAnimatorsAreStepped) {
  auto* system = engine.system<AnimSystem>();
  ASSERT_NE(system, nullptr);
  Animator* a = make(R"({ "states": [ {"name": "S"} ] })", "A");
  Animator* b = make(R"({ "states": [ {"name": "S"} ] })", "B");
  EXPECT_EQ(system->animatorCount(), 2u);
  b->gameObject().setActive(false);
  EXPECT_EQ(system->animatorCount(), 1u);
  engine.destroy(&a->gameObject());
  // The count is read after a step, so destroy need not act at once. With b still inactive,
  // nothing is left to count.
  step();
  EXPECT_EQ(system->animatorCount(), 0u);
  b->gameObject().setActive(true);
  EXPECT_EQ(system->animatorCount(), 1u);
  // The fixture's constructor has already installed the module, so this is the second call.
  installAnim(engine);
  int systems = 0;
  engine.forEachSystem([&](EngineSystem& s) { systems += dynamic_cast<AnimSystem*>(&s) != nullptr; });
  EXPECT_EQ(systems, 1) << "installing twice adds one system";
}

}  // namespace
}  // namespace engine::anim_test
