// LevelLoader: the background load behind the loading screen, its progress bar, and Exit.
#include "game/flow/level_loader.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/application.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/flow/flow_types.h"
#include "game/flow/loading_scr.h"
#include "game/game_types.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

using namespace engine;

namespace {

// A scene with a loader, its loading screen (hidden) with a bar, and a version label.
constexpr const char* kLoaderScene = R"({"name": "Menu", "objects": [
  {"id": "loader", "name": "Loader", "components": [
     {"type": "LevelLoader", "loadingScreen": {"ref": "screen"}, "slider": {"ref": "screen/Bar"},
      "versionControl": {"ref": "Version"}, "sceneIndex": 1}]},
  {"name": "Version", "components": [{"type": "Text"}]},
  {"id": "screen", "name": "LoadingScreen", "active": false, "components": [{"type": "Canvas"}],
   "children": [{"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]}]}]})";

// Reads every scene as far as engine progress 0.45 and then gives up, so the bar can be seen
// at that point of a load.
class StopsAtNineTwentieths : public SceneSource {
 public:
  std::unique_ptr<PreparedScene> prepare(const std::string&,
                                         const std::function<void(float)>& progress) override {
    progress(0.5f);  // half of the reading: the engine reports 0.45
    // A null result ends the load without a scene, so the menu and its loading bar stay in place
    // to be inspected.
    return nullptr;
  }
  void build(PreparedScene&, Scene&) override {}
};

// A two-scene game written into the world's own data folder: Menu is build index 0 and holds the
// loader, Level is build index 1 and holds just a marker. The build list must be set before
// loadScene(0), which looks the index up in it.
struct LoaderWorld {
  engine::testing::World world;
  LoaderWorld() {
    engine::testing::World::registerTypes(&registerGameTypes);
    engine::testing::World::registerTypes(&registerFlowTypes);
    ApplicationConfig config;
    config.headless = true;
    Application::configure(config);
    std::string menu = (world.dataDir() / "menu.json").string();
    std::string level = (world.dataDir() / "level.json").string();
    // The temporary stream closes at the end of the statement, so the file is completely written
    // before the scene is loaded from it.
    std::ofstream(menu) << kLoaderScene;
    std::ofstream(level) << R"({"name": "Level", "objects": [{"name": "LevelMarker"}]})";
    world.engine().scenes().setBuildList({{"Menu", menu}, {"Level", level}});
    world.loadScene(0);
  }
  // Valid only while a loader is alive: once the Level scene has replaced the menu, Instance is
  // empty and must not be dereferenced.
  LevelLoader& loader() { return *LevelLoader::Instance.get(); }
  GameObject* screen() {
    // The loading screen starts inactive, so the search has to include inactive objects. After the
    // switch to Level there is none, and the result is null.
    for (GameObject* go : world.engine().liveObjects(true))
      if (go->name() == "LoadingScreen") return go;
    return nullptr;
  }
  Slider& bar() { return *screen()->transform().find("Bar")->gameObject().getComponent<Slider>(); }
};

}  // namespace

TEST(LevelLoader, TheBarIsFullOnceTheEngineReportsNineTenths) {
  struct Case {
    float engineProgress;
    float bar;
  };
  // The bar stretches the first nine tenths over its full length: 0.45 / 0.9 gives 0.5. Full
  // engine progress would give about 1.11 and is held at 1, and a negative value is held at 0.
  for (Case c :
       {Case{0.0f, 0.0f}, Case{0.45f, 0.5f}, Case{0.9f, 1.0f}, Case{1.0f, 1.0f}, Case{-0.2f, 0.0f}}) {
    EXPECT_FLOAT_EQ(LevelLoader::barValue(c.engineProgress), c.bar) << "engine progress " << c.engineProgress;
  }
}

TEST(LevelLoader, ALoadAtEngineProgressNineTwentiethsShowsTheBarAtHalf) {
  LoaderWorld w;
  // The source is swapped after the constructor has loaded the menu; set earlier, it would have
  // refused the menu as well.
  w.world.engine().scenes().setSource(std::make_shared<StopsAtNineTwentieths>());
  w.loader().LoadLevel(1);
  EXPECT_TRUE(w.screen()->activeSelf());
  w.world.step(2);  // read during the first frame, seen by the loader in the second
  EXPECT_FLOAT_EQ(w.bar().value(), 0.5f);
  EXPECT_EQ(w.world.log().count(LogLevel::Info, "Loading Level: 50%"), 1)
      << "the progress is logged once per percent, with what is loading";
}

TEST(LevelLoader, LoadLevelShowsTheLoadingScreenUntilTheNewSceneReplacesTheOld) {
  LoaderWorld w;
  w.world.step();
  w.loader().LoadLevel(1);
  EXPECT_TRUE(w.screen()->activeSelf());
  EXPECT_FLOAT_EQ(w.bar().value(), 0.0f);
  // The steps below look at the new scene, so the test stops here if the switch does not come
  // within a second.
  ASSERT_TRUE(w.world.stepUntil([&] { return w.world.engine().activeScene().name() == "Level"; }, 1.0f));
  EXPECT_TRUE(w.world.find("LevelMarker"));
  EXPECT_FALSE(LevelLoader::Instance) << "the loader went with its scene";
  EXPECT_EQ(w.world.log().count(LogLevel::Info, "Loading Level: 0%"), 1);
  EXPECT_EQ(w.world.log().count(LogLevel::Info, "Loading Level: 100%"), 1)
      << "the bar was full before the switch";
}

TEST(LevelLoader, LoadSceneLoadsTheDesignersSceneIndex) {
  LoaderWorld w;
  // The operation is called by its name and without an argument, so the target can come only from
  // the sceneIndex of 1 in the scene data.
  ASSERT_TRUE(callOperation(w.loader(), "LoadScene"));
  ASSERT_TRUE(w.world.stepUntil([&] { return w.world.engine().activeScene().buildIndex() == 1; }, 1.0f));
}

TEST(LevelLoader, ASceneOutsideTheBuildListKeepsTheCurrentSceneWithoutALoadingScreen) {
  LoaderWorld w;
  // The build list has just the indices 0 and 1. Three frames then give a wrongly started load the
  // time to show itself.
  w.loader().LoadLevel(7);
  w.world.step(3);
  EXPECT_FALSE(w.screen()->activeSelf());
  EXPECT_EQ(w.world.engine().activeScene().name(), "Menu");
  EXPECT_EQ(w.world.log().countContaining("build index 7"), 1);
}

TEST(LevelLoader, TheNewestLoaderServesAndShowsTheVersion) {
  LoaderWorld w;
  EXPECT_EQ(w.world.find("Version")->getComponent<Text>()->text, "Vr. 1.0.3.0");
  GameObject* second = w.world.create("SecondLoader");
  auto* newer = second->addComponent<LevelLoader>();
  // The first loader is still alive in the scene, so this shows that a later one takes Instance
  // over.
  EXPECT_EQ(LevelLoader::Instance.get().get(), newer);
}

TEST(LevelLoader, ExitRemembersTheCurrentSceneAndQuits) {
  LoaderWorld w;
  // Scene 1 is used because a missing key reads as 0, which could not be told from a saved scene
  // 0. It has no loader of its own, so a bare one is added, and Exit has to work without a loading
  // screen or slider.
  w.world.loadScene(1);
  GameObject* go = w.world.create("Loader");
  go->addComponent<LevelLoader>()->Exit();
  EXPECT_EQ(Prefs::getInt("Hollow_SavedScene"), 1);
  EXPECT_EQ(w.world.log().count("Scene Saved : 1"), 1);
  EXPECT_TRUE(Application::isQuitRequested());
}

namespace {

// Each extra loader in the loader scene's place: its own screen and bar, its own Instance.
template <class L>
void checkExtraLoader(const char* type) {
  LoaderWorld w;
  std::string scene = std::string(R"({"name": "Menu", "objects": [
    {"name": "Loader", "components": [{"type": ")") +
                      type + R"(", "loadingScreen": {"ref": "screen"},
      "slider": {"ref": "screen/Bar"}, "sceneIndex": 1}]},
    {"id": "screen", "name": "LoadingScreen", "active": false, "components": [{"type": "Canvas"}],
     "children": [{"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]}]}]})";
  ASSERT_TRUE(w.world.loadSceneJson(scene));
  ASSERT_TRUE(L::Instance) << type;
  w.world.engine().scenes().setSource(std::make_shared<StopsAtNineTwentieths>());
  // The sceneIndex of 1 still resolves through the build list that LoaderWorld set, although the
  // scene now comes from a string.
  L::Instance->LoadScene();
  w.world.step(2);
  EXPECT_TRUE(w.screen()->activeSelf()) << type;
  EXPECT_FLOAT_EQ(w.bar().value(), 0.5f) << type;
}

}  // namespace

TEST(LoadingScr, EachOfTheFourLoadsBehindItsOwnScreenAndBar) {
  checkExtraLoader<LoadingScr1>("LoadingScr1");
  checkExtraLoader<LoadingScr2>("LoadingScr2");
  checkExtraLoader<LoadingScr3>("LoadingScr3");
  checkExtraLoader<LoadingScr4>("LoadingScr4");
}

TEST(LevelLoader, ExitSavesTheStoreAtOnce) {
  LoaderWorld w;
  w.loader().Exit();
  ASSERT_NE(Prefs::store(), nullptr);
  // No frame and no shutdown lie between Exit and this check, so Exit itself must have written the
  // store. The second store then reads the same folder from disk.
  EXPECT_FALSE(Prefs::store()->hasUnsavedChanges());
  PreferenceStore reader(w.world.dataDir());
  EXPECT_EQ(reader.getInt("Hollow_SavedScene"), 0) << "the menu scene of this world is build index 0";
}
