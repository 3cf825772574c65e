/*
 * Shows scenes and component fields as text and writes edited text back, driven by the type
 * information in TypeRegistry. sceneTree flattens the object hierarchy into nodes, fieldsOf lists
 * one component's fields through valueText, and setField parses text into a field's memory.
 * dumpText joins the tree and the fields into one report. The results are snapshots, so callers
 * ask again to see later changes; nodes carry a handle and not a pointer, and the object is
 * resolved from it when needed.
 */
#include "engine/inspector/inspector.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

namespace engine {
namespace {

// Long lists are cut in the value text so a 500-waypoint path does not fill the panel.
constexpr size_t kMaxListItemsShown = 8;

// The casts to unsigned char matter: std::isspace has undefined behaviour for negative values,
// which plain char can give for non-ASCII bytes. The result is a view into the caller's text.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// std::from_chars does not accept a leading '+', so it is dropped first. The whole text must be
// consumed, which refuses "12abc" and "3.5". Parsing into long long lets 3000000000 be read and
// then refused by the int range check. On failure `out` is left alone.
bool parseInt(std::string_view s, int& out) {
  s = trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  long long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc{} || p != s.data() + s.size()) return false;
  if (v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool parseDouble(std::string_view s, double& out) {
  s = trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also accepts "inf" and "nan"; the isfinite test keeps them out of component fields.
  if (s.empty() || ec != std::errc{} || p != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool parseFloat(std::string_view s, float& out) {
  double v = 0;
  // The limit lies just below the largest float, because converting a double beyond the float
  // range is undefined behaviour.
  if (!parseDouble(s, v) || std::fabs(v) > 3.4e38) return false;
  out = static_cast<float>(v);
  return true;
}

// Case and surrounding spaces do not matter, so " On " is true. Other text, including numbers
// besides 0 and 1, is refused and leaves `out` unset.
bool parseBool(std::string_view s, bool& out) {
  const std::string t = lower(trim(s));
  if (t == "true" || t == "1" || t == "on" || t == "yes") {
    out = true;
    return true;
  }
  if (t == "false" || t == "0" || t == "off" || t == "no") {
    out = false;
    return true;
  }
  return false;
}

// "1, 2, 3", "(1, 2, 3)", "1 2 3" and "RGBA(1, 0, 0, 1)" all give their numbers.
bool parseFloats(std::string_view s, float* out, size_t minCount, size_t maxCount, size_t& count) {
  s = trim(s);
  // Text before the bracket is ignored and the closing bracket must come last. In "RGBA(1, 0, 0,
  // 1)" the bracket is at 4 and the length is 16, so the 10 characters "1, 0, 0, 1" remain.
  if (auto open = s.find('('); open != std::string_view::npos) {
    if (s.back() != ')') return false;
    s = s.substr(open + 1, s.size() - open - 2);
  }
  count = 0;
  size_t i = 0;
  // Each round skips separators, then takes characters up to the next space or comma. A run of
  // separators counts as one, so "1,,2" holds two numbers.
  while (true) {
    while (i < s.size() && (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == ',')) ++i;
    if (i >= s.size()) break;
    size_t j = i;
    while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])) && s[j] != ',') ++j;
    // The count is tested before out[count] is written, which keeps an extra number from running
    // past the caller's array. On failure the numbers already read stay in `out`, so callers pass
    // a scratch array.
    if (count == maxCount || !parseFloat(s.substr(i, j - i), out[count])) return false;
    ++count;
    i = j;
  }
  return count >= minCount;
}

// A component is shown with its owner, for example "Door (Mover)", since a component's type alone
// would not tell which object is meant.
std::string objectName(Object* o) {
  if (!o) return "None";
  if (auto* go = dynamic_cast<GameObject*>(o)) return go->name();
  if (auto* c = dynamic_cast<Component*>(o)) {
    return fmt::format("{} ({})", c->gameObject().name(), Inspector::typeNameOf(*c));
  }
  return "(object)";
}

// Keep this list equal to the kinds setField can write: a kind added only here would be offered
// for editing and then refused as read-only.
bool isEditable(FieldKind k) {
  switch (k) {
    case FieldKind::Bool:
    case FieldKind::Int:
    case FieldKind::Float:
    case FieldKind::Double:
    case FieldKind::String:
    case FieldKind::Vector3:
    case FieldKind::Color:
      return true;
    default:
      return false;
  }
}

// Adds the object before its children, each child one level deeper, so the flat list read in order
// with `depth` gives back the tree.
void addTree(GameObject& go, const Scene& scene, bool persistent, int depth,
             std::vector<InspectorNode>& out) {
  InspectorNode n;
  n.name = go.name();
  n.scene = scene.name();
  n.persistent = persistent;
  n.depth = depth;
  n.activeSelf = go.activeSelf();
  n.activeInHierarchy = go.activeInHierarchy();
  n.handle = go.handle();
  // Empty component slots are skipped, so an index into n.components need not match one into
  // go.components().
  for (const auto& c : go.components()) {
    if (c) n.components.push_back(Inspector::typeNameOf(*c));
  }
  out.push_back(std::move(n));
  for (int i = 0, count = go.childObjectCount(); i < count; ++i) {
    if (GameObject* child = go.childObject(i)) addTree(*child, scene, persistent, depth + 1, out);
  }
}

}  // namespace

