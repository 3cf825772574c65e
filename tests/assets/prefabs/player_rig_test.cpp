// The player rig as the loader builds it: every object (path, tag, layer, active flag, local
// transform), every component (type, enabled) and every field that differs from the type's
// default, with references written as the path of their target inside the rig. The text is
// compared with a stored expectation, so a change to how the rig is written (nested prefabs,
// overrides) that changes what it builds is caught object by object.
//
// After a deliberate change to the rig, rewrite the expectation with
//   HOLLOWRUN_UPDATE_EXPECTATIONS=1 build/bin/asset_prefab_tests
// and review the diff of tests/assets/prefabs/player_rig.expected.txt.
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/inspector/inspector.h"
#include "engine/io/scene_loader.h"
#include "engine/testing/world.h"
#include "game/game_types.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::FieldKind;
using engine::FieldType;
using engine::GameObject;

// HOLLOWRUN_SOURCE_DIR has to expand to a string literal, because the path is joined by literal
// concatenation.
const char* kExpectationFile = HOLLOWRUN_SOURCE_DIR "/tests/assets/prefabs/player_rig.expected.txt";

// Works in two passes: the constructor records the path of every object, then lines() writes the
// text. The paths must be complete first, since a field may refer to an object that is dumped
// later. Pass lines() the same root as the constructor; an object that was not indexed makes
// paths_.at() throw.
class RigDump {
 public:
  explicit RigDump(GameObject& root) { indexPaths(root, root.name()); }

  std::vector<std::string> lines(GameObject& root) {
    out_.clear();
    dumpObject(root);
    return out_;
  }

 private:
  // Extends the parent's path by one name per level, so a child "Player" of "PlayerRig" becomes
  // "PlayerRig/Player". Siblings with equal names get equal path texts.
  void indexPaths(GameObject& go, const std::string& path) {
    paths_[&go] = path;
    for (int i = 0; i < go.childObjectCount(); ++i) {
      GameObject* child = go.childObject(i);
      indexPaths(*child, path + "/" + child->name());
    }
  }

  // A component is written as its object's path plus its type, such as "PlayerRig/Player
  // (PlayerManager)". A target that indexPaths() did not meet is marked as outside the rig.
  std::string objectText(engine::Object* o) const {
    if (!o) return "None";
    if (auto* go = dynamic_cast<GameObject*>(o)) {
      auto it = paths_.find(go);
      return it != paths_.end() ? it->second : "(outside the rig) " + go->name();
    }
    if (auto* c = dynamic_cast<engine::Component*>(o)) {
      return objectText(&c->gameObject()) + " (" + engine::Inspector::typeNameOf(*c) + ")";
    }
    return "(object)";
  }

  // Lists and structs are walked here rather than handed to the Inspector, so that references
  // nested inside them also come out as paths. A list of two references, the second one null,
  // reads "[PlayerRig/Player, None]".
  std::string valueText(const FieldType& type, const void* f) const {
    switch (type.kind) {
      case FieldKind::ObjectRef:
        return type.getHandle ? objectText(engine::Object::resolve(type.getHandle(f))) : "None";
      case FieldKind::List: {
        std::string s = "[";
        const size_t n = type.size(f);
        for (size_t i = 0; i < n; ++i) {
          if (i) s += ", ";
          // The cast only satisfies the accessor's signature; the element is read and not changed.
          s += valueText(*type.element, type.at(const_cast<void*>(f), i));
        }
        return s + "]";
      }
      case FieldKind::Struct: {
        const engine::StructInfo* info = engine::TypeRegistry::instance().findStruct(type.structType);
        if (!info) return "{}";
        std::string s = "{";
        for (size_t i = 0; i < info->fields.size(); ++i) {
          const engine::FieldInfo& m = info->fields[i];
          s += (i ? ", " : "") + m.name + ": " + valueText(*m.type, m.address(const_cast<void*>(f)));
        }
        return s + "}";
      }
      default:
        return engine::Inspector::valueText(type, f);
    }
  }

