// The HUD's accessibility pieces in a headless world: captions for sounds out of sight, the
// button hints following the device in use, the phone HUD at 150 % text on 16:9 and 20:9, and
// rows copied from an already sized template.
#include "game/settings/accessibility_captions.h"

#include <functional>
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/io/asset_database.h"
#include "engine/io/prefab_cache.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_joystick.h"
#include "engine/ui/text.h"
#include "engine/ui/virtual_button.h"
#include "game/game_types.h"
#include "game/settings/accessibility_settings.h"
#include "game/settings/accessibility_text_size.h"
#include "game/settings/button_hint.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct GameWorld {
  explicit GameWorld(bool mobile = false, int w = 1920, int h = 1080) {
    // The world member is constructed before this body runs, so the screen size, the component
    // types and the platform are set once the world exists but before a test loads its scene.
    // Loading needs the types registered, and the HUD is laid out for the screen and platform
    // given here.
    Screen::resetHeadless(w, h);
    engine::testing::World::registerTypes(&registerGameTypes);
    ApplicationConfig config;
    config.headless = true;
    config.mobile = mobile;
    Application::configure(config);
  }
  InputSystem& input() { return *world.engine().system<InputSystem>(); }
  engine::testing::World world;
};

// The player's ears at the origin looking along +Z; a wall across the corridor ahead at z = 10.
const char* kCaptionScene = R"({"objects": [
  {"name": "Ears", "components": [{"type": "AudioListener"}]},
  {"name": "Wall", "transform": {"position": [0, 0, 10]}, "components": [{"type": "BoxCollider", "size": [6, 4, 0.5]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "line", "name": "CaptionLine", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
  {"name": "Board", "components": [{"type": "Captions", "captionText": {"ref": "line"}}]}]})";

// One sound and the caption it should cause. A spatialBlend of 1 places the sound in the world,
// and 0 plays it without a position, which is why the countdown's caption names no direction.
struct CaptionCase {
  const char* what;
  const char* clip;
  Vector3 at;
  float spatialBlend;
  const char* expected;  // nullptr: no caption
};

// The listener looks along +Z, so negative x is left and negative z is behind. The wall's near
// face is at z = 9.75: the roar at z = 15 is hidden although it is ahead, while the one at z = 6
// stands in front and gets no caption. The footstep shares its position with the captioned shot,
// so its clip alone must keep the line empty.
TEST(Captions, CaptionTheSoundsThatCarryPlayInformationWhenTheirSourceIsOutOfSight) {
  const CaptionCase cases[] = {
      {"a roar in plain view ahead", "audio/enemy_roar_1.ogg", {0, 0, 6}, 1, nullptr},
      {"a roar behind the wall ahead", "audio/enemy_roar_2.ogg", {0, 0, 15}, 1, "[Enemy roars (ahead)]"},
      {"a shot off to the left", "audio/soldier_shot.wav", {-12, 0, 1}, 1, "[Enemy gunfire (left)]"},
      {"a roar behind the player", "audio/enemy_roar_1.ogg", {0, 0, -8}, 1, "[Enemy roars (behind)]"},
      {"a wall moving in view, to the right",
       "audio/wall_move.ogg",
       {6, 0, 1},
       1,
       "[A passage opens (right)]"},
      {"the final countdown", "audio/final_countdown.ogg", {0, 0, 0}, 0, "[Time is running out]"},
      {"a footstep", "audio/footstep_ground_1.wav", {-12, 0, 1}, 1, nullptr},
  };
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameWorld g;
    AccessibilitySettings::setCaptions(true);
    ASSERT_TRUE(g.world.loadSceneJson(kCaptionScene));
    // Gives the board a frame of its own before any sound starts, so the step after play() is the
    // one that has to bring the caption.
    g.world.step();
    GameObject* src = g.world.create("Source");
    src->transform().setPosition(c.at);
    AudioSource* s = src->addComponent<AudioSource>();
    s->spatialBlend = c.spatialBlend;
    s->clip = AssetDatabase::instance().load<AudioClip>(c.clip);
    s->play();
    g.world.step();
    const std::string& shown = g.world.find("CaptionLine")->getComponent<Text>()->text;
    // A std::string must not be compared with a null pointer, so a case without a caption is
    // turned into an empty string first.
    EXPECT_EQ(shown, c.expected ? c.expected : "");
  }
}