std::string Inspector::typeNameOf(const Component& c) {
  const TypeInfo* t = TypeRegistry::instance().typeOf(c);
  return t ? t->name : "(unregistered)";
}

std::vector<InspectorNode> Inspector::sceneTree(Engine& engine) {
  std::vector<InspectorNode> out;
  Scene& active = engine.activeScene();
  Scene& persistent = engine.persistentScene();
  for (GameObject* go : active.rootObjects()) {
    if (go) addTree(*go, active, false, 0, out);
  }
  // If the persistent scene is itself the active one, its objects are already listed and would
  // otherwise appear twice.
  if (&persistent != &active) {
    for (GameObject* go : persistent.rootObjects()) {
      if (go) addTree(*go, persistent, true, 0, out);
    }
  }
  return out;
}

// `f` must point to a live value of exactly the kind `type` describes, as the casts are unchecked.
// Lists and structs call this function again for their elements and members, so nested values come
// out as nested text.
std::string Inspector::valueText(const FieldType& type, const void* f) {
  switch (type.kind) {
    case FieldKind::Bool:
      return *static_cast<const bool*>(f) ? "True" : "False";
    case FieldKind::Int:
      return fmt::format("{}", *static_cast<const int*>(f));
    case FieldKind::Float:
      return fmt::format("{}", *static_cast<const float*>(f));
    case FieldKind::Double:
      return fmt::format("{}", *static_cast<const double*>(f));
    case FieldKind::String:
      return *static_cast<const std::string*>(f);
    case FieldKind::Vector2: {
      const auto& v = *static_cast<const Vector2*>(f);
      return fmt::format("({}, {})", v.x, v.y);
    }
    case FieldKind::Vector3: {
      const auto& v = *static_cast<const Vector3*>(f);
      return fmt::format("({}, {}, {})", v.x, v.y, v.z);
    }
    case FieldKind::Quaternion: {
      const auto& q = *static_cast<const Quaternion*>(f);
      return fmt::format("({}, {}, {}, {})", q.x, q.y, q.z, q.w);
    }
    case FieldKind::Color: {
      const auto& c = *static_cast<const Color*>(f);
      return fmt::format("RGBA({}, {}, {}, {})", c.r, c.g, c.b, c.a);
    }
    case FieldKind::Enum: {
      const int v = type.getEnum ? type.getEnum(f) : 0;
      // A value outside the name table, such as a negative one, is shown as its number.
      if (type.enumNames && v >= 0 && static_cast<size_t>(v) < type.enumNames->size()) {
        return (*type.enumNames)[static_cast<size_t>(v)];
      }
      return fmt::format("{}", v);
    }
    case FieldKind::ObjectRef:
      // The reference is looked up through its handle; one that resolves to no object shows as
      // "None".
      return type.getHandle ? objectName(Object::resolve(type.getHandle(f))) : "None";
    case FieldKind::Asset: {
      const AssetBase* a = type.getAsset ? type.getAsset(f) : nullptr;
      if (!a) return "None";
      return a->assetPath().empty() ? "(unnamed asset)" : a->assetPath();
    }
    case FieldKind::List: {
      if (!type.size || !type.at || !type.element) return "[]";
      const size_t n = type.size(f);
      std::string s = "[";
      for (size_t i = 0; i < n && i < kMaxListItemsShown; ++i) {
        if (i) s += ", ";
        // The accessor takes a non-const pointer, hence the const_cast; the element is only read.
        s += valueText(*type.element, type.at(const_cast<void*>(f), i));
      }
      // For 500 items the text shows the first eight and ends in ", ... (500 items)]".
      if (n > kMaxListItemsShown) s += fmt::format(", ... ({} items)", n);
      return s + "]";
    }
    case FieldKind::Struct: {
      const StructInfo* info = TypeRegistry::instance().findStruct(type.structType);
      if (!info) return "{}";
      std::string s = "{";
      bool first = true;
      for (const FieldInfo& m : info->fields) {
        // Gives text such as "{x: 1, y: 2}". Each member's address is worked out from the start of
        // the struct, not from the component that holds it.
        if (!first) s += ", ";
        first = false;
        s += m.name + ": " + valueText(*m.type, m.address(const_cast<void*>(f)));
      }
      return s + "}";
    }
  }
  return "";
}

