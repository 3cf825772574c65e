/*
 * Turns the running game into one JSON document. build gathers time, scenes, class-wide values,
 * preferences and the log; addObject walks each scene's objects, and fieldValue converts reflected
 * memory by its field kind, calling itself for lists and structs. Missing or unusable values
 * mostly become null or an empty container, so the document keeps its shape. write builds the
 * document and then saves it.
 */
#include "engine/inspector/state_dump.h"

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/inspector/log_tail.h"
#include "engine/storage/prefs.h"

#include <cmath>
#include <fstream>

namespace engine {
namespace {

using nlohmann::json;

// JSON has no NaN or infinity; a broken value shows as null rather than making the file unreadable.
json number(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }
json number(float v) { return std::isfinite(v) ? json(v) : json(nullptr); }

// A component is written as the path of its game object, without its own type. No object, or an
// object of another kind, gives null.
json referenceTo(Object* o) {
  if (!o) return nullptr;
  if (auto* go = dynamic_cast<GameObject*>(o)) return json{{"ref", StateDump::pathOf(*go)}};
  if (auto* c = dynamic_cast<Component*>(o)) return json{{"ref", StateDump::pathOf(c->gameObject())}};
  return nullptr;
}

// Objects go into one flat list, depth first. Each is pushed before the recursion, so a parent
// comes before its children; the hierarchy shows only in the paths.
void addObject(GameObject& go, const std::string& sceneName, bool persistent, const StateDumpOptions& options,
               json& out) {
  json o;
  o["path"] = StateDump::pathOf(go);
  o["name"] = go.name();
  o["scene"] = sceneName;
  if (persistent) o["persistent"] = true;
  o["tag"] = go.tag();
  const int layer = go.layer();
  // The conditional makes a temporary string, kept alive by this reference. A layer outside 0 to
  // 31, or one without a name, is written as its number: layer 8 with an empty name gives 8.
  const std::string& layerName =
      layer >= 0 && layer < 32 ? options.layerNames[static_cast<size_t>(layer)] : std::string();
  o["layer"] = layerName.empty() ? json(layer) : json(layerName);
  o["activeSelf"] = go.activeSelf();
  o["activeInHierarchy"] = go.activeInHierarchy();
  const Vector3 p = go.transform().position();
  o["position"] = json::array({number(p.x), number(p.y), number(p.z)});
  json components = json::array();
  for (const auto& c : go.components()) {
    if (!c) continue;
    json cj;
    // A component of an unregistered type is still listed, with a placeholder type and empty
    // fields.
    const TypeInfo* type = TypeRegistry::instance().typeOf(*c);
    cj["type"] = type ? type->name : "(unregistered)";
    cj["enabled"] = c->enabled();
    json fields = json::object();
    if (type) {
      for (const FieldInfo* f : type->allFields()) {
        // Keys are unique in a JSON object, so if two fields share a name the later one wins.
        if (f && f->type) fields[f->name] = StateDump::fieldValue(*f->type, f->address(c.get()));
      }
    }
    cj["fields"] = std::move(fields);
    components.push_back(std::move(cj));
  }
  o["components"] = std::move(components);
  out.push_back(std::move(o));
  for (int i = 0, n = go.childObjectCount(); i < n; ++i) {
    if (GameObject* child = go.childObject(i)) addObject(*child, sceneName, persistent, options, out);
  }
}

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  // Reached only by a value outside the enum.
  return "info";
}

}  // namespace

std::string StateDump::pathOf(const GameObject& go) {
  // Climbs to the root and puts each parent in front: "C", then "B/C", then "A/B/C". Names are not
  // made unique, so siblings with the same name share a path.
  std::string path = go.name();
  for (const GameObject* p = go.parentObject(); p; p = p->parentObject()) path = p->name() + "/" + path;
  return path;
}

