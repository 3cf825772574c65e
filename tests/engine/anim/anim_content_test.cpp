// The shipped animation content: every controller loads cleanly, carries the parameters the
// game's components set, and the humanoid's clips pose the rig the way they claim to.
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/io/asset_database.h"

#include "tests/engine/anim/anim_test_world.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace engine::anim_test {
namespace {

// Registers the animation types on each call, so a test that comes here first needs no set-up of
// its own. A failed load is passed on as null, which the callers assert against.
std::shared_ptr<AnimatorController> loadController(const std::string& path) {
  registerAnimTypes();
  return AssetDatabase::instance().load<AnimatorController>(path);
}

TEST(AnimContent, EveryShippedControllerAndClipLoadsWithoutAComplaint) {
  registerAnimTypes();
  const std::filesystem::path root = AssetDatabase::instance().resolve("anim");
  ASSERT_TRUE(std::filesystem::is_directory(root));
  int controllers = 0;
  // Captures from before the first load to the end of the walk, so the counts at the bottom cover
  // all the files together.
  LogCapture log;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string file = entry.path().filename().string();
    // Rebuilds the name the database expects from the path on disk, with forward slashes on any
    // platform: doors/a.clip.json below the root becomes "anim/doors/a.clip.json".
    const std::string asset = "anim/" + std::filesystem::relative(entry.path(), root).generic_string();
    // The full double suffix decides how a file is loaded. Others in the tree, such as the
    // humanoid's .rig.json, match neither branch and are passed over.
    if (file.ends_with(".controller.json")) {
      SCOPED_TRACE(asset);
      auto c = AssetDatabase::instance().load<AnimatorController>(asset);
      ASSERT_NE(c, nullptr);
      ++controllers;
      for (const AnimatorState& s : c->states()) {
        for (const StateBehaviourDef& b : s.behaviours) EXPECT_FALSE(b.type.empty());
      }
    } else if (file.ends_with(".clip.json")) {
      SCOPED_TRACE(asset);
      EXPECT_NE(AssetDatabase::instance().load<AnimationClip>(asset), nullptr);
    }
  }
  // Keeps the test from passing on an empty or half-copied directory. As a minimum it lets new
  // controllers be added without an edit here.
  EXPECT_GE(controllers, 18);
  // The null checks alone would not do: a clip with a bad curve or event still loads with that
  // part left out, and only the log tells of it.
  EXPECT_EQ(log.countLevel(LogLevel::Error), 0);
  EXPECT_EQ(log.countLevel(LogLevel::Warning), 0);
}

