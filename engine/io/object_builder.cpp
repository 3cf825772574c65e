/*
 * Builds game objects from JSON by recursion. buildObject creates one object, enters its id in the
 * scope, applies its keys and components, then calls itself for the children. An object with a
 * "prefab" key goes to buildPrefabInstance instead, which builds the prefab's root through
 * buildObject in a scope of its own and lays the instance's keys and overrides on top. The object
 * count and the stack of open prefabs are shared by the whole recursion. References are resolved
 * after everything is built, so the scopes must outlive the building.
 */
#include "engine/io/object_builder.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/io/asset_database.h"
#include "engine/io/json_file.h"

namespace engine::io_detail {

using json = nlohmann::json;

// Each key is optional, and a missing or malformed one leaves that part of the transform as it
// was. A prefab instance can therefore give a position alone and keep the prefab's rotation and
// scale.
void ObjectBuilder::readTransform(const json& j, Transform& t, const std::string& path) {
  if (!j.is_object()) {
    report_.error(path, "expected an object with position, rotation and scale");
    return;
  }
  float v[4] = {0, 0, 0, 0};
  size_t n = 0;
  if (auto it = j.find("position"); it != j.end()) {
    if (readFloats(*it, v, 3, 3, n))
      t.setLocalPosition({v[0], v[1], v[2]});
    else
      report_.error(path + "/position", "expected [x, y, z] in metres");
  }
  if (auto it = j.find("rotation"); it != j.end()) {
    if (readFloats(*it, v, 3, 4, n)) {
      // n tells which form was given: three numbers are Euler angles, four a quaternion.
      t.setLocalRotation(n == 3 ? Quaternion::euler(v[0], v[1], v[2]) : Quaternion{v[0], v[1], v[2], v[3]});
    } else {
      report_.error(path + "/rotation",
                    "expected Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w]");
    }
  }
  if (auto it = j.find("scale"); it != j.end()) {
    if (it->is_number()) {
      float s = it->get<float>();
      // A single number scales evenly: 2 becomes (2, 2, 2).
      t.setLocalScale({s, s, s});
    } else if (readFloats(*it, v, 3, 3, n)) {
      t.setLocalScale({v[0], v[1], v[2]});
    } else {
      report_.error(path + "/scale", "expected [x, y, z] or a number");
    }
  }
}

// Runs for a plain object and again for a prefab instance, over what the prefab's root has already
// set. Absent keys must therefore change nothing, not reset to a default.
void ObjectBuilder::applyObjectKeys(const json& j, GameObject& go, const std::string& path) {
  if (auto it = j.find("name"); it != j.end()) {
    if (it->is_string())
      go.setName(it->get<std::string>());
    else
      report_.error(path + "/name", "expected a string");
  }
  if (auto it = j.find("tag"); it != j.end()) {
    if (it->is_string())
      go.setTag(it->get<std::string>());
    else
      report_.error(path + "/tag", "expected a string");
  }
  if (auto it = j.find("layer"); it != j.end()) {
    // Read wide, so that 4294967296 is out of range rather than wrapping to layer 0.
    const bool inRange = it->is_number_unsigned()  ? it->get<uint64_t>() < 32
                         : it->is_number_integer() ? it->get<int64_t>() >= 0 && it->get<int64_t>() < 32
                                                   : false;
    if (inRange) {
      go.setLayer(static_cast<int>(it->get<int64_t>()));
    } else if (it->is_string()) {
      int layer = engine_.layers().indexOf(it->get<std::string>());
      if (layer >= 0)
        go.setLayer(layer);
      else
        report_.error(path + "/layer",
                      fmt::format("no layer named '{}' in config/layers.json", it->get<std::string>()));
    } else {
      report_.error(path + "/layer", "expected a layer name or a number 0..31");
    }
  }
  if (auto it = j.find("active"); it != j.end()) {
    if (it->is_boolean())
      go.setActive(it->get<bool>());
    else
      report_.error(path + "/active", "expected true or false");
  }
  if (auto it = j.find("transform"); it != j.end()) readTransform(*it, go.transform(), path + "/transform");
}

// Returns nullptr when this object is not built; the loops over children and scene objects carry
// on with the next one. The path only serves messages, while idPrefix is the parent's id and goes
// into default ids.
GameObject* ObjectBuilder::buildObject(const json& j, Transform* parent,
                                       std::map<std::string, GameObject*>& scope, const std::string& idPrefix,
                                       const std::string& path, int depth) {
  if (!j.is_object()) {
    report_.error(path, fmt::format("expected an object, got {}", typeNameOf(j)));
    return nullptr;
  }
  // Both a step to a child and a step into a prefab add one to the depth, so this also bounds
  // recursion through nested prefabs.
  if (depth > 64) {
    report_.error(path, "objects nest deeper than 64 levels (a prefab that contains itself?)");
    return nullptr;
  }
  // Every object of the scene counts, those of prefab instances too: a prefab that includes
  // another twice per level would otherwise grow without end.
  if (objectsBuilt_ >= kMaxObjectsPerScene) {
    // The flag keeps a scene far over the limit from logging this message once per refused object.
    if (!budgetReported_) {
      budgetReported_ = true;
      report_.error(
          path, fmt::format("the scene makes more than {} objects (prefabs included); the rest are not built",
                            kMaxObjectsPerScene));
    }
    return nullptr;
  }
  std::string name = "GameObject";
  // A name that is not a string is passed over here and reported by applyObjectKeys.
  if (auto it = j.find("name"); it != j.end() && it->is_string()) name = it->get<std::string>();
  std::string id;
  if (auto it = j.find("id"); it != j.end()) {
    if (it->is_string())
      id = it->get<std::string>();
    else
      report_.error(path + "/id", "expected a string");
  }
  // An object "Door" under a parent with id "House" becomes "House/Door"; at the top level it is
  // just "Door". An explicit id is taken as it stands, without the prefix, and in turn becomes the
  // prefix for the children.
  if (id.empty()) id = idPrefix.empty() ? name : idPrefix + "/" + name;

  if (auto it = j.find("prefab"); it != j.end()) {
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
      report_.error(path + "/prefab", "expected the path of a prefab file");
      return nullptr;
    }
    // Handed over before anything is created or counted, since the object that gets made is the
    // prefab's root. "components" and "children" beside "prefab" are not read; changes to
    // components go through "overrides".
    return buildPrefabInstance(j, parent, scope, id, path, depth);
  }

