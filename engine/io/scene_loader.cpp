#include "engine/io/scene_loader.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/io/asset_database.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <unordered_map>

namespace engine {

using json = nlohmann::json;

void LoadReport::error(std::string_view path, std::string_view message) {
  ++errors;
  Log::error("{}: {}: {}", file, path.empty() ? "/" : path, message);
}

void LoadReport::warning(std::string_view path, std::string_view message) {
  Log::warning("{}: {}: {}", file, path.empty() ? "/" : path, message);
}

namespace {

// Handlers modules register at start-up (once per process, never changed after it); every
// engine falls back on them for a key it has no handler of its own for.
std::map<std::string, SceneKeyHandler>& startupHandlers() {
  static std::map<std::string, SceneKeyHandler> h;
  return h;
}

std::string typeNameOf(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    case json::value_t::number_float: return "a number";
    default: return "a number";
  }
}

// Reads a file and parses it; nullopt after reporting.
std::optional<json> readJsonFile(const std::filesystem::path& file, const std::string& label) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::error("{}: cannot open the file ({})", label, file.string());
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return json::parse(ss.str());
  } catch (const json::exception& e) {
    Log::error("{}: not valid JSON: {}", label, e.what());
    return std::nullopt;
  }
}

struct PreparedJson : PreparedScene {
  json scene;
  std::map<std::string, json> prefabs;  // asset path -> parsed file (read off the main thread)
};

void collectPrefabPaths(const json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "prefab" && it.value().is_string()) out.insert(it.value().get<std::string>());
      collectPrefabPaths(it.value(), out);
    }
  } else if (j.is_array()) {
    for (const auto& e : j) collectPrefabPaths(e, out);
  } else if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s.size() > 5 && s.ends_with(".json") && s.find("prefabs/") != std::string::npos) out.insert(s);
  }
}

// ---------------------------------------------------------------------------------------------
// Building objects

struct PendingRef {
  void* field;
  const FieldType* type;
  std::string id;
  std::string component;  // optional type name
  std::string path;       // JSON path for errors
  std::string owner;      // "Type on 'Object'" for errors
  const std::map<std::string, GameObject*>* scope;
};

class Builder {
 public:
  Builder(Engine& engine, Scene* scene, bool asTemplate, LoadReport& report,
          const std::map<std::string, json>* prefabCache)
      : engine_(engine), scene_(scene), asTemplate_(asTemplate), report_(report), prefabCache_(prefabCache) {}

  GameObject* buildObject(const json& j, Transform* parent, std::map<std::string, GameObject*>& scope,
                          const std::string& idPrefix, const std::string& path, int depth);
  void resolveRefs();

 private:
  void readTransform(const json& j, Transform& t, const std::string& path);
  void readComponent(const json& j, GameObject& go, const std::string& path,
                     const std::map<std::string, GameObject*>& scope);
  void applyFields(const json& j, Component& c, const TypeInfo& type, const std::string& path,
                   const std::map<std::string, GameObject*>& scope, bool skipType);
  bool readValue(const json& j, const FieldType& type, void* addr, const std::string& path,
                 const std::string& owner, const std::map<std::string, GameObject*>& scope);
  GameObject* buildPrefabInstance(const json& j, Transform* parent,
                                  std::map<std::string, GameObject*>& scope, const std::string& id,
                                  const std::string& path, int depth);
  void applyObjectKeys(const json& j, GameObject& go, const std::string& path);

  Engine& engine_;
  Scene* scene_;
  bool asTemplate_;
  LoadReport& report_;
  const std::map<std::string, json>* prefabCache_;
  std::vector<PendingRef> refs_;
  std::vector<std::unique_ptr<std::map<std::string, GameObject*>>> prefabScopes_;
};

bool readFloats(const json& j, float* out, size_t minN, size_t maxN, size_t& n) {
  if (j.is_array()) {
    if (j.size() < minN || j.size() > maxN) return false;
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return false;
      out[i] = j[i].get<float>();
    }
    n = j.size();
    return true;
  }
  if (j.is_object()) {
    static const char* keys[] = {"x", "y", "z", "w"};
    n = 0;
    for (size_t i = 0; i < maxN; ++i) {
      auto it = j.find(keys[i]);
      if (it == j.end()) break;
      if (!it->is_number()) return false;
      out[i] = it->get<float>();
      n = i + 1;
    }
    return n >= minN;
  }
  return false;
}

