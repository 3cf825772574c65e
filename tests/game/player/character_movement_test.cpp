/*
 * Runs the player controller in small scenes, with keys, stick, mouse and touches fed in through
 * the simulated input, and checks the resulting motion, sounds and view. Most tests let the player
 * settle or fall first, then queue input and step, because both movement and look are worked out
 * during a step. The look sensitivity is picked at the end of a frame and used in the next one, so
 * tests that change it need a step before the effect can be measured. The mobile flag of
 * PlayerWorld selects stick and touch control instead of keyboard and mouse.
 */
#include "engine/core/time.h"
#include "engine/platform/cursor.h"
#include "game/weapons/gun_script.h"
#include "game/weapons/pistol_gun_script.h"
#include "game/weapons/sniper_gun_script.h"
#include "player_fixture.h"

#include <gtest/gtest.h>

using engine::Vector2;
using engine::Vector3;

namespace {

// Average speed from the straight distance between two positions, leaving height out. It holds
// only for motion in a straight line, as a curved path would read too slow.
float horizontalSpeedOver(PlayerWorld& p, float seconds) {
  Vector3 a = p.position();
  p.world.stepSeconds(seconds);
  Vector3 b = p.position();
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z)) / seconds;
}

}  // namespace

// The direction of the stick counts and its length does not: a push of 0.2 and the full diagonal
// both give 5. Without scaling, (1, 1) has length 1.41 and would move at about 7.
TEST(CharacterMovement, AnyJoystickPushMovesAtFullSpeed) {
  struct Case {
    Vector2 stick;
    bool sprint;
    float expected;
  } cases[] = {{{0.0f, 0.2f}, false, 5.0f},
               {{0.0f, 1.0f}, false, 5.0f},
               {{1.0f, 1.0f}, false, 5.0f},
               {{-0.3f, 0.1f}, false, 5.0f},
               {{0.0f, 0.5f}, true, 10.0f}};
  for (const Case& c : cases) {
    PlayerWorld p(/*mobile=*/true);
    p.world.stepSeconds(0.5f);  // settle on the floor
    p.input().setAxis("Horizontal", c.stick.x);
    p.input().setAxis("Vertical", c.stick.y);
    if (c.sprint) p.input().virtualButton("Sprint", true);
    // The start of the motion is kept out of the measured second.
    p.world.stepSeconds(0.3f);
    EXPECT_NEAR(horizontalSpeedOver(p, 1.0f), c.expected, 0.25f) << c.stick.x << ", " << c.stick.y;
    // The small excess allows for rounding when a diagonal is scaled to length 1.
    EXPECT_LE(p.movement().m_Input.magnitude(), 1.0001f);
    EXPECT_EQ(p.movement().m_IsWalking, !c.sprint);
  }
}

TEST(CharacterMovement, AJumpPressedInTheAirHappensOnLanding) {
  // Starting at height 4 leaves the player still falling after three frames, which the assertion
  // confirms before the key is pressed.
  PlayerWorld p(false, playerScene("", 4.0f));
  p.world.step(3);
  ASSERT_FALSE(p.capsule().isGrounded());
  p.input().press(engine::Key::Space);
  p.world.step(2);
  EXPECT_TRUE(p.movement().m_Jump) << "the request waits for the ground";
  EXPECT_FALSE(p.movement().m_Jumping);
  // Stops in the very frame the jump starts, so the request must already be cleared and the
  // vertical speed still point upwards.
  ASSERT_TRUE(p.world.stepUntil([&] { return p.movement().m_Jumping; }, 3.0f));
  EXPECT_FALSE(p.movement().m_Jump);
  EXPECT_GT(p.movement().m_MoveDir.y, 0.0f);
  float groundY = p.position().y;
  p.world.stepSeconds(0.2f);
  EXPECT_GT(p.position().y, groundY + 0.3f);
}

