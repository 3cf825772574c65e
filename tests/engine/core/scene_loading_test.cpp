/*
 * Checks how scene and prefab text becomes live objects. Tests load JSON from a string or from
 * files in the world's data folder, then find objects by name and compare their fields, references
 * and log entries. A wrong value costs only that value and an error, while a file that cannot be
 * read as a scene leaves the current scene in place. Later tests cover prefab overrides, loading
 * in the background, objects that survive a load, and operations called by name.
 */
#include "engine/io/scene_loader.h"
#include "engine/testing/world.h"
#include "probes.h"

#include <gtest/gtest.h>

#include <fstream>

using engine::testing::World;
using probes::Holder;
using probes::Probe;

namespace {
struct SceneLoading : ::testing::Test {
  void SetUp() override { World::registerTypes(&probes::registerProbeTypes); }
};

// Makes the missing folders first, since opening a stream does not. The stream is a temporary that
// closes at the end of its statement, so the text is on disk before a loader opens the file.
void writeFile(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}
}  // namespace

TEST_F(SceneLoading, FieldsAndReferencesAreSetByName) {
  World w;
  // A reference is an object's id followed by child names, as in player/Camera. The child is
  // written after the component that refers to it, so references can only be filled once the
  // objects exist. The same path fills an object, a transform and a component field, each taking
  // its own part of the target.
  ASSERT_TRUE(w.loadSceneJson(R"({
    "objects": [
      { "id": "player", "name": "Player", "tag": "Player", "layer": "Ignore Raycast",
        "transform": { "position": [2, 1, 2], "rotation": [0, 90, 0] },
        "components": [
          { "type": "Holder", "count": 3, "speed": 2.5, "text": "hi", "offset": [1, 2, 3],
            "numbers": [4, 5], "target": { "ref": "player/Camera" },
            "targetTransform": { "ref": "player/Camera" }, "probe": { "ref": "player/Camera" },
            "list": [ { "ref": "player" }, null ] } ],
        "children": [ { "name": "Camera", "components": [ { "type": "Probe", "label": "cam" } ] } ] } ] })"));
  auto* player = w.find("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->tag(), "Player");
  // The file gives the layer by name, and the object holds its number.
  EXPECT_EQ(player->layer(), 2);
  auto* h = player->getComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->count, 3);
  EXPECT_FLOAT_EQ(h->speed, 2.5f);
  EXPECT_EQ(h->text, "hi");
  EXPECT_EQ(h->offset, engine::Vector3(1, 2, 3));
  EXPECT_EQ(h->numbers, (std::vector<int>{4, 5}));
  auto* cam = w.find("Camera");
  EXPECT_EQ(h->target.get(), cam);
  EXPECT_EQ(h->targetTransform.get(), &cam->transform());
  EXPECT_EQ(h->probe.get(), cam->getComponent<Probe>());
  EXPECT_EQ(cam->getComponent<Probe>()->label, "cam");
  ASSERT_EQ(h->list.size(), 2u);
  EXPECT_EQ(h->list[0].get(), player);
  // A null in the list keeps its place as an empty reference, so the list still has two entries.
  EXPECT_FALSE(h->list[1]);
  EXPECT_EQ(w.log().countLevel(engine::LogLevel::Error), 0);
}

