// The way into the game: the intro shows the version and opens the menu after its random wait
// (strictly longer than the drawn delay); the menu's New Game loads the first labyrinth behind
// the loading screen; Continue accepts only the saved levels 2 to 9; Quit keeps the saved level.
#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/interstitial_ad.h"
#include "game/flow/intro_loading.h"
#include "game/flow/level_loader.h"
#include "game/flow/main_menu_controller.h"
#include "game/game_types.h"
#include "game/settings/menu_navigator.h"
#include "tests/game/flow/find_any.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

// The real main menu, headless, on desktop unless asked for the phone build.
struct MenuWorld {
  engine::testing::World world;
  int interstitials = 0;
  // The world member is built before this body runs, so the store that receives the saved level
  // already exists. Configuration and saved level are both set before the Start scene loads, so
  // the menu sees them from its first frame.
  explicit MenuWorld(bool mobile = false, std::optional<int> saved = std::nullopt) {
    engine::testing::World::registerTypes(&registerGameTypes);
    engine::ApplicationConfig config;
    config.headless = true;
    config.mobile = mobile;
    engine::Application::configure(config);
    if (saved) engine::Prefs::setInt("Hollow_SavedScene", *saved);
    // The hook is static while the counter belongs to this object, so a newly constructed
    // MenuWorld takes over the counting. The lambda keeps the address of this, so the object must
    // stay where it was constructed.
    InterstitialAd::Instance = [this] { ++interstitials; };
    world.loadScene("Start");
    world.step();
  }
  // The configuration is process-wide and outlives the world; putting it back keeps a phone test
  // from leaking its setting into the next test.
  ~MenuWorld() { engine::Application::configure({.headless = true}); }
  MainMenuController& menu() { return *object("Menu").getComponent<MainMenuController>(); }
  // The result is dereferenced unchecked, so the path must name an existing object. Hidden ones
  // are found too, which lets the tests ask whether a panel is inactive.
  engine::GameObject& object(const char* path) { return *findAny(world.engine(), path); }
  void click(const char* path) { object(path).getComponent<engine::Button>()->press(); }
  int scene() { return world.engine().activeScene().buildIndex(); }
};

}  // namespace

TEST(IntroLoading, ShowsTheVersionAndOpensTheMenuAfterItsRandomWait) {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World w;
  ASSERT_TRUE(w.loadScene(0));
  auto* intro = w.find("Intro")->getComponent<IntroLoading>();
  EXPECT_EQ(w.find("Version")->getComponent<engine::Text>()->text, "Vr. 1.0.3.0");
  EXPECT_GE(intro->delayBeforeLoading, 1.5f);
  EXPECT_LE(intro->delayBeforeLoading, 3.0f);
  float delay = intro->delayBeforeLoading;
  // The delay is random, so both checks are relative to the value drawn. With a delay of 2.0 s,
  // the intro must still be active at 1.9 s and the menu must be open by about 2.4 s.
  w.stepSeconds(delay - 0.1f);
  EXPECT_EQ(w.engine().activeScene().name(), "Intro");
  EXPECT_TRUE(w.stepUntil([&] { return w.engine().activeScene().name() == "Start"; }, 0.5f));
  EXPECT_EQ(w.log().countLevel(engine::LogLevel::Error), 0);
}

