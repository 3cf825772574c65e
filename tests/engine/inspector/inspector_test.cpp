// The headless inspector model: the tree the F1 panel lists, the field texts it shows and the
// edits it writes back.
#include "engine/inspector/inspector.h"

#include "engine/core/component.h"
#include "engine/core/core_types.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

enum class ProbeMode { Idle, Hunt, Flee };

}  // namespace

namespace engine {
// The specialisation has to sit in namespace engine, which is why the unnamed namespace is closed
// and opened again around it. It also has to come before ProbeComponent registers its mode field.
// The names follow the enumerators' order, so Hunt, with value 1, pairs with the second name; keep
// the two lists in step.
template <>
struct EnumNames<ProbeMode> {
  static const std::vector<std::string>* names() {
    // A function-local static lives until the program ends, so the returned pointer stays valid
    // for its callers.
    static const std::vector<std::string> n{"Idle", "Hunt", "Flee"};
    return &n;
  }
};
}  // namespace engine

namespace {

using engine::Color;
using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::Inspector;
using engine::InspectorField;
using engine::Vector3;

// Adds nothing to AssetBase, whose asset path is all that the field text of an asset shows.
struct ProbeClip : engine::AssetBase {};

// Carries one field for each kind of value the tests turn into text. The first six can be edited
// from text; the enum, the reference, the asset and the list are read-only. The default values
// double as expected results in several tests, so changing one here means changing those as well.
class ProbeComponent : public Component {
 public:
  int ammo = 12;
  float speed = 2.5f;
  bool armed = true;
  std::string label = "north gate";
  Vector3 offset{1, 2, 3};
  Color tint{1, 0, 0, 0.5f};
  ProbeMode mode = ProbeMode::Hunt;
  engine::Ref<GameObject> target;
  std::shared_ptr<ProbeClip> clip;
  std::vector<int> waypoints{4, 5};

  // This differs from the C++ class name on purpose of the lookup by registered name: the tree and
  // the dump are expected to show this text.
  static constexpr const char* kTypeName = "InspectorProbe";
  // The order of registration is the order in which fieldsOf lists the fields, and a test compares
  // the two by index.
  static void reflect(engine::TypeBuilder<ProbeComponent>& t) {
    t.field("ammo", &ProbeComponent::ammo);
    t.field("speed", &ProbeComponent::speed);
    t.field("armed", &ProbeComponent::armed);
    t.field("label", &ProbeComponent::label);
    t.field("offset", &ProbeComponent::offset);
    t.field("tint", &ProbeComponent::tint);
    t.field("mode", &ProbeComponent::mode);
    t.field("target", &ProbeComponent::target);
    t.field("clip", &ProbeComponent::clip);
    t.field("waypoints", &ProbeComponent::waypoints);
  }
};

class InspectorTest : public ::testing::Test {
 protected:
  // Runs before each test, after engine_ is built but before a test creates objects. The type
  // registry is shared by the whole process, so these registrations are repeated for types it may
  // already hold.
  void SetUp() override {
    engine::registerCoreTypes();
    engine::TypeRegistry::instance().add<ProbeComponent, Component>();
  }

  // Returns a pointer into the given list, or null when no field has the name. The list has to
  // outlive the pointer; callers that pass a temporary read the value within the same expression,
  // while the temporary still exists.
  static const InspectorField* field(const std::vector<InspectorField>& fields, const std::string& name) {
    for (const auto& f : fields) {
      if (f.name == name) return &f;
    }
    return nullptr;
  }