TEST(AnimContent, ControllersCarryTheParametersTheGameSets) {
  using T = AnimatorParameterType;
  // Names are listed exactly as the assets must spell them, and the spelling differs between
  // controllers: the melee enemy has "isPetrolling", the enemy AI "ispetrolling". Making them
  // uniform here would break the lookup unless the asset changes too.
  const std::map<std::string, std::vector<std::pair<std::string, T>>> expected = {
      {"anim/fp_pistol.controller.json",
       {{"isWalking", T::Float},
        {"isRunning", T::Bool},
        {"isShooting", T::Bool},
        {"isReloading", T::Bool},
        {"normalReloading", T::Bool},
        {"shotReloading", T::Bool},
        {"isScoped", T::Bool},
        {"FPS_Death", T::Trigger}}},
      {"anim/fp_rifle.controller.json",
       {{"isReloading", T::Bool}, {"normalReloading", T::Bool}, {"FPS_Death", T::Trigger}}},
      {"anim/fp_sniper.controller.json",
       {{"isReloading", T::Bool},
        {"shotReloading", T::Bool},
        {"isScoped", T::Bool},
        {"FPS_Death", T::Trigger}}},
      {"anim/player_death.controller.json", {{"Player_Death", T::Trigger}}},
      {"anim/melee_enemy.controller.json",
       {{"isPetrolling", T::Bool}, {"isRunning", T::Bool}, {"isAttacking", T::Bool}}},
      {"anim/enemy_ai.controller.json",
       {{"ispetrolling", T::Bool},
        {"isRunning", T::Bool},
        {"isAttacking", T::Bool},
        {"Damage", T::Trigger},
        {"Death", T::Trigger}}},
      {"anim/soldier.controller.json",
       {{"isFiring", T::Bool}, {"Damage", T::Trigger}, {"Speed", T::Float}, {"isAttacking", T::Bool}}},
      {"anim/ranged_enemy.controller.json", {{"Speed", T::Float}, {"isAttacking", T::Bool}}},
      {"anim/hostage.controller.json", {{"ReadyToStand", T::Trigger}}},
      {"anim/walker.controller.json",
       {{"horizInput", T::Float},
        {"verInput", T::Float},
        {"Walking", T::Bool},
        {"Running", T::Bool},
        {"Crouching", T::Bool},
        {"Aiming", T::Bool}}},
      {"anim/rig_projectile_arms.controller.json", {{"Reloading", T::Trigger}}},
      {"anim/rig_burst_arms.controller.json",
       {{"isShooting", T::Bool}, {"isReloading", T::Bool}, {"normalReloading", T::Bool}}},
      {"anim/floor_switch.controller.json", {{"Switch_Down", T::Trigger}, {"Switch_Up", T::Trigger}}},
      {"anim/sinking_wall.controller.json", {{"Wall_Down", T::Trigger}, {"Wall_Up", T::Trigger}}},
      {"anim/gate.controller.json", {{"OpenGate", T::Trigger}}},
      {"anim/exit_door.controller.json", {{"DoorOpen", T::Trigger}}},
      {"anim/door_key.controller.json", {{"DoorKey", T::Trigger}}},
      {"anim/pause_panel.controller.json", {{"Pause", T::Bool}}},
      {"anim/pause_button.controller.json", {{"Pause", T::Bool}}},
  };
  for (const auto& [path, params] : expected) {
    SCOPED_TRACE(path);
    auto c = loadController(path);
    ASSERT_NE(c, nullptr);
    for (const auto& [name, type] : params) {
      // Gives an index, negative when the name is missing, so the assertion has to stand before
      // the index is used on parameters().
      int i = c->findParameter(name);
      ASSERT_GE(i, 0) << name;
      EXPECT_EQ(c->parameters()[i].type, type) << name;
    }
  }
  // The menu's controller is checked by its state names instead of its parameters.
  auto menu = loadController("anim/main_menu.controller.json");
  ASSERT_NE(menu, nullptr);
  for (const char* state :
       {"buttonTweenAnims_on", "buttonTweenAnims_off", "OptTweenAnim_on", "OptTweenAnim_off"})
    EXPECT_GE(menu->findState(state), 0) << state;
  auto melee = loadController("anim/melee_enemy.controller.json");
  std::vector<std::string> behaviours;
  for (const AnimatorState& s : melee->states())
    for (const StateBehaviourDef& b : s.behaviours) behaviours.push_back(b.type);
  // Vector equality makes the order count: behaviours are gathered state by state as the asset
  // lists them, so reordering the states there fails this check as surely as dropping one.
  EXPECT_EQ(behaviours, (std::vector<std::string>{"IdleBehaviour", "walkingBehaviour", "followingBehaviour",
                                                  "attackingBehaviour"}));
}

