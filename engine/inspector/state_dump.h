// StateDump: the whole state of a running game as one JSON document, for designers and tests
// that want to see what the game holds without reading code (`hollowrun --dump-state FILE`
// writes it after the last frame). It holds the frame and time, the active scene, every object
// of the active and the persistent scene with every component's reflected fields (in the same
// names and forms as scene files), every named class-wide value, every stored preference and the
// log's counts and last lines. docs/tools.md describes the format.
//
// Built from the engine and the reflection registry alone, so it knows no game class. Main
// thread only; each call reads the current frame's state.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <string>

namespace engine {

class Engine;
class GameObject;
class LogTail;
struct FieldType;

struct StateDumpOptions {
  const LogTail* log = nullptr;            // null: "log" holds zero counts and no lines
  std::array<std::string, 32> layerNames;  // empty name: the layer is written as its number
};

class StateDump {
 public:
  static nlohmann::json build(Engine& engine, const StateDumpOptions& options = {});
  // Writes build() to `file` (pretty-printed); false, with an error logged, when it cannot.
  static bool write(Engine& engine, const std::filesystem::path& file, const StateDumpOptions& options = {});

  // One field value as a scene file writes it: numbers, strings, booleans, vectors and colours
  // as arrays, enums by name, references as {"ref": "Root/Child"} or null, assets by path,
  // lists as arrays and structs as objects.
  static nlohmann::json fieldValue(const FieldType& type, const void* field);
  // "Root/Child/Grandchild": the object's names from its scene root down.
  static std::string pathOf(const GameObject& go);
};

}  // namespace engine