void Builder::readTransform(const json& j, Transform& t, const std::string& path) {
  if (!j.is_object()) {
    report_.error(path, "expected an object with position, rotation and scale");
    return;
  }
  float v[4] = {0, 0, 0, 0};
  size_t n = 0;
  if (auto it = j.find("position"); it != j.end()) {
    if (readFloats(*it, v, 3, 3, n)) t.setLocalPosition({v[0], v[1], v[2]});
    else report_.error(path + "/position", "expected [x, y, z] in metres");
  }
  if (auto it = j.find("rotation"); it != j.end()) {
    if (readFloats(*it, v, 3, 4, n)) {
      t.setLocalRotation(n == 3 ? Quaternion::euler(v[0], v[1], v[2]) : Quaternion{v[0], v[1], v[2], v[3]});
    } else {
      report_.error(path + "/rotation", "expected Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w]");
    }
  }
  if (auto it = j.find("scale"); it != j.end()) {
    if (it->is_number()) {
      float s = it->get<float>();
      t.setLocalScale({s, s, s});
    } else if (readFloats(*it, v, 3, 3, n)) {
      t.setLocalScale({v[0], v[1], v[2]});
    } else {
      report_.error(path + "/scale", "expected [x, y, z] or a number");
    }
  }
}

void Builder::applyObjectKeys(const json& j, GameObject& go, const std::string& path) {
  if (auto it = j.find("name"); it != j.end()) {
    if (it->is_string()) go.setName(it->get<std::string>());
    else report_.error(path + "/name", "expected a string");
  }
  if (auto it = j.find("tag"); it != j.end()) {
    if (it->is_string()) go.setTag(it->get<std::string>());
    else report_.error(path + "/tag", "expected a string");
  }
  if (auto it = j.find("layer"); it != j.end()) {
    if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) {
      go.setLayer(it->get<int>());
    } else if (it->is_string()) {
      int layer = engine_.layers().indexOf(it->get<std::string>());
      if (layer >= 0) go.setLayer(layer);
      else report_.error(path + "/layer", fmt::format("no layer named '{}' in config/layers.json", it->get<std::string>()));
    } else {
      report_.error(path + "/layer", "expected a layer name or a number 0..31");
    }
  }
  if (auto it = j.find("active"); it != j.end()) {
    if (it->is_boolean()) go.setActive(it->get<bool>());
    else report_.error(path + "/active", "expected true or false");
  }
  if (auto it = j.find("transform"); it != j.end()) readTransform(*it, go.transform(), path + "/transform");
}

GameObject* Builder::buildObject(const json& j, Transform* parent, std::map<std::string, GameObject*>& scope,
                                 const std::string& idPrefix, const std::string& path, int depth) {
  if (!j.is_object()) {
    report_.error(path, fmt::format("expected an object, got {}", typeNameOf(j)));
    return nullptr;
  }
  if (depth > 64) {
    report_.error(path, "objects nest deeper than 64 levels (a prefab that contains itself?)");
    return nullptr;
  }
  std::string name = "GameObject";
  if (auto it = j.find("name"); it != j.end() && it->is_string()) name = it->get<std::string>();
  std::string id;
  if (auto it = j.find("id"); it != j.end()) {
    if (it->is_string()) id = it->get<std::string>();
    else report_.error(path + "/id", "expected a string");
  }
  if (id.empty()) id = idPrefix.empty() ? name : idPrefix + "/" + name;

  if (auto it = j.find("prefab"); it != j.end()) {
    if (!it->is_string()) {
      report_.error(path + "/prefab", "expected the path of a prefab file");
      return nullptr;
    }
    return buildPrefabInstance(j, parent, scope, id, path, depth);
  }

  GameObject* go = engine_.createUnderConstruction(name, scene_, asTemplate_);
  if (parent) go->transform().setParent(parent, false);
  if (!scope.emplace(id, go).second) report_.warning(path + "/id", fmt::format("the id '{}' is used twice; references get the first", id));
  applyObjectKeys(j, *go, path);

  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) report_.error(path + "/components", "expected an array of components");
    else
      for (size_t i = 0; i < it->size(); ++i)
        readComponent((*it)[i], *go, fmt::format("{}/components/{}", path, i), scope);
  }
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) report_.error(path + "/children", "expected an array of objects");
    else
      for (size_t i = 0; i < it->size(); ++i)
        buildObject((*it)[i], &go->transform(), scope, id, fmt::format("{}/children/{}", path, i), depth + 1);
  }
  return go;
}