TEST(IntroLoading, WaitsStrictlyLongerThanTheDrawnDelay) {
  // Quarter-second frames add up exactly, so the frame that reaches the delay is known.
  struct Case {
    float bound;           // both bounds: the delay is exactly this
    int framesBeforeLoad;  // frames whose elapsed time is not yet greater
  };
  // With a delay of 1.0 s, four frames reach exactly 1.0, which is not yet greater, and the fifth
  // at 1.25 loads the menu. With a delay of 0 no frame passes beforehand, and the first one at
  // 0.25 already loads it.
  for (Case c : {Case{1.0f, 4}, Case{0.5f, 2}, Case{0.0f, 0}}) {
    engine::testing::World::registerTypes(&registerGameTypes);
    engine::testing::World w({.fixedDeltaTime = 0.25f});
    // Equal lower and upper bounds leave the random draw a single possible result, which makes the
    // frame count predictable.
    ASSERT_TRUE(w.loadSceneJson(R"({"objects": [{"name": "Intro", "components": [
        {"type": "IntroLoading", "min_Loading_value": )" +
                                std::to_string(c.bound) + R"(, "max_Loading_value": )" +
                                std::to_string(c.bound) + "}]}]}"));
    EXPECT_FLOAT_EQ(w.find("Intro")->getComponent<IntroLoading>()->delayBeforeLoading, c.bound);
    w.step(c.framesBeforeLoad);
    EXPECT_NE(w.engine().activeScene().name(), "Start") << "delay " << c.bound;
    w.step();
    EXPECT_EQ(w.engine().activeScene().name(), "Start") << "delay " << c.bound;
  }
}

TEST(MainMenu, NewGameLoadsTheFirstLevelBehindTheLoadingScreen) {
  MenuWorld m;
  m.click("Menu/Buttons/MainOptions/Play");
  m.world.step();
  // The loading screen and the hidden menu are checked with no frame in between, so the press
  // itself must switch them. The level arrives later, in the background, hence the wait of up to
  // five seconds.
  m.click("Menu/Buttons/StartGameOptions/NewGame");
  EXPECT_TRUE(m.object("LoadingScreen/Panel").activeSelf()) << "the loading screen covers the menu";
  EXPECT_FALSE(m.menu().HideonStart->activeSelf());
  EXPECT_TRUE(m.world.stepUntil([&] { return m.scene() == 2; }, 5.0f));
  EXPECT_EQ(m.world.log().countLevel(engine::LogLevel::Error), 0);
}

TEST(MainMenu, ContinueLoadsOnlyASavedLevelFromTwoToNine) {
  struct Case {
    std::optional<int> saved;
    bool loads;
  };
  // The values 1 and 10 lie just outside the accepted range and 2 is its lower end. A saved 2
  // keeps NoSave hidden, asks for one interstitial and ends in scene 2; a saved 10 shows NoSave,
  // asks for none and stays in scene 1, the menu.
  for (Case c : {Case{std::nullopt, false}, Case{1, false}, Case{2, true}, Case{10, false}, Case{0, false},
                 Case{-2, false}}) {
    MenuWorld m(false, c.saved);
    const char* label = c.saved ? "saved" : "nothing saved";
    m.click("Menu/Buttons/MainOptions/Play");
    m.world.step();
    m.click("Menu/Buttons/StartGameOptions/Continue");
    EXPECT_EQ(m.object("Menu/Options/NoSave").activeSelf(), !c.loads) << label << " " << c.saved.value_or(0);
    EXPECT_FALSE(m.object("LoadingScreen/Panel").activeSelf()) << "Continue goes straight in";
    EXPECT_EQ(m.interstitials, c.loads ? 1 : 0);
    m.world.step();
    // The optional is dereferenced only when loads is true, so a case that loads must carry a
    // saved value.
    EXPECT_EQ(m.scene(), c.loads ? *c.saved : 1) << label << " " << c.saved.value_or(0);
  }
}

TEST(MainMenu, TheKeyboardPanelShowsOnDesktopOnly) {
  for (bool mobile : {false, true}) {
    MenuWorld m(mobile);
    EXPECT_EQ(m.object("Menu/Keyboard").activeSelf(), !mobile) << (mobile ? "phone" : "desktop");
  }
}