  GameObject* go = engine_.createUnderConstruction(name, scene_, asTemplate_);
  ++objectsBuilt_;
  if (parent) go->transform().setParent(parent, false);
  // emplace leaves an existing entry alone. Two siblings named "Crate" without ids get the same
  // default id and end up here; both are built, but only the first can be referred to.
  if (!scope.emplace(id, go).second)
    report_.warning(path + "/id", fmt::format("the id '{}' is used twice; references get the first", id));
  applyObjectKeys(j, *go, path);

  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array())
      report_.error(path + "/components", "expected an array of components");
    else
      for (size_t i = 0; i < it->size(); ++i)
        readComponent((*it)[i], *go, fmt::format("{}/components/{}", path, i), scope);
  }
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array())
      report_.error(path + "/children", "expected an array of objects");
    else
      for (size_t i = 0; i < it->size(); ++i)
        buildObject((*it)[i], &go->transform(), scope, id, fmt::format("{}/children/{}", path, i), depth + 1);
  }
  return go;
}

// Builds the prefab's root, publishes its ids to the surrounding scope, then applies the
// instance's keys and overrides in that order. Returns nullptr, after the problem has been
// reported, when there is no root to work on.
GameObject* ObjectBuilder::buildPrefabInstance(const json& j, Transform* parent,
                                               std::map<std::string, GameObject*>& scope,
                                               const std::string& id, const std::string& path, int depth) {
  std::string prefabPath = j["prefab"].get<std::string>();
  // A prefab that includes itself, directly or through others, would expand for ever.
  if (std::find(prefabStack_.begin(), prefabStack_.end(), prefabPath) != prefabStack_.end()) {
    std::string chain;
    // With a.json including b.json, which includes a.json again, the message reads "a.json ->
    // b.json -> a.json".
    for (const std::string& p : prefabStack_) chain += p + " -> ";
    if (reportedCycles_.insert(prefabPath).second)
      report_.error(path + "/prefab",
                    fmt::format("the prefab '{}' includes itself ({}{}); it is not built again", prefabPath,
                                chain, prefabPath));
    return nullptr;
  }
  const json* prefab = nullptr;
  // Owns a document read here, so that the prefab pointer stays valid until the function returns.
  std::optional<json> loaded;
  if (prefabCache_) {
    if (auto it = prefabCache_->find(prefabPath); it != prefabCache_->end()) prefab = &it->second;
  }
  // A discarded value marks a file whose reading already failed and was logged; only the place
  // that wanted it is reported now.
  if (prefab && prefab->is_discarded()) {
    report_.error(path + "/prefab",
                  fmt::format("the prefab '{}' could not be read; the object is skipped", prefabPath));
    return nullptr;
  }
  // Reached without a cache, or for a path the cache does not hold.
  if (!prefab) {
    loaded = readJsonFile(AssetDatabase::instance().resolve(prefabPath), prefabPath);
    if (!loaded) {
      report_.error(path + "/prefab",
                    fmt::format("the prefab '{}' could not be read; the object is skipped", prefabPath));
      return nullptr;
    }
    prefab = &*loaded;
  }
  // A prefab file is one object (optionally under "root"); its ids are local to this instance.
  const json& root = prefab->contains("root") ? (*prefab)["root"] : *prefab;
  auto local = std::make_unique<std::map<std::string, GameObject*>>();
  // On the stack only while its own content is built, so the same prefab can be used twice side by
  // side without counting as a cycle.
  prefabStack_.push_back(prefabPath);
  // The empty prefix makes ids start afresh inside the prefab, and the fresh scope keeps two
  // instances of one prefab from clashing.
  GameObject* go = buildObject(root, parent, *local, "", "", depth + 1);
  prefabStack_.pop_back();
  if (!go) {
    report_.error(path + "/prefab", fmt::format("the prefab '{}' has no usable object", prefabPath));
    return nullptr;
  }
  // Parts of the instance are reachable from the scene as "<instance id>/<local id>".
  scope.emplace(id, go);
  // For an instance "Gate" of a prefab whose root is "Door" with a child "Hinge", the local ids
  // "Door" and "Door/Hinge" become "Gate/Door" and "Gate/Door/Hinge".
  for (auto& [localId, obj] : *local) scope.emplace(id + "/" + localId, obj);
  // Comes after the root's own keys were applied, so that the instance's name, tag, layer or
  // transform win.
  applyObjectKeys(j, *go, path);

  if (auto it = j.find("overrides"); it != j.end()) {
    if (!it->is_object()) {
      report_.error(path + "/overrides",
                    "expected an object: {\"Type\": {fields}} or {\"child/path:Type\": {fields}}");
    } else {
      for (auto o = it->begin(); o != it->end(); ++o) {
        const std::string& key = o.key();
        std::string childPath, typeName = key;
        // "Arm/Hand:Light" gives the child "Arm/Hand" and the type "Light"; "Light" alone means
        // the instance's root. The last colon splits, so the child path may contain colons itself.
        if (auto colon = key.rfind(':'); colon != std::string::npos) {
          childPath = key.substr(0, colon);
          typeName = key.substr(colon + 1);
        }
        std::string opath = path + "/overrides/" + key;
        GameObject* target = go;
        if (!childPath.empty()) {
          Transform* t = go->transform().find(childPath);
          if (!t) {
            report_.error(opath, fmt::format("the prefab has no child '{}'", childPath));
            continue;
          }
          target = &t->gameObject();
        }
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        Component* c = nullptr;
        // The first match is taken, so of two components of one type only the first can be
        // overridden. An unknown type name leaves c null and gets the same message as a missing
        // component.
        if (type)
          for (auto& comp : target->components())
            if (type->isInstance(comp.get())) {
              c = comp.get();
              break;
            }
        if (!c) {
          report_.error(opath, fmt::format("'{}' has no {} component to override", target->name(), typeName));
          continue;
        }
        if (!o->is_object()) {
          report_.error(opath, "expected an object of field values");
          continue;
        }
        // Fields are looked up in the component's own type info, not in the type the key named.
        // The surrounding scope is passed, so references in overrides name objects outside the
        // prefab directly and its parts as "<instance id>/<local id>".
        applyFields(*o, *c, *c->typeInfo(), opath, scope, false);
      }
    }
  }
  // The instance's own references resolve in its local scope, which must live until then.
  prefabScopes_.push_back(std::move(local));
  return go;
}

