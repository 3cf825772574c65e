// The state dump of a small fixture scene: the document's frame and scene, every object with its
// path, its components and their fields in scene-file form, the class-wide values, the stored
// preferences and the log's tail.
#include "engine/inspector/state_dump.h"

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/inspector/log_tail.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Besides plain values it carries a set and an unset reference and two class-wide values, so that
// a dump has a null and shared state to show.
class DumpProbe : public engine::Component {
 public:
  int ammo = 12;
  float speed = 2.5f;
  bool armed = true;
  std::string label = "north gate";
  engine::Vector3 offset{1, 2, 3};
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::GameObject> missing;
  std::vector<int> waypoints{4, 5};
  static inline engine::ClassWide<int> lives{4};
  static inline engine::ClassWide<engine::Ref<DumpProbe>> Instance;

  // Runs when the scene's probe wakes, which is how Instance comes to refer to Gate/Post in the
  // dump.
  void awake() override { Instance = engine::Ref<DumpProbe>(this); }

  static constexpr const char* kTypeName = "DumpProbe";
  static void reflect(engine::TypeBuilder<DumpProbe>& t) {
    t.field("ammo", &DumpProbe::ammo)
        .field("speed", &DumpProbe::speed)
        .field("armed", &DumpProbe::armed)
        .field("label", &DumpProbe::label)
        .field("offset", &DumpProbe::offset)
        .field("target", &DumpProbe::target)
        .field("missing", &DumpProbe::missing)
        .field("waypoints", &DumpProbe::waypoints);
    // Class-wide values stand apart from an object's fields and appear in the dump under the
    // type's name, as DumpProbe.lives.
    t.classWide("lives", lives).classWide("Instance", Instance);
  }
};

