/*
 * Turns one JSON value into one reflected field, switching on the field's kind and writing through
 * a raw address. Lists and structures call read again for their parts, extending the path and
 * owner text so that an error names the exact spot. A reference by id may name an object that does
 * not exist yet, so read only queues it in refs_. resolveRefs must therefore run once the objects
 * are built, while the queued fields and id maps are still in place.
 */
#include "engine/io/value_reader.h"

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/io/asset_database.h"
#include "engine/io/json_file.h"
#include "engine/io/prefab_cache.h"

#include <algorithm>

namespace engine::io_detail {

using json = nlohmann::json;

// out needs room for maxN values, and maxN may be at most 4, the number of keys the object form
// knows. On failure out may already hold some of the numbers, so read passes a scratch array and
// writes the field only after success.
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
    // Stops at the first missing key, so components can only be left off at the end: {"x": 1, "z":
    // 3} gives n = 1 and fails where two are needed.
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

bool ValueReader::read(const json& j, const FieldType& type, void* addr, const std::string& path,
                       const std::string& owner, const ObjectScope& scope) {
  auto fail = [&](std::string_view expected) {
    report_.error(path,
                  fmt::format("expected {}, got {}; the field keeps its default", expected, typeNameOf(j)));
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
      // Whole numbers only, and only those an int holds: 4294967296 is not quietly 0.
      if (j.is_number_integer() && !(j.is_number_unsigned() && j.get<uint64_t>() > INT32_MAX) &&
          j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX)
        *static_cast<int*>(addr) = static_cast<int>(j.get<int64_t>());
      else if (j.is_number_float() && j.get<double>() >= INT32_MIN && j.get<double>() <= INT32_MAX &&
               j.get<double>() == static_cast<double>(static_cast<int>(j.get<double>())))
        *static_cast<int*>(addr) = static_cast<int>(j.get<double>());
      else
        return fail("a whole number from -2147483648 to 2147483647");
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
      // The count picks the meaning: three numbers go through Quaternion::euler, four are stored
      // directly as x, y, z, w.
      if (!readFloats(j, v, 3, 4, n)) return fail("Euler angles [x, y, z] or a quaternion [x, y, z, w]");
      *static_cast<Quaternion*>(addr) =
          n == 3 ? Quaternion::euler(v[0], v[1], v[2]) : Quaternion{v[0], v[1], v[2], v[3]};
      return true;
    case FieldKind::Color:
      if (j.is_string()) {
        auto c = Color::fromHex(j.get<std::string>());
        if (!c) return fail("a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
        *static_cast<Color*>(addr) = *c;
        return true;
      }
      if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Starting from ones gives a three-number colour full alpha: [1, 0, 0] becomes {1, 0, 0,
        // 1}.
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
        // A number must name one of the values: an enum holding anything else would reach every
        // switch over it unhandled.
        const int64_t v =
            j.is_number_unsigned() && j.get<uint64_t>() > INT64_MAX ? INT64_MAX : j.get<int64_t>();
        // With three names the accepted numbers are 0, 1 and 2. Without a name list the bound only
        // keeps the cast to int below from losing bits. An unsigned number too big for int64_t was
        // capped above, so it fails here instead of wrapping to a negative.
        const int64_t count = type.enumNames ? static_cast<int64_t>(type.enumNames->size()) : INT32_MAX;
        if (v < 0 || v >= count) {
          return fail(type.enumNames ? fmt::format("a value number 0..{} or a value name", count - 1)
                                     : std::string("a value number 0 or more"));
        }
        type.setEnum(addr, static_cast<int>(v));
        return true;
      }
      if (j.is_string() && type.enumNames) {
        const auto& names = *type.enumNames;
        auto it = std::find(names.begin(), names.end(), j.get<std::string>());
        if (it != names.end()) {
          // The position in the list is the enum's number, so enumNames must follow the values in
          // order from 0 without gaps.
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
      if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
        return fail("{\"ref\": \"object id\"} or null");
      // The entry keeps bare pointers to the field, its type and the scope, so all three must stay
      // where they are until resolveRefs runs. Returning true here means only that the reference
      // is well formed; an unknown id is found later.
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
        report_.error(
            path, fmt::format("the asset '{}' did not load; the field stays empty", j.get<std::string>()));
        return false;
      }
      type.setAsset(addr, std::move(asset));
      return true;
    }
    case FieldKind::List: {
      if (!j.is_array()) return fail("an array");
      // Sized once before any element is read, because references queued inside the elements keep
      // their addresses and a later resize could move them. An element that fails is reported by
      // its own call, and the list still returns true.
      type.resize(addr, j.size());
      for (size_t i = 0; i < j.size(); ++i)
        read(j[i], *type.element, type.at(addr, i), fmt::format("{}/{}", path, i),
             fmt::format("{}[{}]", owner, i), scope);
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
        // The JSON keys drive the loop, so a field the JSON leaves out is not touched, and an
        // unknown key costs a warning, not the whole structure.
        const FieldInfo* f = s->findField(it.key());
        if (!f) {
          report_.warning(path + "/" + it.key(),
                          fmt::format("{} has no field '{}'; ignored", s->name, it.key()));
          continue;
        }
        read(*it, *f->type, f->address(addr), path + "/" + it.key(), owner + "." + it.key(), scope);
      }
      return true;
    }
  }
  return false;
}

// Looks up each entry in the scope it was read with, so the same id can name different objects in
// different scopes. Entries that fail are reported once and cleared with the rest.
void ValueReader::resolveRefs() {
  for (const PendingRef& r : refs_) {
    const auto& scope = *r.scope;
    auto it = scope.find(r.id);
    if (it == scope.end()) {
      report_.error(r.path,
                    fmt::format("{}: no object with id '{}'; the reference stays empty", r.owner, r.id));
      continue;
    }
    GameObject* go = it->second;
    Object* target = nullptr;
    if (!r.component.empty()) {
      // A named component means the first match in component order. An unregistered type name
      // leaves target null and ends in the same error as an object without that part.
      const TypeInfo* t = TypeRegistry::instance().find(r.component);
      if (t)
        for (auto& c : go->components())
          if (t->isInstance(c.get())) {
            target = c.get();
            break;
          }
      // The named part must also fit the field, or the field would end up holding a handle to the
      // wrong type.
      if (target && !r.type->accepts(target)) target = nullptr;
    } else {
      target = r.type->fromGameObject(go);
    }
    if (!target) {
      report_.error(r.path,
                    fmt::format("{}: '{}' has no {}; the reference stays empty", r.owner, go->name(),
                                r.component.empty() ? "part of the type this field needs" : r.component));
      continue;
    }
    r.type->setHandle(r.field, target->handle());
  }
  refs_.clear();
}

}  // namespace engine::io_detail