TEST_F(SceneLoading, BadValuesAreReportedWithFileAndJsonPathAndTheRestLoads) {
  // Each case breaks one thing: a value of the wrong kind, a vector that is too short, an unknown
  // id, an unknown type, and a reference to an object without the needed component. The path in a
  // message leads to the value, so /objects/0/components/0/count is the count of the first
  // component of the first object.
  struct Case {
    const char* component;
    const char* expected;
  } cases[] = {
      {R"({"type": "Holder", "count": "three"})",
       "fixture: /objects/0/components/0/count: expected a whole number"},
      {R"({"type": "Holder", "offset": [1, 2]})",
       "fixture: /objects/0/components/0/offset: expected [x, y, z]"},
      {R"({"type": "Holder", "target": {"ref": "nobody"}})", "no object with id 'nobody'"},
      {R"({"type": "NoSuchType"})", "no component type named 'NoSuchType'"},
      {R"({"type": "Holder", "probe": {"ref": "a"}})", "'A' has no part of the type this field needs"},
  };
  for (const Case& c : cases) {
    World w;
    // The broken component goes into the first object and a sound object follows it, so finding B
    // shows that loading went on past the error.
    std::string scene = std::string(R"({"objects": [{"id": "a", "name": "A", "components": [)") +
                        c.component + R"(]}, {"name": "B"}]})";
    // The load still counts as a success, and the bad value shows up only in the log.
    ASSERT_TRUE(w.loadSceneJson(scene));
    EXPECT_EQ(w.log().countContaining(c.expected), 1) << c.component;
    EXPECT_NE(w.find("B"), nullptr) << "the rest of the scene still loads";
  }
}

TEST_F(SceneLoading, BrokenFilesNeverCrashAndKeepTheCurrentScene) {
  World w;
  ASSERT_TRUE(w.loadSceneJson(R"({"objects": [{"name": "Keep"}]})"));
  auto dir = w.dataDir() / "scenes";
  // The first file stops in the middle of an object and is not JSON at all. The second is valid
  // JSON of the wrong shape, so it gets past the parser and has to be refused by the loader.
  writeFile(dir / "broken.json", "{ \"objects\": [ {\"name\": ");
  writeFile(dir / "wrong.json", "[1, 2, 3]");
  EXPECT_FALSE(w.loadScene((dir / "broken.json").string()));
  // Looked up again after a failed load, because the old scene may be dropped only once the new
  // one is known to be usable.
  EXPECT_NE(w.find("Keep"), nullptr);
  EXPECT_GE(w.log().countContaining("broken.json: not valid JSON"), 1);
  EXPECT_FALSE(w.loadScene((dir / "wrong.json").string()));
  EXPECT_GE(w.log().countContaining("wrong.json: /: expected a scene object"), 1);
  EXPECT_NE(w.find("Keep"), nullptr);
  EXPECT_FALSE(w.loadScene("no/such/scene.json"));
  // A number too large for any type once made the JSON reader throw past the loader.
  EXPECT_FALSE(w.loadSceneJson(R"({"objects": 4444e4424})"));
  EXPECT_NE(w.find("Keep"), nullptr);
}

TEST_F(SceneLoading, PrefabInstancesTakeOverridesAndFieldsReferToPrefabTemplates) {
  World w;
  auto dir = w.dataDir();
  // The prefab has no id, so its inner reference starts from its own name, Crate/Lid.
  writeFile(dir / "prefabs" / "crate.json", R"({"name": "Crate", "tag": "Boxes",
      "components": [{"type": "Holder", "count": 1, "target": {"ref": "Crate/Lid"}}],
      "children": [{"name": "Lid", "components": [{"type": "Probe", "label": "lid"}]}]})");
  // The level uses the prefab twice, as the value of a field and as an object placed in the scene.
  // In the overrides, Holder means the component on the root and Lid:Probe the one on the child.
  // The reference c1/Crate/Lid starts from the id of the placed object.
  writeFile(dir / "level.json", R"({"objects": [
      {"id": "spawner", "name": "Spawner", "components": [{"type": "Holder", "prefab": ")" +
                                    (dir / "prefabs" / "crate.json").string() + R"("}]},
      {"id": "c1", "prefab": ")" + (dir / "prefabs" / "crate.json").string() +
                                    R"(",
       "transform": {"position": [4, 0, 0]},
       "overrides": {"Holder": {"count": 9, "probe": {"ref": "c1/Crate/Lid"}}, "Lid:Probe": {"label": "open"}}}]})");
  ASSERT_TRUE(w.loadScene((dir / "level.json").string()));
  auto crates = w.engine().findGameObjectsWithTag("Boxes");
  // The template behind the spawner's field has the same tag, so a result of 1 means that the
  // search skips it.
  ASSERT_EQ(crates.size(), 1u) << "the template is never found";
  auto* h = crates[0]->getComponent<Holder>();
  // The override of 9 wins over the 1 in the prefab.
  EXPECT_EQ(h->count, 9);
  EXPECT_EQ(crates[0]->transform().position(), engine::Vector3(4, 0, 0));
  auto* lid = crates[0]->transform().find("Lid");
  ASSERT_NE(lid, nullptr);
  EXPECT_EQ(h->target.get(), &lid->gameObject()) << "a prefab's own references stay inside it";
  EXPECT_EQ(h->probe.get(), lid->gameObject().getComponent<Probe>());
  EXPECT_EQ(lid->gameObject().getComponent<Probe>()->label, "open");

  auto* spawner = w.find("Spawner")->getComponent<Holder>();
  ASSERT_TRUE(spawner->prefab);
  EXPECT_TRUE(spawner->prefab->isTemplate());
  auto* copy = engine::instantiate(*spawner->prefab);
  EXPECT_TRUE(copy->activeInHierarchy());
  // The reference has to move to the copy's own Lid. Had it kept pointing at the template's, each
  // copy would share one target outside the scene.
  EXPECT_EQ(copy->getComponent<Holder>()->target.get(), &copy->transform().find("Lid")->gameObject());
  EXPECT_EQ(w.log().countLevel(engine::LogLevel::Error), 0);
}