// Adds one component and fills its fields. A problem with the type skips only this component; the
// object and its other components remain.
void ObjectBuilder::readComponent(const json& j, GameObject& go, const std::string& path,
                                  const std::map<std::string, GameObject*>& scope) {
  if (!j.is_object()) {
    report_.error(path, fmt::format("expected a component object, got {}", typeNameOf(j)));
    return;
  }
  auto typeIt = j.find("type");
  if (typeIt == j.end() || !typeIt->is_string()) {
    report_.error(path + "/type", "expected the component's type name");
    return;
  }
  std::string typeName = typeIt->get<std::string>();
  const TypeInfo* type = TypeRegistry::instance().find(typeName);
  // A registered type without a create function cannot be made from a file and is treated like an
  // unknown one.
  if (!type || !type->create) {
    report_.error(path + "/type",
                  fmt::format("no component type named '{}'; the component is skipped", typeName));
    return;
  }
  Component* c = nullptr;
  // The object already has its transform, so this entry fills the existing one instead of adding a
  // second.
  if (type->name == "Transform") {
    c = &go.transform();
  } else {
    std::unique_ptr<Component> created = type->create();
    c = go.addComponent(std::move(created));
    if (!c) return;
  }
  if (auto it = j.find("enabled"); it != j.end()) {
    if (it->is_boolean())
      c->setEnabled(it->get<bool>());
    else
      report_.error(path + "/enabled", "expected true or false");
  }
  applyFields(j, *c, *type, path, scope, true);
}

// Serves two callers. For a component's own JSON skipType is true, as "type" and "enabled" were
// handled before the call; for overrides it is false, so "enabled" is applied here and "type" is
// looked up like any field name.
void ObjectBuilder::applyFields(const json& j, Component& c, const TypeInfo& type, const std::string& path,
                                const std::map<std::string, GameObject*>& scope, bool skipType) {
  std::string owner = fmt::format("{} on '{}'", type.name, c.gameObject().name());
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (skipType && (key == "type" || key == "enabled")) continue;
    if (!skipType && key == "enabled") {
      if (it->is_boolean()) c.setEnabled(it->get<bool>());
      continue;
    }
    const FieldInfo* f = type.findField(key);
    if (!f) {
      // A warning, so an unknown field does not raise the report's error count.
      report_.warning(path + "/" + key, fmt::format("{} has no field '{}'; ignored", type.name, key));
      continue;
    }
    // The last label names the field for messages, for example "Light on 'Lamp'.range".
    values_.read(*it, *f->type, f->address(&c), path + "/" + key, owner + "." + key, scope);
  }
}

}  // namespace engine::io_detail