// Builds the humanoid rig of anim/humanoid.rig.json under a fresh object.
GameObject* buildHumanoid(Engine& engine) {
  std::ifstream in(AssetDatabase::instance().resolve("anim/humanoid.rig.json"));
  auto rig = nlohmann::json::parse(in);
  GameObject* root = engine.createGameObject("Humanoid");
  std::map<std::string, GameObject*> byName;
  // Bones are built in file order and each parent is looked up among those already made, so a
  // parent must be listed before its children; at() throws otherwise. Names must be unique, since
  // the map keeps one object per name. A null parent hangs the bone on the root.
  for (const auto& bone : rig["bones"]) {
    GameObject* go = engine.createGameObject(bone["name"].get<std::string>());
    Transform* parent =
        bone["parent"].is_null() ? &root->transform() : &byName.at(bone["parent"])->transform();
    // Parented without keeping the world position, then placed by its local one: the rig file
    // gives each bone's offset from its parent.
    go->transform().setParent(parent, false);
    const auto& p = bone["position"];
    go->transform().setLocalPosition({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    byName[go->name()] = go;
  }
  return root;
}

class HumanoidContent : public AnimWorld {
 protected:
  // Builds a new humanoid on every call, with the probe on the same object as the Animator, where
  // probe() looks for it. Rigs made earlier in a test stay in the engine and go on being ticked.
  Animator* rig(const std::string& controller) {
    GameObject* root = buildHumanoid(engine);
    root->addComponent<EventProbe>();  // receives the footstep events
    auto* a = root->addComponent<Animator>();
    a->setController(loadController(controller));
    return a;
  }
  // The path runs from the animator's own object down through the bones. The result of find is
  // used unchecked, so the path has to exist in the rig.
  static Vector3 world(Animator* a, const char* path) { return a->transform().find(path)->position(); }
};

TEST_F(HumanoidContent, TheWalkSwingsTheLegsInTurnAndTheHostageSitsUntilItStands) {
  LogCapture log;
  Animator* walker = rig("anim/walker.controller.json");
  walker->setBool("Walking", true);
  // Steps of 1 ms start the animator yet leave the pose almost at the beginning of the cycle,
  // where the left foot should lead. The fixture's default step of 0.125 s would already have
  // swung the legs on.
  step(1, 0.001f);
  walker->play("Walk");
  step(1, 0.001f);
  const char* left = "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot";
  const char* right = "Hips/RightUpperLeg/RightLowerLeg/RightFoot";
  EXPECT_GT(world(walker, left).z, world(walker, right).z + 0.2f)
      << "the cycle starts with the left foot ahead";
  EXPECT_NEAR(world(walker, left).y, 0.05f, 0.06f) << "planted near the floor";
  // Moves this animator alone by half a second, without an engine tick.
  walker->advance(0.5f);
  EXPECT_LT(world(walker, left).z, world(walker, right).z - 0.2f) << "half a cycle later the right one is";
  // The probe's list is never cleared, so the two short ticks count along with the half-second
  // advance.
  EXPECT_EQ(probe(walker).count("Step"), 2) << "a footstep event per footfall";

  Animator* hostage = rig("anim/hostage.controller.json");
  // Three default steps, 0.375 s, must leave the hostage seated: without the trigger it may not
  // stand up by itself.
  step(3);
  EXPECT_EQ(hostage->currentStateName(), "Sitting");
  EXPECT_LT(world(hostage, "Hips").y, 0.4f);
  hostage->setTrigger("ReadyToStand");
  step(20);  // 2.5 s: up and standing
  EXPECT_EQ(hostage->currentStateName(), "Idle");
  EXPECT_NEAR(world(hostage, "Hips").y, 1.0f, 0.02f);
  EXPECT_EQ(log.countLevel(LogLevel::Warning), 0) << "every animated bone exists in the rig";
}

using DeviceContent = AnimWorld;

TEST_F(DeviceContent, DevicesMoveTheirPartsWhenTheGameSetsTheirParameters) {
  // One row per device: how the game sets it off, how long the move may take, and the value read
  // before and after. The reader is a plain function pointer, so the lambdas passed for it cannot
  // capture anything.
  struct Case {
    const char* controller;
    const char* part;  // "" for the device itself
    std::function<void(Animator&)> set;
    float seconds;
    Vector3 (*read)(Transform&);
    Vector3 before, after;
  };
  auto position = [](Transform& t) { return t.localPosition(); };
  auto scale = [](Transform& t) { return t.localScale(); };
  const Case cases[] = {
      {"anim/floor_switch.controller.json",
       "Plate",
       [](Animator& a) { a.setTrigger("Switch_Down"); },
       0.5f,
       position,
       {0, 0.05f, 0},
       {0, 0, 0}},
      {"anim/sinking_wall.controller.json",
       "Wall",
       [](Animator& a) { a.setTrigger("Wall_Down"); },
       2.5f,
       position,
       {0, 2, 0},
       {0, -2.1f, 0}},
      {"anim/gate.controller.json",
       "Gate",
       [](Animator& a) { a.setTrigger("OpenGate"); },
       2.0f,
       position,
       {0, 0, 0},
       {0, 3.6f, 0}},
      // The pause menu lets the panel animate for exactly its one-second timer.
      {"anim/pause_panel.controller.json",
       "",
       [](Animator& a) { a.setBool("Pause", true); },
       1.0f,
       scale,
       {0.01f, 0.01f, 0.01f},
       {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controller);
    LogCapture log;
    GameObject* device = engine.createGameObject("Device");
    Transform* part = &device->transform();
    // An empty name means the clip animates the device itself. Otherwise a child of that name is
    // made, so that the curve's path finds it.
    if (*c.part) {
      part = &engine.createGameObject(c.part)->transform();
      part->setParent(&device->transform(), false);
    }
    auto* a = device->addComponent<Animator>();
    a->setController(loadController(c.controller));
    // Two default steps, 0.25 s, show that the resting state holds the "before" value until the
    // parameter is set.
    step(2);
    EXPECT_LT(Vector3::distance(c.read(*part), c.before), 1e-4f);
    c.set(*a);
    // Turns the time into whole frames of 1/30 s: 2.5 s makes 75 steps, the panel's 1 s makes 30.
    // Rounding keeps a float product just under a whole number from losing a frame. The part has
    // to be at its end value by the last of these steps.
    step(static_cast<int>(std::lround(c.seconds * 30)), 1.0f / 30);
    EXPECT_LT(Vector3::distance(c.read(*part), c.after), 1e-4f);
    EXPECT_EQ(log.countLevel(LogLevel::Warning) + log.countLevel(LogLevel::Error), 0);
  }
}

}  // namespace
}  // namespace engine::anim_test