TEST_F(SceneLoading, ABackgroundLoadReportsProgressThenSwitchesWhenAllowed) {
  World w;
  auto dir = w.dataDir();
  writeFile(dir / "next.json", R"({"objects": [{"name": "NextRoot"}]})");
  ASSERT_TRUE(w.loadSceneJson(R"({"objects": [{"name": "Old"}]})"));
  auto op = w.engine().scenes().loadSceneAsync((dir / "next.json").string());
  ASSERT_TRUE(op);
  // Has to be set before the first step, as the load could otherwise finish and switch scenes in
  // that frame.
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  w.step();
  // 0.9 stands for loaded but not yet switched, and the five further frames below must not change
  // that.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  w.step(5);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(w.find("Old"), nullptr);
  op->allowSceneActivation = true;
  w.step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(w.find("Old"), nullptr);
  EXPECT_NE(w.find("NextRoot"), nullptr);
  // The scene takes its name from the file, without folder or extension.
  EXPECT_EQ(w.engine().activeScene().name(), "next");
}

TEST_F(SceneLoading, ObjectsMarkedToSurviveLoadsMoveToThePersistentScene) {
  World w;
  ASSERT_TRUE(w.loadSceneJson(R"({"objects": [{"name": "Manager"}, {"name": "Level"}]})"));
  engine::dontDestroyOnLoad(*w.find("Manager"));
  // The switch is asked for here and has happened by the end of the next step, so the mark on
  // Manager has to be set before.
  w.engine().scenes().loadScene("Intro");
  w.step();
  EXPECT_NE(w.find("Manager"), nullptr);
  EXPECT_EQ(w.find("Level"), nullptr);
  EXPECT_EQ(w.engine().activeScene().buildIndex(), 0);
}

TEST_F(SceneLoading, NamedOperationsAreCalledWithTheirArgument) {
  World w;
  auto* h = w.create("A")->addComponent<Holder>();
  EXPECT_TRUE(engine::callOperation(*h, "Poke"));
  EXPECT_TRUE(engine::callOperation(*h, "PokeWith", 42));
  // An unknown name gives false and a log entry, and the counts below show that no other operation
  // ran in its place.
  EXPECT_FALSE(engine::callOperation(*h, "Nope"));
  EXPECT_EQ(h->calls, 1);
  EXPECT_EQ(h->lastArg, 42);
  EXPECT_EQ(w.log().countContaining("has no operation named 'Nope'"), 1);
}