  // GoogleTest builds a new fixture for each test, so every test has its own engine and the tree
  // sizes count only the objects it created.
  Engine engine_{engine::EngineConfig{.headless = true}};
};

TEST_F(InspectorTest, TreeListsObjectsInHierarchyOrderWithInactiveOnesMarked) {
  GameObject* level = engine_.createGameObject("Level");
  GameObject* room = engine_.createGameObject("Room");
  GameObject* door = engine_.createGameObject("Door");
  GameObject* player = engine_.createGameObject("Player");
  room->transform().setParent(&level->transform());
  door->transform().setParent(&room->transform());
  room->setActive(false);
  // Player becomes persistent and is expected after the scene's own objects, still at depth 0.
  engine_.dontDestroyOnLoad(*player);
  engine_.tick(1.0f / 60);

  const auto tree = Inspector::sceneTree(engine_);
  // Stops the test on a mismatch, since the loop below uses the tree's size to index the expected
  // rows.
  ASSERT_EQ(tree.size(), 4u);
  struct Expected {
    const char* name;
    int depth;
    bool activeSelf;
    bool activeInHierarchy;
    bool persistent;
  };
  const Expected expected[] = {
      {"Level", 0, true, true, false},
      {"Room", 1, false, false, false},
      {"Door", 2, true, false, false},  // active itself, hidden by its parent
      {"Player", 0, true, true, true},
  };
  for (size_t i = 0; i < tree.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(tree[i].name, expected[i].name);
    EXPECT_EQ(tree[i].depth, expected[i].depth);
    EXPECT_EQ(tree[i].activeSelf, expected[i].activeSelf);
    EXPECT_EQ(tree[i].activeInHierarchy, expected[i].activeInHierarchy);
    EXPECT_EQ(tree[i].persistent, expected[i].persistent);
  }
  // The handle leads back to the live object itself, which a name alone could not do when two
  // objects share one.
  EXPECT_EQ(engine::Object::resolve(tree[2].handle), door);
}

TEST_F(InspectorTest, TreeNamesEachObjectsComponentsAndForgetsDestroyedObjects) {
  GameObject* guard = engine_.createGameObject("Guard");
  guard->addComponent<ProbeComponent>();
  GameObject* crate = engine_.createGameObject("Crate");
  engine_.tick(1.0f / 60);

  auto tree = Inspector::sceneTree(engine_);
  ASSERT_EQ(tree.size(), 2u);
  // Transform comes first although the test never added it: a game object has one from the start.
  EXPECT_EQ(tree[0].components, (std::vector<std::string>{"Transform", "InspectorProbe"}));

  engine_.destroy(crate);
  // destroy() is given a tick to take effect before the tree is read again, whereas
  // destroyImmediate() in the field test is followed directly by the check.
  engine_.tick(1.0f / 60);
  tree = Inspector::sceneTree(engine_);
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_EQ(tree[0].name, "Guard");
}

TEST_F(InspectorTest, FieldsShowTheRegisteredFieldsWithTheirValues) {
  GameObject* guard = engine_.createGameObject("Guard");
  GameObject* beacon = engine_.createGameObject("Beacon");
  auto* probe = guard->addComponent<ProbeComponent>();
  probe->target = beacon;
  auto clip = std::make_shared<ProbeClip>();
  clip->setAssetPath("audio/alarm.wav");
  probe->clip = clip;

  const auto fields = Inspector::fieldsOf(*probe);
  struct Expected {
    const char* name;
    const char* value;
    bool editable;
  };
  // Numbers drop needless decimals, so 1.0 shows as 1 while 2.5 stays. References show the
  // object's name, assets their path and enums the enumerator's name.
  const Expected expected[] = {
      {"ammo", "12", true},           {"speed", "2.5", true},        {"armed", "True", true},
      {"label", "north gate", true},  {"offset", "(1, 2, 3)", true}, {"tint", "RGBA(1, 0, 0, 0.5)", true},
      {"mode", "Hunt", false},        {"target", "Beacon", false},   {"clip", "audio/alarm.wav", false},
      {"waypoints", "[4, 5]", false},
  };
  ASSERT_EQ(fields.size(), std::size(expected));
  for (size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(fields[i].name, expected[i].name);
    EXPECT_EQ(fields[i].value, expected[i].value);
    EXPECT_EQ(fields[i].editable, expected[i].editable);
  }

  // A reference to a destroyed object and an empty asset read as None, not as stale names.
  engine_.destroyImmediate(beacon);
  probe->clip.reset();
  // The list is built again because the first one was taken while the beacon and the clip were
  // still there.
  const auto after = Inspector::fieldsOf(*probe);
  EXPECT_EQ(field(after, "target")->value, "None");
  EXPECT_EQ(field(after, "clip")->value, "None");
}

TEST_F(InspectorTest, LongListsAreCutInTheirText) {
  auto* probe = engine_.createGameObject("Guard")->addComponent<ProbeComponent>();
  // Of the twenty items the first eight are written out, followed by the total.
  probe->waypoints.assign(20, 7);
  EXPECT_EQ(field(Inspector::fieldsOf(*probe), "waypoints")->value,
            "[7, 7, 7, 7, 7, 7, 7, 7, ... (20 items)]");
}

TEST_F(InspectorTest, SetFieldWritesEditableValuesFromText) {
  auto* probe = engine_.createGameObject("Guard")->addComponent<ProbeComponent>();
  // Starts non-empty so that the check after the first edit proves that success clears an old
  // message.
  std::string message = "stale";

  // The blanks around the number are skipped and the sign is kept.
  EXPECT_TRUE(Inspector::setField(*probe, "ammo", " -40 ", &message));
  EXPECT_EQ(probe->ammo, -40);
  EXPECT_TRUE(message.empty());
  EXPECT_TRUE(Inspector::setField(*probe, "speed", "0.125", &message));
  EXPECT_FLOAT_EQ(probe->speed, 0.125f);
  EXPECT_TRUE(Inspector::setField(*probe, "armed", "False", &message));
  EXPECT_FALSE(probe->armed);
  // The field was just set to false, so this second spelling has to change it back to pass.
  EXPECT_TRUE(Inspector::setField(*probe, "armed", "1", &message));
  EXPECT_TRUE(probe->armed);
  EXPECT_TRUE(Inspector::setField(*probe, "label", "south gate", &message));
  EXPECT_EQ(probe->label, "south gate");
  EXPECT_TRUE(Inspector::setField(*probe, "offset", "(0.5, -1, 4)", &message));
  EXPECT_EQ(probe->offset, Vector3(0.5f, -1, 4));
  // Three numbers are enough for a colour: the missing alpha becomes 1 and does not keep the 0.5
  // the field had before.
  EXPECT_TRUE(Inspector::setField(*probe, "tint", "0, 1, 0", &message));
  EXPECT_EQ(probe->tint.g, 1.0f);
  EXPECT_EQ(probe->tint.a, 1.0f);

  // What the panel shows reads back to the same value.
  const std::string shown = field(Inspector::fieldsOf(*probe), "offset")->value;
  EXPECT_TRUE(Inspector::setField(*probe, "offset", shown, &message));
  EXPECT_EQ(probe->offset, Vector3(0.5f, -1, 4));
}

TEST_F(InspectorTest, SetFieldRefusesBadTextAndLeavesTheValue) {
  auto* probe = engine_.createGameObject("Guard")->addComponent<ProbeComponent>();
  struct Case {
    const char* field;
    const char* text;
    const char* messagePart;
  };
  // Some texts come close to being valid. 3.5 is refused, not cut to 3; 99999999999 does not fit
  // an int, nor 1e99 a float; nan is refused although it is a float value. Flee is a real
  // enumerator, but the field is read-only.
  const Case cases[] = {
      {"ammo", "twelve", "whole number"},
      {"ammo", "3.5", "whole number"},
      {"ammo", "99999999999", "whole number"},
      {"ammo", "", "whole number"},
      {"speed", "fast", "number"},
      {"speed", "1e99", "number"},
      {"speed", "nan", "number"},
      {"armed", "maybe", "true or false"},
      {"offset", "1, 2", "three numbers"},
      {"offset", "1, 2, 3, 4", "three numbers"},
      {"tint", "red", "numbers"},
      {"mode", "Flee", "read-only"},
      {"target", "Beacon", "read-only"},
      {"nosuchfield", "1", "no field 'nosuchfield'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- '" + c.text + "'");
    // The capture and the message are new for each case, so a line left by an earlier case cannot
    // satisfy the checks.
    engine::LogCapture log;
    std::string message;
    EXPECT_FALSE(Inspector::setField(*probe, c.field, c.text, &message));
    EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
    EXPECT_FALSE(log.lines().empty());
  }
  // Compared with the defaults once, after all cases: a refused edit that still wrote its value
  // would show here.
  EXPECT_EQ(probe->ammo, 12);
  EXPECT_FLOAT_EQ(probe->speed, 2.5f);
  EXPECT_TRUE(probe->armed);
  EXPECT_EQ(probe->offset, Vector3(1, 2, 3));
  EXPECT_EQ(probe->mode, ProbeMode::Hunt);
}

TEST_F(InspectorTest, DumpWritesTheTreeAndFieldsToTheLog) {
  GameObject* guard = engine_.createGameObject("Guard");
  // 7 differs from the default 12, so finding it in the log shows that the live value was written.
  guard->addComponent<ProbeComponent>()->ammo = 7;
  GameObject* hidden = engine_.createGameObject("Hidden");
  hidden->setActive(false);
  engine_.tick(1.0f / 60);

  engine::LogCapture log;
  Inspector::dump(engine_);
  std::string all;
  // The lines are joined because the checks ask only whether a text appears, not on which line.
  for (const auto& line : log.lines()) all += line.text + "\n";
  EXPECT_NE(all.find("Guard"), std::string::npos);
  EXPECT_NE(all.find("InspectorProbe"), std::string::npos);
  EXPECT_NE(all.find("ammo = 7"), std::string::npos);
  EXPECT_NE(all.find("Hidden (inactive)"), std::string::npos);
}

}  // namespace