TEST(MainMenu, QuitOnlyQuitsAndKeepsTheSavedLevel) {
  // The saved level 2 differs from the menu's build index 1, so an overwrite by Quit would show.
  MenuWorld m(false, 2);
  m.click("Menu/Buttons/MainOptions/Quit");
  EXPECT_TRUE(engine::Application::isQuitRequested());
  EXPECT_EQ(engine::Prefs::getInt("Hollow_SavedScene"), 2)
      << "the menu's own index must not replace the save";
  // LevelLoader::Exit logs this text when it stores the current scene; its absence shows that the
  // menu's Quit does not go that way.
  EXPECT_EQ(m.world.log().countContaining("Scene Saved"), 0);
}

TEST(MainMenu, PanelsMoveThroughTheirNamedAnimationStates) {
  MenuWorld m;
  auto& anim = *m.menu().anim;
  struct Step {
    const char* button;
    const char* state;
    const char* shown;  // the panel the press shows
  };
  // The steps form one walk and depend on their order: Back can be pressed in the second step
  // because Play showed its panel in the first, and the options panel is opened before it is
  // closed.
  for (Step s :
       {Step{"Menu/Buttons/MainOptions/Play", "buttonTweenAnims_on", "Menu/Buttons/StartGameOptions"},
        Step{"Menu/Buttons/StartGameOptions/Back", "buttonTweenAnims_on", "Menu/Buttons/MainOptions"},
        Step{"Menu/Buttons/MainOptions/Options", "OptTweenAnim_on", "Menu/Options/GamePanel"},
        Step{"Menu/Options/GamePanel/Back", "OptTweenAnim_off", "Menu/Options/GamePanel"}}) {
    m.click(s.button);
    m.world.step();
    EXPECT_EQ(anim.currentStateName(), s.state) << s.button;
    EXPECT_TRUE(m.object(s.shown).activeSelf()) << s.button;
    // Waiting longer than the tween lets it finish before the next press, so one step's animation
    // cannot run into the next.
    m.world.stepSeconds(0.5f);  // each tween is 0.35 s
  }
  EXPECT_FALSE(m.object("Menu/Buttons/StartGameOptions").activeSelf());
  // Closing the options leaves GamePanel itself active, as the last step expects, so the scale of
  // the parent area is what tells that it is gone.
  EXPECT_LT(m.object("Menu/Options").transform().localScale().x, 0.05f) << "the options area shrank away";
}

TEST(MainMenu, ButtonsShowHoverPressAndKeyboardFocus) {
  MenuWorld m;
  auto* nav = m.object("Menu/Buttons").getComponent<MenuNavigator>();
  ASSERT_NE(nav, nullptr);
  // The arrow keys walk the visible buttons; the hidden start-game options take no part.
  std::set<std::string> visited;
  // Four moves for three buttons leave one to spare, and the set absorbs the repeat. A hidden
  // button that got selected would add a fourth name and fail the comparison.
  for (int i = 0; i < 4; ++i) {
    nav->move(0, -1);
    ASSERT_NE(nav->selected(), nullptr);
    visited.insert(nav->selected()->name());
  }
  EXPECT_EQ(visited, (std::set<std::string>{"Play", "Options", "Quit"}));
  // The focus frame sits on the selected button.
  engine::Transform* highlight = nav->selected()->transform().find("Highlight");
  ASSERT_NE(highlight, nullptr);
  EXPECT_TRUE(highlight->gameObject().activeSelf());

  auto* play = m.object("Menu/Buttons/MainOptions/Play").getComponent<engine::Button>();
  auto* graphic = m.object("Menu/Buttons/MainOptions/Play").getComponent<engine::Image>();
  // Each tint is copied before the next event changes it. No frame is stepped between the events,
  // so the handlers must apply the tint themselves.
  const engine::Color normal = graphic->tint();
  play->onPointerEnter({});
  const engine::Color hovered = graphic->tint();
  play->onPointerDown({});
  const engine::Color pressed = graphic->tint();
  // Tints a player can tell apart: hover brighter, press darker than the resting button.
  EXPECT_GT(hovered.r, normal.r + 0.3f);
  EXPECT_LT(pressed.r, normal.r - 0.1f);
}