GameObject* Builder::buildPrefabInstance(const json& j, Transform* parent,
                                         std::map<std::string, GameObject*>& scope,
                                         const std::string& id, const std::string& path, int depth) {
  std::string prefabPath = j["prefab"].get<std::string>();
  const json* prefab = nullptr;
  std::optional<json> loaded;
  if (prefabCache_) {
    if (auto it = prefabCache_->find(prefabPath); it != prefabCache_->end()) prefab = &it->second;
  }
  if (!prefab) {
    loaded = readJsonFile(AssetDatabase::instance().resolve(prefabPath), prefabPath);
    if (!loaded) {
      report_.error(path + "/prefab", fmt::format("the prefab '{}' could not be read; the object is skipped", prefabPath));
      return nullptr;
    }
    prefab = &*loaded;
  }
  // A prefab file is one object (optionally under "root"); its ids are local to this instance.
  const json& root = prefab->contains("root") ? (*prefab)["root"] : *prefab;
  auto local = std::make_unique<std::map<std::string, GameObject*>>();
  GameObject* go = buildObject(root, parent, *local, "", "", depth + 1);
  if (!go) {
    report_.error(path + "/prefab", fmt::format("the prefab '{}' has no usable object", prefabPath));
    return nullptr;
  }
  // Parts of the instance are reachable from the scene as "<instance id>/<local id>".
  scope.emplace(id, go);
  for (auto& [localId, obj] : *local) scope.emplace(id + "/" + localId, obj);
  applyObjectKeys(j, *go, path);

  if (auto it = j.find("overrides"); it != j.end()) {
    if (!it->is_object()) {
      report_.error(path + "/overrides", "expected an object: {\"Type\": {fields}} or {\"child/path:Type\": {fields}}");
    } else {
      for (auto o = it->begin(); o != it->end(); ++o) {
        std::string key = o.key();
        std::string childPath, typeName = key;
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
        applyFields(*o, *c, *c->typeInfo(), opath, scope, false);
      }
    }
  }
  // The instance's own references resolve in its local scope, which must live until then.
  prefabScopes_.push_back(std::move(local));
  return go;
}

void Builder::readComponent(const json& j, GameObject& go, const std::string& path,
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
  if (!type || !type->create) {
    report_.error(path + "/type", fmt::format("no component type named '{}'; the component is skipped", typeName));
    return;
  }
  Component* c = nullptr;
  if (type->name == "Transform") {
    c = &go.transform();
  } else {
    std::unique_ptr<Component> created = type->create();
    c = go.addComponent(std::move(created));
    if (!c) return;
  }
  if (auto it = j.find("enabled"); it != j.end()) {
    if (it->is_boolean()) c->setEnabled(it->get<bool>());
    else report_.error(path + "/enabled", "expected true or false");
  }
  applyFields(j, *c, *type, path, scope, true);
}

void Builder::applyFields(const json& j, Component& c, const TypeInfo& type, const std::string& path,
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
      report_.warning(path + "/" + key, fmt::format("{} has no field '{}'; ignored", type.name, key));
      continue;
    }
    readValue(*it, *f->type, f->address(&c), path + "/" + key, owner + "." + key, scope);
  }
}