std::vector<InspectorField> Inspector::fieldsOf(Component& c) {
  std::vector<InspectorField> out;
  const TypeInfo* t = TypeRegistry::instance().typeOf(c);
  // A component whose type is not registered gives an empty list, not an error.
  if (!t) return out;
  for (const FieldInfo* f : t->allFields()) {
    if (!f || !f->type) continue;
    InspectorField field;
    field.name = f->name;
    field.typeName = f->type->typeName;
    field.kind = f->type->kind;
    field.value = valueText(*f->type, f->address(&c));
    field.editable = isEditable(f->type->kind);
    out.push_back(std::move(field));
  }
  return out;
}

// Parses into a local first and assigns only on success, so refused text leaves the field as it
// was. The value goes straight into the field's memory, and no method of the component is called
// to tell it.
bool Inspector::setField(Component& c, std::string_view name, std::string_view text, std::string* message) {
  auto fail = [&](std::string why) {
    // Logging comes before the move, which may leave `why` empty.
    Log::warning("Inspector: {}", why);
    if (message) *message = std::move(why);
    return false;
  };
  const TypeInfo* t = TypeRegistry::instance().typeOf(c);
  if (!t) return fail(fmt::format("{} has no registered type; nothing to edit", c.gameObject().name()));
  const FieldInfo* f = t->findField(name);
  if (!f || !f->type) return fail(fmt::format("{} has no field '{}'", t->name, name));
  void* addr = f->address(&c);
  const FieldType& type = *f->type;
  // Adds the offending text and the field's full name to the reason, then returns false through
  // `fail`.
  auto bad = [&](const char* expected) {
    return fail(fmt::format("'{}' is not {} (field {}.{})", text, expected, t->name, name));
  };
  switch (type.kind) {
    case FieldKind::Bool: {
      bool v;
      if (!parseBool(text, v)) return bad("true or false");
      *static_cast<bool*>(addr) = v;
      break;
    }
    case FieldKind::Int: {
      int v;
      if (!parseInt(text, v)) return bad("a whole number");
      *static_cast<int*>(addr) = v;
      break;
    }
    case FieldKind::Float: {
      float v;
      if (!parseFloat(text, v)) return bad("a number");
      *static_cast<float*>(addr) = v;
      break;
    }
    case FieldKind::Double: {
      double v;
      if (!parseDouble(text, v)) return bad("a number");
      *static_cast<double*>(addr) = v;
      break;
    }
    // Strings are taken as they are, with spaces kept, so there is no text to refuse.
    case FieldKind::String:
      *static_cast<std::string*>(addr) = std::string(text);
      break;
    case FieldKind::Vector3: {
      float v[3];
      size_t n = 0;
      if (!parseFloats(text, v, 3, 3, n)) return bad("three numbers (x, y, z)");
      *static_cast<Vector3*>(addr) = Vector3(v[0], v[1], v[2]);
      break;
    }
    case FieldKind::Color: {
      float v[4] = {1, 1, 1, 1};
      size_t n = 0;
      if (!parseFloats(text, v, 3, 4, n)) return bad("three or four numbers (r, g, b[, a])");
      *static_cast<Color*>(addr) = Color(v[0], v[1], v[2], n == 4 ? v[3] : 1.0f);
      break;
    }
    default:
      return fail(
          fmt::format("field {}.{} ({}) is read-only in the inspector", t->name, name, type.typeName));
  }
  // Clearing the message keeps an earlier failure from still being shown after a successful edit.
  if (message) message->clear();
  return true;
}

// unscaledDeltaTime is in seconds, so 0.016 prints as 16.00 ms. The indent grows by two per level:
// at depth 1 an object starts after 4 spaces, its components after 8 and their fields after 10.
std::string Inspector::dumpText(Engine& engine) {
  std::string s = fmt::format("Inspector: {} objects, frame {:.2f} ms\n", engine.objectCount(),
                              engine.time().unscaledDeltaTime * 1000.0f);
  for (const InspectorNode& n : sceneTree(engine)) {
    s += fmt::format("{}{}{}{}  [{}]\n", std::string(static_cast<size_t>(n.depth) * 2 + 2, ' '), n.name,
                     n.activeInHierarchy ? "" : " (inactive)", n.persistent ? " (persistent)" : "", n.scene);
    // The node holds names and a handle but no field values, so the live object is fetched again;
    // if it is gone, only its heading line stays.
    auto* go = dynamic_cast<GameObject*>(Object::resolve(n.handle));
    if (!go) continue;
    const std::string pad(static_cast<size_t>(n.depth) * 2 + 6, ' ');
    for (const auto& c : go->components()) {
      if (!c) continue;
      s += fmt::format("{}{}{}\n", pad, typeNameOf(*c), c->enabled() ? "" : " (disabled)");
      for (const InspectorField& f : fieldsOf(*c)) {
        s += fmt::format("{}  {} = {}\n", pad, f.name, f.value);
      }
    }
  }
  return s;
}

void Inspector::dump(Engine& engine) { Log::info(dumpText(engine)); }

}  // namespace engine