// The same roar from behind is played with captions off and then on, so the switch alone accounts
// for the difference.
TEST(Captions, AreOffUntilThePlayerSwitchesThemOnAndFadeAfterTheirTime) {
  GameWorld g;
  ASSERT_TRUE(g.world.loadSceneJson(kCaptionScene));
  g.world.step();
  GameObject* src = g.world.create("Source");
  src->transform().setPosition({0, 0, -8});
  AudioSource* s = src->addComponent<AudioSource>();
  s->spatialBlend = 1;
  s->clip = AssetDatabase::instance().load<AudioClip>("audio/enemy_roar_1.ogg");
  s->play();
  g.world.step();
  Captions& board = *g.world.find("Board")->getComponent<Captions>();
  EXPECT_TRUE(board.lines().empty()) << "off by default";
  board.SetEnabled(true);
  s->play();
  g.world.step();
  ASSERT_EQ(board.lines().size(), 1u);
  // The wait is taken from the board's own hold time plus a tenth of a second, so the test still
  // fits when holdSeconds is changed.
  g.world.stepSeconds(board.holdSeconds + 0.1f);
  EXPECT_TRUE(board.lines().empty());
  // The list could be empty while the label still showed its last words, so the label is checked
  // separately.
  EXPECT_EQ(g.world.find("CaptionLine")->getComponent<Text>()->text, "");
}

const char* kHintScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "hint", "name": "Hint", "components": [{"type": "RectTransform"},
      {"type": "ButtonHint", "keyGlyph": "R", "padGlyph": "X", "badge": {"ref": "badge"}, "glyphText": {"ref": "glyph"}}],
     "children": [
      {"id": "badge", "name": "Badge", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"id": "glyph", "name": "Glyph", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})";

// The steps share one world and their order matters, since each begins with the device the
// previous one left. Releasing the pad button must keep Gamepad, and the stick at 0.1 must keep
// the keyboard that the W key had just selected. Reordering the rows could make such a no-change
// step pass without testing anything.
TEST(ButtonHint, SwitchesGlyphsInTheFrameOfTheFirstInputOfAnotherDevice) {
  GameWorld g;
  ASSERT_TRUE(g.world.loadSceneJson(kHintScene));
  g.world.step();
  ButtonHint& hint = *g.world.find("Hint")->getComponent<ButtonHint>();
  Text& glyph = *g.world.find("Glyph")->getComponent<Text>();
  EXPECT_EQ(glyph.text, "R");

  struct Step {
    const char* what;
    std::function<void(InputSystem&)> act;
    InputDevice device;
    const char* glyph;
  };
  const Step steps[] = {
      {"a pad button", [](InputSystem& in) { in.controllerButton(ControllerButton::X, true); },
       InputDevice::Gamepad, "X"},
      {"its release says nothing new",
       [](InputSystem& in) { in.controllerButton(ControllerButton::X, false); }, InputDevice::Gamepad, "X"},
      {"a key", [](InputSystem& in) { in.press(Key::W); }, InputDevice::KeyboardMouse, "R"},
      {"a resting stick inside its dead zone",
       [](InputSystem& in) { in.controllerAxis(ControllerAxis::LeftX, 0.1f); }, InputDevice::KeyboardMouse,
       "R"},
      {"the right stick pushed", [](InputSystem& in) { in.controllerAxis(ControllerAxis::RightX, 0.8f); },
       InputDevice::Gamepad, "X"},
      {"the mouse", [](InputSystem& in) { in.moveMouse(5, 0); }, InputDevice::KeyboardMouse, "R"},
      {"a finger",
       [](InputSystem& in) {
         in.touch(1, {500, 500}, TouchPhase::Began);
       },
       InputDevice::Touch, ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(g.input());
    g.world.step();  // one frame: the input lands at its start, the hint follows in its update
    EXPECT_EQ(g.input().lastDevice(), s.device);
    // lastDevice() is what the input system saw and shownFor() is what the hint reacted to.
    // Reading both after a single step shows that the hint does not lag a frame behind.
    EXPECT_EQ(hint.shownFor(), s.device);
    // For touch the hint is hidden through the alpha of its text colour, so the glyph string is
    // not compared in that row.
    if (s.device != InputDevice::Touch)
      EXPECT_EQ(glyph.text, s.glyph);
    else
      EXPECT_EQ(glyph.color.a, 0.0f) << "hidden: the touch buttons carry their own labels";
  }
}

// Every text and every on-screen control of the phone HUD lies on the screen.
void expectHudOnScreen(engine::testing::World& world, int w, int h) {
  const Rect screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
  int checked = 0;
  // Objects without a RectTransform or hidden in the hierarchy return before the counter goes up,
  // so the total covers boxes that were really measured.
  auto onScreen = [&](const GameObject& go) {
    const RectTransform* rt = go.getComponent<RectTransform>();
    if (!rt || !go.activeInHierarchy()) return;
    Rect r = rt->screenBounds();
    ++checked;
    // Half a pixel of slack on each side absorbs rounding: on a 1280 pixel wide screen a right
    // edge at 1280.4 passes and one at 1280.6 fails.
    EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= screen.width + 0.5f &&
                r.y + r.height <= screen.height + 0.5f)
        << go.name() << " at " << r.x << "," << r.y << " size " << r.width << "x" << r.height << " on " << w
        << "x" << h;
  };
  for (Text* t : world.engine().findObjectsOfType<Text>()) {
    // Texts that stretch over a panel or a button take the box of their parent.
    const RectTransform* rt = t->gameObject().getComponent<RectTransform>();
    // Equal anchors pin the text to a point, so its box has a size of its own that can run off the
    // screen.
    if (rt && rt->anchorMin == rt->anchorMax) onScreen(t->gameObject());
  }
  for (VirtualButton* b : world.engine().findObjectsOfType<VirtualButton>()) onScreen(b->gameObject());
  for (OnScreenJoystick* j : world.engine().findObjectsOfType<OnScreenJoystick>()) onScreen(j->gameObject());
  // Without this a HUD that failed to appear would pass, because no box would have been found
  // outside the screen.
  EXPECT_GT(checked, 20);
}