bool Builder::readValue(const json& j, const FieldType& type, void* addr, const std::string& path,
                        const std::string& owner, const std::map<std::string, GameObject*>& scope) {
  auto fail = [&](std::string_view expected) {
    report_.error(path, fmt::format("expected {}, got {}; the field keeps its default", expected, typeNameOf(j)));
    return false;
  };
  float v[4] = {0, 0, 0, 0};
  size_t n = 0;
  switch (type.kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) return fail("true or false");
      *static_cast<bool*>(addr) = j.get<bool>();
      return true;
    case FieldKind::Int:
      if (j.is_number_integer()) *static_cast<int*>(addr) = j.get<int>();
      else if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<int>(j.get<double>())))
        *static_cast<int*>(addr) = static_cast<int>(j.get<double>());
      else return fail("a whole number");
      return true;
    case FieldKind::Float:
      if (!j.is_number()) return fail("a number");
      *static_cast<float*>(addr) = j.get<float>();
      return true;
    case FieldKind::Double:
      if (!j.is_number()) return fail("a number");
      *static_cast<double*>(addr) = j.get<double>();
      return true;
    case FieldKind::String:
      if (!j.is_string()) return fail("a string");
      *static_cast<std::string*>(addr) = j.get<std::string>();
      return true;
    case FieldKind::Vector2:
      if (!readFloats(j, v, 2, 2, n)) return fail("[x, y]");
      *static_cast<Vector2*>(addr) = {v[0], v[1]};
      return true;
    case FieldKind::Vector3:
      if (!readFloats(j, v, 3, 3, n)) return fail("[x, y, z]");
      *static_cast<Vector3*>(addr) = {v[0], v[1], v[2]};
      return true;
    case FieldKind::Quaternion:
      if (!readFloats(j, v, 3, 4, n)) return fail("Euler angles [x, y, z] or a quaternion [x, y, z, w]");
      *static_cast<Quaternion*>(addr) = n == 3 ? Quaternion::euler(v[0], v[1], v[2]) : Quaternion{v[0], v[1], v[2], v[3]};
      return true;
    case FieldKind::Color:
      if (j.is_string()) {
        auto c = Color::fromHex(j.get<std::string>());
        if (!c) return fail("a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
        *static_cast<Color*>(addr) = *c;
        return true;
      }
      if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
          if (!j[i].is_number()) return fail("a colour [r, g, b, a] of numbers 0..1");
          c[i] = j[i].get<float>();
        }
        *static_cast<Color*>(addr) = {c[0], c[1], c[2], c[3]};
        return true;
      }
      return fail("a colour \"#RRGGBB\" or [r, g, b, a]");
    case FieldKind::Enum:
      if (j.is_number_integer()) {
        type.setEnum(addr, j.get<int>());
        return true;
      }
      if (j.is_string() && type.enumNames) {
        const auto& names = *type.enumNames;
        auto it = std::find(names.begin(), names.end(), j.get<std::string>());
        if (it != names.end()) {
          type.setEnum(addr, static_cast<int>(it - names.begin()));
          return true;
        }
        std::string all;
        for (auto& nm : names) all += (all.empty() ? "" : ", ") + nm;
        return fail("one of " + all);
      }
      return fail("a number or a value name");
    case FieldKind::ObjectRef: {
      if (j.is_null()) {
        type.setHandle(addr, {});
        return true;
      }
      if (j.is_string()) {
        // A path to a prefab: the field refers to its template (for instantiate).
        const std::string& s = j.get_ref<const std::string&>();
        GameObject* tmpl = loadPrefab(engine_, s);
        if (!tmpl) return fail("a prefab that loads");
        Object* o = type.fromGameObject(tmpl);
        if (!o) {
          report_.error(path, fmt::format("the prefab '{}' has no part of the type this field needs", s));
          return false;
        }
        type.setHandle(addr, o->handle());
        return true;
      }
      if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) return fail("{\"ref\": \"object id\"} or null");
      PendingRef r;
      r.field = addr;
      r.type = &type;
      r.id = j["ref"].get<std::string>();
      if (auto c = j.find("component"); c != j.end() && c->is_string()) r.component = c->get<std::string>();
      r.path = path;
      r.owner = owner;
      r.scope = &scope;
      refs_.push_back(std::move(r));
      return true;
    }
    case FieldKind::Asset: {
      if (j.is_null()) {
        type.setAsset(addr, nullptr);
        return true;
      }
      if (!j.is_string()) return fail("the path of an asset");
      auto asset = AssetDatabase::instance().loadErased(type.assetType, j.get<std::string>());
      if (!asset) {
        report_.error(path, fmt::format("the asset '{}' did not load; the field stays empty", j.get<std::string>()));
        return false;
      }
      type.setAsset(addr, std::move(asset));
      return true;
    }
    case FieldKind::List: {
      if (!j.is_array()) return fail("an array");
      type.resize(addr, j.size());
      for (size_t i = 0; i < j.size(); ++i)
        readValue(j[i], *type.element, type.at(addr, i), fmt::format("{}/{}", path, i), fmt::format("{}[{}]", owner, i), scope);
      return true;
    }
    case FieldKind::Struct: {
      const StructInfo* s = TypeRegistry::instance().findStruct(type.structType);
      if (!s) {
        report_.error(path, "this field's structure is not registered");
        return false;
      }
      if (!j.is_object()) return fail("an object");
      for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = s->findField(it.key());
        if (!f) {
          report_.warning(path + "/" + it.key(), fmt::format("{} has no field '{}'; ignored", s->name, it.key()));
          continue;
        }
        readValue(*it, *f->type, f->address(addr), path + "/" + it.key(), owner + "." + it.key(), scope);
      }
      return true;
    }
  }
  return false;
}