json StateDump::fieldValue(const FieldType& type, const void* f) {
  // The casts are unchecked: `f` must point to a value of exactly the type that `type` describes.
  switch (type.kind) {
    case FieldKind::Bool:
      return *static_cast<const bool*>(f);
    case FieldKind::Int:
      return *static_cast<const int*>(f);
    case FieldKind::Float:
      return number(*static_cast<const float*>(f));
    case FieldKind::Double:
      return number(*static_cast<const double*>(f));
    case FieldKind::String:
      return *static_cast<const std::string*>(f);
    case FieldKind::Vector2: {
      const auto& v = *static_cast<const Vector2*>(f);
      return json::array({number(v.x), number(v.y)});
    }
    case FieldKind::Vector3: {
      const auto& v = *static_cast<const Vector3*>(f);
      return json::array({number(v.x), number(v.y), number(v.z)});
    }
    case FieldKind::Quaternion: {
      const auto& q = *static_cast<const Quaternion*>(f);
      return json::array({number(q.x), number(q.y), number(q.z), number(q.w)});
    }
    case FieldKind::Color: {
      const auto& c = *static_cast<const Color*>(f);
      return json::array({number(c.r), number(c.g), number(c.b), number(c.a)});
    }
    case FieldKind::Enum: {
      // With the names {"Idle", "Run"}, value 1 gives "Run" and value 5, which has no name, gives
      // the number 5.
      const int v = type.getEnum ? type.getEnum(f) : 0;
      if (type.enumNames && v >= 0 && static_cast<size_t>(v) < type.enumNames->size())
        return (*type.enumNames)[static_cast<size_t>(v)];
      return v;
    }
    case FieldKind::ObjectRef:
      // A handle whose object no longer resolves gives null, the same as an empty reference.
      return type.getHandle ? referenceTo(Object::resolve(type.getHandle(f))) : json(nullptr);
    case FieldKind::Asset: {
      const AssetBase* a = type.getAsset ? type.getAsset(f) : nullptr;
      if (!a) return nullptr;
      return a->assetPath();
    }
    case FieldKind::List: {
      json list = json::array();
      // A list type without its accessors gives an empty array, so the field stays an array for
      // readers. The cast below drops const only because the accessor takes a mutable pointer;
      // nothing is written.
      if (!type.size || !type.at || !type.element) return list;
      for (size_t i = 0, n = type.size(f); i < n; ++i)
        list.push_back(fieldValue(*type.element, type.at(const_cast<void*>(f), i)));
      return list;
    }
    case FieldKind::Struct: {
      json s = json::object();
      // A struct type that is not registered gives an empty object.
      const StructInfo* info = TypeRegistry::instance().findStruct(type.structType);
      if (!info) return s;
      for (const FieldInfo& m : info->fields)
        s[m.name] = fieldValue(*m.type, m.address(const_cast<void*>(f)));
      return s;
    }
  }
  return nullptr;
}

json StateDump::build(Engine& engine, const StateDumpOptions& options) {
  json d;
  const TimeState& t = engine.time();
  d["frame"] = t.frameCount;
  d["time"] = number(t.time);
  d["unscaledTime"] = number(t.unscaledTime);
  d["timeScale"] = number(t.timeScale);
  Scene& active = engine.activeScene();
  // Each inner list is a pair starting with a string, so json reads the outer list as an object
  // and not as an array.
  d["scene"] = {{"name", active.name()}, {"buildIndex", active.buildIndex()}};

  json objects = json::array();
  for (GameObject* go : active.rootObjects())
    if (go) addObject(*go, active.name(), false, options, objects);
  Scene& persistent = engine.persistentScene();
  // If both were the same scene, its objects would be listed twice.
  if (&persistent != &active) {
    for (GameObject* go : persistent.rootObjects())
      if (go) addObject(*go, persistent.name(), true, options, objects);
  }
  d["objects"] = std::move(objects);

  // An entry without a type or an address is written as null, so its name still appears.
  json classWide = json::object();
  for (const ClassWideEntry& e : ClassWideRegistry::described())
    classWide[e.name] = e.type && e.address ? fieldValue(*e.type, e.address) : json(nullptr);
  d["classWide"] = std::move(classWide);

  json prefs = json::object();
  for (const auto& [entryKey, value] : Prefs::entries()) {
    // A named copy: a structured binding cannot be captured by the lambda below in every compiler.
    const std::string& key = entryKey;
    // Floats go through number() because they may be NaN or infinite; the other preference types
    // are assigned as they are.
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, float>)
            prefs[key] = number(v);
          else
            prefs[key] = v;
        },
        value);
  }
  d["prefs"] = std::move(prefs);

  // Starts with the full shape, so the same keys exist when no log is given.
  json log = {{"warnings", 0}, {"errors", 0}, {"last", json::array()}};
  if (options.log) {
    log["warnings"] = options.log->warnings();
    log["errors"] = options.log->errors();
    for (const LogLine& line : options.log->lastLines())
      log["last"].push_back({{"level", levelName(line.level)}, {"text", line.text}});
  }
  d["log"] = std::move(log);
  return d;
}

bool StateDump::write(Engine& engine, const std::filesystem::path& file, const StateDumpOptions& options) {
  // Build first: writing the file must not change what the log part of it says.
  json d = build(engine, options);
  std::ofstream out(file, std::ios::out | std::ios::trunc);
  // Indents by two spaces and writes UTF-8 unescaped. The replace handler puts a replacement
  // character in place of invalid UTF-8, where the default would throw.
  if (out) out << d.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
  // A failed open also leaves the stream in a failed state, so this one test covers it together
  // with a write that has failed by now.
  if (!out) {
    Log::error("State dump: cannot write {}", file.string());
    return false;
  }
  return true;
}

}  // namespace engine