TEST(TextSize, ThePhoneHudAt150PercentKeepsEveryTextAndControlOnA16By9AndA20By9Screen) {
  // The first and last sizes are both 16:9 at different resolutions, and 2400 x 1080 is 20:9, so
  // the shape and the pixel count both vary.
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{2400, 1080}, std::pair{1280, 720}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    GameWorld g(true, w, h);
    AccessibilitySettings::setTextSizePercent(150);
    ASSERT_TRUE(
        g.world.loadSceneJson(R"({"objects": [{"prefab": "prefabs/player_rig.json", "id": "rig"}]})"));
    g.world.step(2);
    Text* ammo = nullptr;
    for (Text* t : g.world.engine().findObjectsOfType<Text>())
      if (t->gameObject().name() == "AmmoInfo") ammo = t;
    ASSERT_NE(ammo, nullptr);
    // Proves that the large text took effect before the boxes are judged. A HUD still at its
    // designer size could fit the screen and say nothing about 150 %.
    EXPECT_EQ(ammo->fontSize, 69) << "46 × 1.5";
    expectHudOnScreen(g.world, w, h);
  }
}

// The controls tab builds its rows from a hidden template when it is first shown; by then the
// template may already be sized for large text, and the copies must not be grown again.
TEST(TextSize, RowsCopiedFromAnAlreadySizedTemplateGrowOnceAndGoBackToTheirDesignerSize) {
  GameWorld g;
  AccessibilitySettings::setTextSizePercent(150);
  ASSERT_TRUE(g.world.loadSceneJson(R"({"objects": [
    {"name": "Sizer", "components": [{"type": "TextSize"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"prefab": "prefabs/ui/options_controls.json", "id": "controls", "active": false}]}]})"));
  g.world.step(2);  // the template is sized while the tab is still closed
  Transform* tab = g.world.find("Canvas")->transform().find("ControlsPanel");
  ASSERT_NE(tab, nullptr);
  GameObject* panel = &tab->gameObject();
  panel->setActive(true);
  g.world.step(2);  // the rows are built
  TextSize* sizer = g.world.find("Sizer")->getComponent<TextSize>();
  // A missing row yields -1, which no expected size equals, so a wrong path fails the check
  // instead of dereferencing null.
  auto fontOf = [&](const char* path) {
    Transform* t = panel->transform().find(path);
    return t ? t->gameObject().getComponent<Text>()->fontSize : -1;
  };
  // 150 comes first because the template already had that size when the rows were copied: a label
  // designed at 24 must read 36, and one grown twice would read 54. Going down to 125 and 100 then
  // shows that sizes are worked out from the designer's 24, giving 30 and 24, and not from the
  // current size.
  for (int percent : {150, 125, 100}) {
    SCOPED_TRACE(percent);
    sizer->SetPercent(percent);
    EXPECT_EQ(fontOf("Rows/Sniper/Label"), 24 * percent / 100);
    // Adding 50 before the division rounds to the nearest whole size: 22 at 125 % is 27.5 and
    // becomes 28, where plain integer division would give 27. The label's 24 comes out whole at
    // all three percentages, so it needs no rounding.
    EXPECT_EQ(fontOf("Rows/Fire/Key/Text"), (22 * percent + 50) / 100);
  }
  AccessibilitySettings::setTextSizePercent(100);
}

}  // namespace
