// ValueReader: sets one reflected field from its JSON value (numbers, strings, vectors, colours,
// enums by name, lists, registered structs, assets by path, prefab templates by path and
// {"ref": id} references). References to objects are collected while a file is read and
// resolved once every object exists (resolveRefs). A value of the wrong kind is reported with
// its JSON path and the field keeps its default. Used by the object builder.
#pragma once

#include "engine/io/load_report.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;
struct FieldType;

namespace io_detail {

// Ids of the objects a reference may name ("Door", "Door/Hinge", "<instance>/<local id>").
using ObjectScope = std::map<std::string, GameObject*>;

struct PendingRef {
  void* field;
  const FieldType* type;
  std::string id;
  std::string component;  // optional type name
  std::string path;       // JSON path for errors
  std::string owner;      // "Type on 'Object'" for errors
  const ObjectScope* scope;
};

// Reads 2..4 numbers from [x, y, z(, w)] or {"x": .., "y": ..}; n is how many were read.
bool readFloats(const nlohmann::json& j, float* out, size_t minN, size_t maxN, size_t& n);

class ValueReader {
 public:
  ValueReader(Engine& engine, LoadReport& report) : engine_(engine), report_(report) {}

  // Sets the field at `addr`; false (after reporting) when the value does not fit.
  bool read(const nlohmann::json& j, const FieldType& type, void* addr, const std::string& path,
            const std::string& owner, const ObjectScope& scope);
  // Points every collected reference at its object; a missing id or part is reported.
  void resolveRefs();

 private:
  Engine& engine_;
  LoadReport& report_;
  std::vector<PendingRef> refs_;
};

}  // namespace io_detail
}  // namespace engine