// Finds an object by its full path, such as Gate/Post, and returns null when there is none. The
// result points into the dump, which has to outlive it. Reading a const json cannot add a key, so
// the dump must already hold "objects".
const json* objectAt(const json& dump, const std::string& path) {
  for (const json& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

// Returns the first component of the type, as a pointer into the given object, or null.
const json* componentOf(const json& object, const std::string& type) {
  for (const json& c : object["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

class StateDumpTest : public ::testing::Test {
 protected:
  // The type is registered before the scene is loaded because the scene names DumpProbe as text. A
  // failed load is fatal here, and GoogleTest then skips the test body. The scene sets only ammo
  // and target, so the other fields keep their defaults; it names the target by the id gate, while
  // the dump gives the path Gate.
  void SetUp() override {
    engine::testing::World::registerTypes(
        [] { engine::TypeRegistry::instance().add<DumpProbe, engine::Component>(); });
    ASSERT_TRUE(world_.loadSceneJson(R"({"name": "Yard", "objects": [
      {"id": "gate", "name": "Gate", "tag": "Finish", "layer": 2,
       "transform": {"position": [4, 0, 6]},
       "children": [
         {"id": "gate/post", "name": "Post", "transform": {"position": [0, 1, 0]},
          "components": [{"type": "DumpProbe", "ammo": 7, "target": {"ref": "gate"}}]}]},
      {"name": "Sleeping", "active": false}
    ]})",
                                     "Yard"));
  }

  engine::testing::World world_;
};

TEST_F(StateDumpTest, HoldsEveryObjectWithItsFieldsReferencesAndPlace) {
  // The tail exists before the warning is logged, so that it can count the line.
  engine::LogTail tail;
  engine::Prefs::setInt("Hollow_SavedScene", 3);
  engine::Prefs::setString("Lan Value", "de");
  engine::Log::warning("a loader warning");
  // Three steps after loading give the expected frame number 3.
  world_.step(3);
  engine::StateDumpOptions options;
  options.log = &tail;
  // Gate is on layer 2, so the dump shows this name in place of the number.
  options.layerNames[2] = "Ignore Raycast";
  const json dump = engine::StateDump::build(world_.engine(), options);

  const json* post = objectAt(dump, "Gate/Post");
  ASSERT_NE(post, nullptr) << dump.dump(2);
  const json* probe = componentOf(*post, "DumpProbe");
  ASSERT_NE(probe, nullptr);
  struct Case {
    // A JSON pointer separates levels with slashes only, so the dot in DumpProbe.lives and the
    // space in Lan Value are part of their keys.
    const char* pointer;
    json expected;
  };
  const Case cases[] = {
      {"/frame", 3},
      {"/scene/name", "Yard"},
      {"/scene/buildIndex", -1},
      {"/timeScale", 1.0},
      {"/classWide/DumpProbe.lives", 4},
      {"/classWide/DumpProbe.Instance", {{"ref", "Gate/Post"}}},
      {"/prefs/Hollow_SavedScene", 3},
      {"/prefs/Lan Value", "de"},
      {"/log/warnings", 1},
      {"/log/errors", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    EXPECT_EQ(dump.at(json::json_pointer(c.pointer)), c.expected);
  }
  const Case fields[] = {
      {"/ammo", 7},
      {"/speed", 2.5},
      {"/armed", true},
      {"/label", "north gate"},
      {"/offset", json::array({1.0, 2.0, 3.0})},
      {"/target", {{"ref", "Gate"}}},
      {"/missing", nullptr},
      {"/waypoints", json::array({4, 5})},
  };
  for (const Case& c : fields) {
    SCOPED_TRACE(c.pointer);
    // at() throws when the path does not exist, so a field left out of the dump cannot pass for
    // the null expected of /missing.
    EXPECT_EQ((*probe)["fields"].at(json::json_pointer(c.pointer)), c.expected);
  }
  EXPECT_EQ((*probe)["enabled"], true);
  EXPECT_EQ((*post)["name"], "Post");
  // This is the world position: Post's own (0, 1, 0) added to Gate's (4, 0, 6).
  EXPECT_EQ((*post)["position"], json::array({4.0, 1.0, 6.0}));

  const json* gate = objectAt(dump, "Gate");
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ((*gate)["tag"], "Finish");
  EXPECT_EQ((*gate)["layer"], "Ignore Raycast");
  const json* sleeping = objectAt(dump, "Sleeping");
  ASSERT_NE(sleeping, nullptr);
  EXPECT_EQ((*sleeping)["activeSelf"], false);
  EXPECT_EQ((*sleeping)["activeInHierarchy"], false);
  EXPECT_EQ(dump["log"]["last"].back()["text"], "a loader warning");
  EXPECT_EQ(dump["log"]["last"].back()["level"], "warning");
}

TEST_F(StateDumpTest, ClassWideValuesFollowTheGameAndObjectsKeptAcrossLoadsAreListed) {
  // Set after the scene was loaded, so the dump has to read the current value and not the initial
  // 4.
  DumpProbe::lives = 2;
  engine::GameObject* keeper = world_.create("Keeper");
  world_.engine().dontDestroyOnLoad(*keeper);
  world_.step();
  const json dump = engine::StateDump::build(world_.engine());
  EXPECT_EQ(dump["classWide"]["DumpProbe.lives"], 2);
  const json* kept = objectAt(dump, "Keeper");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ((*kept)["persistent"], true);
  EXPECT_EQ(dump["log"]["warnings"], 0) << "no tail given: zero counts";
}

TEST_F(StateDumpTest, TheLogTailKeepsTheLastFiftyLinesAndCountsThemAll) {
  engine::LogTail tail;
  for (int i = 0; i < 120; ++i) {
    engine::Log::error("error {}", i);
    // Drains at 0, 10 and so on up to 110, so the last nine errors are still undrained when the
    // totals are read, and they have to count too.
    if (i % 10 == 0) tail.drain();
  }
  EXPECT_EQ(tail.errors(), 120);
  const auto last = tail.lastLines();
  ASSERT_EQ(last.size(), engine::LogTail::kKept);
  // With 120 errors and 50 lines kept, the oldest one left is number 120 - 50 = 70.
  EXPECT_EQ(last.front().text, "error 70");
  EXPECT_EQ(last.back().text, "error 119");
}

TEST_F(StateDumpTest, WritesAFileAndSaysWhenItCannot) {
  const auto file = world_.dataDir() / "dump.json";
  ASSERT_TRUE(engine::StateDump::write(world_.engine(), file));
  std::ifstream in(file);
  // The false turns parse exceptions off: broken text gives a discarded value, which the next line
  // catches.
  const json back = json::parse(in, nullptr, false);
  ASSERT_FALSE(back.is_discarded());
  EXPECT_EQ(back["scene"]["name"], "Yard");
  engine::LogCapture log;
  // The folders no/such do not exist under the data directory, and write reports failure without
  // creating them.
  EXPECT_FALSE(engine::StateDump::write(world_.engine(), world_.dataDir() / "no" / "such" / "dir.json"));
  EXPECT_EQ(log.countContaining("State dump: cannot write"), 1);
}

}  // namespace