void Builder::resolveRefs() {
  for (const PendingRef& r : refs_) {
    const auto& scope = *r.scope;
    auto it = scope.find(r.id);
    if (it == scope.end()) {
      report_.error(r.path, fmt::format("{}: no object with id '{}'; the reference stays empty", r.owner, r.id));
      continue;
    }
    GameObject* go = it->second;
    Object* target = nullptr;
    if (!r.component.empty()) {
      const TypeInfo* t = TypeRegistry::instance().find(r.component);
      if (t)
        for (auto& c : go->components())
          if (t->isInstance(c.get())) {
            target = c.get();
            break;
          }
      if (target && !r.type->accepts(target)) target = nullptr;
    } else {
      target = r.type->fromGameObject(go);
    }
    if (!target) {
      report_.error(r.path, fmt::format("{}: '{}' has no {}; the reference stays empty", r.owner, go->name(),
                                        r.component.empty() ? "part of the type this field needs" : r.component));
      continue;
    }
    r.type->setHandle(r.field, target->handle());
  }
  refs_.clear();
}


void buildInto(Engine& engine, Scene& scene, const json& doc, LoadReport& report,
               const std::map<std::string, json>* prefabs) {
  if (!doc.is_object()) {
    report.error("", "expected a scene object with \"objects\"");
    return;
  }
  Builder b(engine, &scene, false, report, prefabs);
  std::map<std::string, GameObject*> scope;
  if (auto it = doc.find("objects"); it != doc.end()) {
    if (!it->is_array()) report.error("/objects", "expected an array of objects");
    else
      for (size_t i = 0; i < it->size(); ++i) b.buildObject((*it)[i], nullptr, scope, "", fmt::format("/objects/{}", i), 0);
  }
  b.resolveRefs();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() == "objects" || it.key() == "name") continue;
    if (const SceneKeyHandler* handler = engine.context().get<SceneKeyHandlers>().find(it.key()))
      (*handler)(engine, scene, it.value(), report);
    else report.warning("/" + it.key(), "no module handles this scene key; ignored");
  }
}

}  // namespace

std::unique_ptr<PreparedScene> SceneLoader::prepare(const std::string& path,
                                                    const std::function<void(float)>& progress) {
  // May run on the loading thread: the engine's database was given at construction.
  AssetDatabase& db = assets_ ? *assets_ : AssetDatabase::instance();
  auto doc = readJsonFile(db.resolve(path), path);
  if (!doc) return nullptr;
  if (!doc->is_object()) {
    Log::error("{}: /: expected a scene object with \"objects\", got {}; the scene is not loaded", path,
               typeNameOf(*doc));
    return nullptr;
  }
  auto prepared = std::make_unique<PreparedJson>();
  prepared->path = path;
  prepared->scene = std::move(*doc);
  std::set<std::string> todo;
  collectPrefabPaths(prepared->scene, todo);
  std::set<std::string> done;
  size_t total = todo.size() + 1, count = 1;
  progress(static_cast<float>(count) / static_cast<float>(total));
  while (!todo.empty()) {
    std::string p = *todo.begin();
    todo.erase(todo.begin());
    if (!done.insert(p).second) continue;
    if (auto pj = readJsonFile(db.resolve(p), p)) {
      std::set<std::string> more;
      collectPrefabPaths(*pj, more);
      for (auto& m : more)
        if (!done.count(m) && todo.insert(m).second) ++total;
      prepared->prefabs.emplace(p, std::move(*pj));
    }
    ++count;
    progress(static_cast<float>(count) / static_cast<float>(total));
  }
  return prepared;
}

void SceneLoader::build(PreparedScene& preparedBase, Scene& scene) {
  auto& prepared = static_cast<PreparedJson&>(preparedBase);
  LoadReport report{prepared.path};
  buildInto(Engine::require(), scene, prepared.scene, report, &prepared.prefabs);
}

bool SceneLoader::buildFromText(Engine& engine, Scene& scene, std::string_view text, const std::string& label) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    Log::error("{}: not valid JSON: {}", label, e.what());
    return false;
  }
  LoadReport report{label};
  buildInto(engine, scene, doc, report, nullptr);
  std::vector<GameObject*> roots = scene.rootObjects();
  for (GameObject* go : roots) engine.finishConstruction(*go);
  return true;
}

