/*
 * Checks the on-screen controls, which are set by name and read back by the same name through
 * static VirtualInput calls. A change shows only after the next step, so the tests set, step and
 * then read.
 */
#include "engine/input/virtual_input.h"
#include "engine/core/log.h"
#include "input_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::InputWorld;

TEST(VirtualInput, AnOnScreenButtonIsDownForExactlyTheFrameAfterThePress) {
  InputWorld w;
  w.step();
  VirtualInput::setButtonDown("Fire");
  EXPECT_FALSE(VirtualInput::getButton("Fire")) << "the press shows from the next frame";
  w.step();
  EXPECT_TRUE(VirtualInput::getButton("Fire"));
  EXPECT_TRUE(VirtualInput::getButtonDown("Fire"));
  VirtualInput::setButtonDown("Fire");  // the UI repeating its state changes nothing
  w.step();
  EXPECT_TRUE(VirtualInput::getButton("Fire"));
  // The button is still held, but the down edge belongs to the first frame alone.
  EXPECT_FALSE(VirtualInput::getButtonDown("Fire"));
  VirtualInput::setButtonUp("Fire");
  w.step();
  EXPECT_FALSE(VirtualInput::getButton("Fire"));
  EXPECT_TRUE(VirtualInput::getButtonUp("Fire"));
  w.step();
  EXPECT_FALSE(VirtualInput::getButtonUp("Fire"));
}

TEST(VirtualInput, ButtonsAreIndependentAndSeparateFromTheNamedHardwareButtons) {
  InputWorld w;
  VirtualInput::setButtonDown("Jump");
  VirtualInput::setButtonDown("Sprint");
  w.step();
  // Only Jump is released, so Sprint still being down afterwards shows that each name has its own
  // state.
  VirtualInput::setButtonUp("Jump");
  w.step();
  EXPECT_FALSE(VirtualInput::getButton("Jump"));
  EXPECT_TRUE(VirtualInput::getButton("Sprint"));
  EXPECT_FALSE(Input::getButton("Jump")) << "the on-screen Jump is not the Space bar";
}

TEST(VirtualInput, ButtonsAndAxesNeverTouchedReadAsRestingWithoutWarnings) {
  InputWorld w;
  // The capture starts once the world exists, so warnings logged while the engine is set up are
  // not counted.
  LogCapture log;
  w.step();
  EXPECT_FALSE(VirtualInput::getButton("Grenade"));
  EXPECT_FALSE(VirtualInput::getButtonUp("Grenade"));
  EXPECT_EQ(VirtualInput::getAxis("Vertical"), 0.0f);
  EXPECT_EQ(log.countLevel(LogLevel::Warning), 0);
}

TEST(VirtualInput, AxesAreClampedToFullTilt) {
  InputWorld w;
  VirtualInput::setAxis("Vertical", 3.0f);
  VirtualInput::setAxis("Horizontal", -0.25f);
  w.step();
  // 3 is cut to 1, while -0.25 is within range and passes unchanged.
  EXPECT_EQ(VirtualInput::getAxis("Vertical"), 1.0f);
  EXPECT_EQ(VirtualInput::getAxis("Horizontal"), -0.25f);
  VirtualInput::setAxis("Horizontal", 0.0f);
  w.step();
  EXPECT_EQ(VirtualInput::getAxis("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace engine