  // Writes the object, then its components, then its children depth first. Component order and
  // child order are therefore part of the expectation. The function returns void because ASSERT_NE
  // needs that, which is why the lines collect in out_.
  void dumpObject(GameObject& go) {
    const std::string& path = paths_.at(&go);
    const engine::Transform& t = go.transform();
    // Local values keep a moved parent from changing the lines of its children.
    const engine::Vector3 p = t.localPosition(), s = t.localScale();
    const engine::Quaternion q = t.localRotation();
    out_.push_back(fmt::format(
        "{} tag={} layer={} active={} pos=({}, {}, {}) rot=({}, {}, {}, {}) scale=({}, {}, {})", path,
        go.tag(), go.layer(), go.activeSelf(), p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z));
    for (size_t i = 0; i < go.components().size(); ++i) {
      engine::Component& c = *go.components()[i];
      const engine::TypeInfo* type = engine::TypeRegistry::instance().typeOf(c);
      // A failure leaves only this call: the object's remaining components and children are
      // skipped, while the callers carry on.
      ASSERT_NE(type, nullptr) << path << " holds an unregistered component";
      out_.push_back(fmt::format("  [{}] {} enabled={}", i, type->name, c.enabled()));
      // The object line already holds the transform's values, and a type without create offers no
      // default instance to compare with.
      if (type->name == "Transform" || !type->create) continue;
      std::unique_ptr<engine::Component> fresh = type->create();
      for (const engine::FieldInfo* f : type->allFields()) {
        std::string value = valueText(*f->type, f->address(&c));
        // Values are compared as text, so a difference that the text does not show produces no
        // line.
        if (value != valueText(*f->type, f->address(fresh.get())))
          out_.push_back("    " + f->name + " = " + value);
      }
    }
    for (int i = 0; i < go.childObjectCount(); ++i) dumpObject(*go.childObject(i));
  }

  // Keyed by address, so the entries hold only while the rig's objects are alive.
  std::map<const GameObject*, std::string> paths_;
  std::vector<std::string> out_;
};

// A file that cannot be opened gives an empty list, which the test reports as a missing
// expectation.
std::vector<std::string> readLines(const char* file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(PlayerRigPrefab, BuildsExactlyTheStoredObjectsComponentsAndFields) {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World w;
  GameObject* rig = engine::loadPrefab(w.engine(), "prefabs/player_rig.json");
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(w.log().countLevel(engine::LogLevel::Error), 0) << "the rig loads without a loading error";
  EXPECT_EQ(w.log().countLevel(engine::LogLevel::Warning), 0) << "the rig loads without a loading warning";

  // lines() returns a copy, so the result outlives the temporary RigDump.
  std::vector<std::string> actual = RigDump(*rig).lines(*rig);
  // The variable only has to be set; its value is not looked at. The skip ends the test here, so a
  // fresh expectation is not compared with itself.
  if (std::getenv("HOLLOWRUN_UPDATE_EXPECTATIONS")) {
    std::ofstream out(kExpectationFile);
    for (const auto& line : actual) out << line << '\n';
    GTEST_SKIP() << "rewrote " << kExpectationFile;
  }
  std::vector<std::string> expected = readLines(kExpectationFile);
  ASSERT_FALSE(expected.empty()) << "missing expectation " << kExpectationFile;

  // Report the first few differing lines with their neighbours rather than one huge blob.
  int reported = 0;
  // Runs to the end of the longer list. With 10 actual and 8 expected lines, indices 8 and 9
  // compare with "(end)". One inserted line shifts all that follow, hence the limit of five
  // reports.
  for (size_t i = 0; i < std::max(actual.size(), expected.size()) && reported < 5; ++i) {
    const std::string a = i < actual.size() ? actual[i] : "(end)";
    const std::string e = i < expected.size() ? expected[i] : "(end)";
    if (a == e) continue;
    ++reported;
    // The "after" line is the expected line before the difference, or the last one when the index
    // is past the end: with 8 expected lines and i = 9, min gives 8 and index 7 is shown. The list
    // is known not to be empty here, so the subtraction cannot wrap.
    ADD_FAILURE() << "line " << i + 1 << " differs\n  expected: " << e << "\n  actual:   " << a
                  << (i > 0 ? "\n  after:    " + expected[std::min(i, expected.size()) - 1] : "");
  }
  EXPECT_EQ(actual.size(), expected.size());
}
