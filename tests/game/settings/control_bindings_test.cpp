// ControlBindings: a rebinding is stored, applied to what game code reads, and refused when
// another action uses the key; look scale and inversion, and sprint as a toggle.
#include "settings_fixture.h"

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/storage/prefs.h"
#include "game/settings/control_bindings.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace settings_test;

namespace {
InputSystem& input() { return *Input::system(); }
}  // namespace

TEST(ControlBindings, ARebindingIsStoredAppliedAndRefusedOnConflict) {
  SettingsWorld w;
  ControlBindings::apply();
  struct Step {
    const char* action;
    InputBinding key;
    bool ok;
    const char* conflict;
  };
  const Step steps[] = {
      {"Reload", InputBinding::ofKey(Key::F), true, ""},
      {"Jump", InputBinding::ofKey(Key::F), false, "Reload"},  // F now reloads
      {"Grenade", InputBinding::ofKey(Key::W), false, "MoveForward"},
      {"Jump", InputBinding::ofKey(Key::Escape), false, ""},  // reserved
      {"Scope", InputBinding::ofKey(Key::Q), true, ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.action) + " " + s.key.name());
    const RebindResult r = ControlBindings::rebind(s.action, s.key);
    EXPECT_EQ(r.ok, s.ok);
    EXPECT_EQ(r.conflictAction, s.conflict);
  }
  EXPECT_EQ(Prefs::getString("Key_Reload"), "F");
  EXPECT_EQ(Prefs::getString("Key_Scope"), "Q");
  EXPECT_FALSE(Prefs::hasKey("Key_Jump"));

  // Applied: F presses the key the guns read, R no longer does, Q raises the scope.
  input().press(Key::F);
  w.step();
  EXPECT_TRUE(Input::getKeyDown(Key::R));
  EXPECT_FALSE(Input::getKeyDown(Key::F));
  input().press(Key::R);
  w.step();
  EXPECT_FALSE(Input::getKeyDown(Key::R));
  input().press(Key::Q);
  w.step();
  EXPECT_TRUE(Input::getMouseButtonDown(MouseButton::Right));

  // Kept between launches: a new run reads the stored binding.
  EXPECT_EQ(ControlBindings::binding("Reload"), InputBinding::ofKey(Key::F));
  ControlBindings::resetDefaults();
  EXPECT_EQ(ControlBindings::binding("Reload"), InputBinding::ofKey(Key::R));
  input().press(Key::R);
  w.step();
  EXPECT_TRUE(Input::getKeyDown(Key::R));
}

TEST(ControlBindings, AKeyHeldAcrossARebindingIsReleasedWhereItWasPressed) {
  SettingsWorld w;
  ControlBindings::apply();
  ASSERT_TRUE(ControlBindings::rebind("Jump", InputBinding::ofKey(Key::J)).ok);
  input().hold(Key::J);
  w.step();
  EXPECT_TRUE(Input::getKey(Key::Space));
  ControlBindings::resetDefaults();
  input().release(Key::J);
  w.step();
  EXPECT_FALSE(Input::getKey(Key::Space));
}

TEST(ControlBindings, SprintToggleLatchesAndLookFollowsSensitivityAndInversion) {
  SettingsWorld w;
  ControlBindings::setSprintToggle(true);
  ControlBindings::setMouseSensitivity(2.0f);
  ControlBindings::setInvertLook(true);
  input().press(Key::LeftShift);
  w.step(3);
  EXPECT_TRUE(Input::getKey(Key::LeftShift)) << "still sprinting after letting go";
  input().press(Key::LeftShift);
  w.step(3);
  EXPECT_FALSE(Input::getKey(Key::LeftShift));

  input().moveMouse(10.0f, 10.0f);
  w.step();
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -2.0f);
}