TEST(CharacterMovement, WalkingOffALedgeStartsTheFallFromRest) {
  // The box is 1 high around y 2.5, so its top is at 3 and the player dropped from 4 lands on it.
  // Its edge is 2 m from the centre, well under a second away at walking speed, so 240 frames are
  // plenty.
  std::string ledge = R"(, {"name": "Ledge", "transform": {"position": [0, 2.5, 0]},
      "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]})";
  PlayerWorld p(false, playerScene(ledge, 4.0f));
  p.world.stepSeconds(0.5f);
  ASSERT_TRUE(p.capsule().isGrounded());
  p.input().hold(engine::Key::W);
  bool sawLeave = false;
  for (int i = 0; i < 240 && !sawLeave; ++i) {
    p.world.step();
    if (!p.capsule().isGrounded()) {
      sawLeave = true;
      // On the ground the vertical speed is held at -10. It has to be zero in the first frame off
      // the edge, or the fall would begin at that speed.
      EXPECT_FLOAT_EQ(p.movement().m_MoveDir.y, 0.0f);
    }
  }
  EXPECT_TRUE(sawLeave);
}

TEST(CharacterMovement, LandingSoundsTheLandingClipAndDelaysTheNextStep) {
  PlayerWorld p(false, playerScene("", 3.0f));
  ASSERT_TRUE(p.world.stepUntil([&] { return p.capsule().isGrounded(); }, 3.0f));
  p.world.step();  // the frame notices the landing
  EXPECT_EQ(p.audio().timesPlayed("audio/landing.wav"), 1);
  // Landing moves the next step to half a unit past the current cycle, so no footstep sounds on
  // top of the landing clip.
  EXPECT_FLOAT_EQ(p.movement().m_NextStep, p.movement().m_StepCycle + 0.5f);
  EXPECT_FLOAT_EQ(p.movement().m_MoveDir.y, -10.0f) << "grounded steps hold the stick-to-ground speed";
}

TEST(CharacterMovement, FootstepsNeverRepeatTheSameClipTwiceInARow) {
  PlayerWorld p(false);
  p.world.stepSeconds(0.3f);
  p.input().hold(engine::Key::W);
  p.world.stepSeconds(6.0f);
  std::string last;
  int steps = 0;
  // Other sounds are passed over without touching the last clip, so two equal footsteps with
  // another sound between them still count as a repeat.
  for (const auto& r : p.audio().played()) {
    if (r.clip.find("footstep") == std::string::npos) continue;
    EXPECT_NE(r.clip, last);
    last = r.clip;
    ++steps;
  }
  // Without a minimum the test would also pass if no footstep had sounded at all.
  EXPECT_GE(steps, 4);
}

TEST(CharacterMovement, MouseLookClampsPitchAndFreezesWhileAPanelIsOpen) {
  PlayerWorld p(false);
  p.world.step();
  // Pitch is negative upwards, so a move far beyond the range must stop at exactly -90.
  p.input().moveMouse(0.0f, 5000.0f);  // far up
  p.world.step();
  EXPECT_FLOAT_EQ(p.movement().xRotation, -90.0f);
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
  EXPECT_FALSE(engine::Cursor::visible());
  EXPECT_EQ(p.movement().lookInput, Vector2::zero()) << "the mouse look leaves lookInput alone";

  p.movement().mouseSensiOFF();
  // Without this step the mouse move below would still turn the view with the old sensitivity.
  p.world.step();  // the look of a frame uses the sensitivity chosen at the end of the one before
  auto yawBefore = p.world.find("Player")->transform().eulerAngles().y;
  p.input().moveMouse(300.0f, 0.0f);
  p.world.step(2);
  EXPECT_FLOAT_EQ(p.world.find("Player")->transform().eulerAngles().y, yawBefore);
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
  EXPECT_TRUE(engine::Cursor::visible());

  p.input().click(engine::MouseButton::Right);  // released: the look comes back
  p.world.step(3);
  EXPECT_FLOAT_EQ(p.movement().Windows_Sensitivity, 6.0f);
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
}