std::unique_ptr<PreparedScene> SceneLoader::prepareFromText(std::string_view text, const std::string& label) {
  auto prepared = std::make_unique<PreparedJson>();
  prepared->name = label;
  prepared->path = label;
  try {
    prepared->scene = json::parse(text);
  } catch (const json::exception& e) {
    Log::error("{}: not valid JSON: {}", label, e.what());
    return nullptr;
  }
  if (!prepared->scene.is_object()) {
    Log::error("{}: /: expected a scene object with \"objects\", got {}; the scene is not loaded", label,
               typeNameOf(prepared->scene));
    return nullptr;
  }
  return prepared;
}

void SceneLoader::setKeyHandler(const std::string& key, SceneKeyHandler handler) {
  startupHandlers()[key] = std::move(handler);
}

void SceneKeyHandlers::set(const std::string& key, SceneKeyHandler handler) { handlers_[key] = std::move(handler); }

const SceneKeyHandler* SceneKeyHandlers::find(const std::string& key) const {
  auto it = handlers_.find(key);
  if (it != handlers_.end()) return it->second ? &it->second : nullptr;
  auto s = startupHandlers().find(key);
  return s == startupHandlers().end() || !s->second ? nullptr : &s->second;
}

GameObject* loadPrefab(Engine& engine, std::string_view assetPath) {
  auto* cache = &engine.context().get<PrefabCache>();
  std::string key(assetPath);
  if (auto it = cache->templates.find(key); it != cache->templates.end()) {
    return static_cast<GameObject*>(Object::resolve(it->second));
  }
  cache->templates[key] = {};  // a prefab that refers to itself sees "missing", not a loop
  auto doc = readJsonFile(AssetDatabase::instance().resolve(assetPath), key);
  if (!doc) return nullptr;
  const json& root = doc->contains("root") ? (*doc)["root"] : *doc;
  LoadReport report{key};
  Builder b(engine, nullptr, true, report, nullptr);
  std::map<std::string, GameObject*> scope;
  GameObject* go = b.buildObject(root, nullptr, scope, "", "", 0);
  b.resolveRefs();
  if (!go) return nullptr;
  engine.finishConstruction(*go);  // templates stay inactive: nothing is awoken
  cache->templates[key] = go->handle();
  return go;
}

std::vector<BuildListEntry> loadBuildList(const std::filesystem::path& file) {
  std::vector<BuildListEntry> out;
  auto doc = readJsonFile(file, file.string());
  if (!doc) return out;
  LoadReport report{file.string()};
  auto scenes = doc->find("scenes");
  if (scenes == doc->end() || !scenes->is_array()) {
    report.error("/scenes", "expected an array of {\"name\", \"path\"}");
    return out;
  }
  for (size_t i = 0; i < scenes->size(); ++i) {
    const json& e = (*scenes)[i];
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("path") || !e["path"].is_string()) {
      report.error(fmt::format("/scenes/{}", i), "expected {\"name\": string, \"path\": string}");
      out.push_back({"(broken entry)", ""});
      continue;
    }
    out.push_back({e["name"].get<std::string>(), e["path"].get<std::string>()});
  }
  return out;
}

std::array<std::string, 32> loadLayerNames(const std::filesystem::path& file) {
  std::array<std::string, 32> names = LayerTable::defaults();
  auto doc = readJsonFile(file, file.string());
  if (!doc) return names;
  LoadReport report{file.string()};
  const json& layers = doc->contains("layers") ? (*doc)["layers"] : *doc;
  if (layers.is_array()) {
    for (size_t i = 0; i < layers.size() && i < 32; ++i)
      if (layers[i].is_string()) names[i] = layers[i].get<std::string>();
  } else if (layers.is_object()) {
    for (auto it = layers.begin(); it != layers.end(); ++it) {
      int index = -1;
      try {
        index = std::stoi(it.key());
      } catch (...) {
      }
      if (index < 0 || index > 31 || !it->is_string()) {
        report.error("/layers/" + it.key(), "expected \"0\"..\"31\" mapped to a layer name");
        continue;
      }
      names[static_cast<size_t>(index)] = it->get<std::string>();
    }
  } else {
    report.error("/layers", "expected an array or an object of layer names");
  }
  return names;
}

void setLoaderLayerNames(const std::array<std::string, 32>& names) { LayerTable::current().setNames(names); }

void installSceneLoading(Engine& engine) {
  auto& db = engine.context().get<AssetDatabase>();
  engine.scenes().setSource(std::make_shared<SceneLoader>(db));
  engine.scenes().setBuildList(loadBuildList(db.resolve("build.json")));
  engine.layers().setNames(loadLayerNames(db.resolve("config/layers.json")));
}

}  // namespace engine