TEST(CharacterMovement, OnPhonesRestoringTheLookSetsTouchSensitivity13) {
  PlayerWorld p(true);
  p.world.step();
  EXPECT_FLOAT_EQ(p.movement().lookSensitivity, 15.0f);
  p.movement().mouseSensiOFF();
  EXPECT_FALSE(p.movement().m_cursorIsLocked);
  EXPECT_FLOAT_EQ(p.movement().Windows_Sensitivity, 6.0f) << "phones keep the desktop value";
  p.movement().mouseSensiON();
  // Restoring the look changes the stored touch value, and lookSensitivity takes it over only when
  // a frame runs.
  p.world.step();
  EXPECT_FLOAT_EQ(p.movement().Android_Sensitivity, 13.0f);
  EXPECT_FLOAT_EQ(p.movement().lookSensitivity, 13.0f);
}

TEST(CharacterMovement, OnlyTouchesOnTheRightHalfTurnTheView) {
  PlayerWorld p(true);
  p.world.step();
  auto& t = p.world.find("Player")->transform();
  float width = static_cast<float>(p.movement().screenWidth);
  // Began and Moved need a step between them, so the move is seen as a 40 px change of a known
  // finger. Finger 1 stays down on the left while finger 2 turns the view, so the sides are judged
  // per touch.
  p.input().touch(1, {width * 0.25f, 200.0f}, engine::TouchPhase::Began);
  p.world.step();
  p.input().touch(1, {width * 0.25f + 40.0f, 200.0f}, engine::TouchPhase::Moved);
  p.world.step();
  EXPECT_NEAR(t.eulerAngles().y, 0.0f, 1e-3f) << "the joystick side never looks";
  p.input().touch(2, {width * 0.75f, 200.0f}, engine::TouchPhase::Began);
  p.world.step();
  p.input().touch(2, {width * 0.75f + 40.0f, 230.0f}, engine::TouchPhase::Moved);
  p.world.step();
  // delta 40 px x sensitivity 15 x 1/60 s = 10 degrees of yaw, 7.5 degrees of pitch up.
  EXPECT_NEAR(p.movement().lookInput.x, 10.0f, 1e-3f);
  EXPECT_NEAR(t.eulerAngles().y, 10.0f, 1e-2f);
  EXPECT_NEAR(p.movement().xRotation, -7.5f, 1e-3f);
}

TEST(CharacterMovement, ScopeAndFiringChooseTheLookSensitivityForTheNextFrame) {
  PlayerWorld p(false);
  auto* guns = p.world.create("Guns");
  auto* pistol = guns->addComponent<PistolGun_Script>();
  auto* rifle = guns->addComponent<Gun_Script>();
  auto* sniper = guns->addComponent<SniperGun_Script>();
  // The three scripts only carry the flags the movement code reads; switched off, they leave those
  // values to the test.
  for (engine::Behaviour* b : std::initializer_list<engine::Behaviour*>{pistol, rifle, sniper})
    b->setEnabled(false);
  auto& m = p.movement();
  m.pistolGun = pistol;
  m.rifleGun = rifle;
  m.sniperGun = sniper;
  // Firing takes precedence over the scope: scoped alone gives 3, while any gun firing gives 6
  // whether scoped or not. With neither, the desktop value applies.
  struct Case {
    bool scoped, pistolShooting, rifleShooting, sniperShooting;
    float expected;
  } cases[] = {{false, false, false, false, 6.0f},
               {true, false, false, false, 3.0f},
               {true, false, false, true, 6.0f},
               {false, true, false, false, 6.0f},
               {true, false, true, false, 6.0f}};
  m.Windows_Sensitivity = 9.0f;  // so the desktop value is told apart from the firing value
  cases[0].expected = 9.0f;
  for (const Case& c : cases) {
    sniper->isScoped = c.scoped;
    pistol->isShooting = c.pistolShooting;
    rifle->isShooting = c.rifleShooting;
    sniper->isShooting = c.sniperShooting;
    // One step is enough, as the check reads the value chosen at the end of that frame and not its
    // effect on the view.
    p.world.step();
    EXPECT_FLOAT_EQ(m.lookSensitivity, c.expected)
        << c.scoped << c.pistolShooting << c.rifleShooting << c.sniperShooting;
  }
}
