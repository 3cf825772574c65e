// The JSON scene and prefab loader: the engine's SceneSource. It reads scene files (see
// docs/levels.md for the format), prefab files and their overrides, sets every component field
// by name through the reflection registry, resolves {"ref": id} references once all objects
// exist, and reports every problem with the file, the JSON path and what was expected. A bad
// file never crashes the game: a broken field keeps its default, a broken object is skipped,
// an unreadable scene is refused and the current scene stays.
//
// Scene keys other than "name" and "objects" (for example "maze" or "render") go to the handler
// registered for them, so modules such as the level builder extend scenes without the loader
// knowing them.
#pragma once

#include "engine/core/object.h"
#include "engine/core/scene_manager.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class AssetDatabase;
class Engine;
class GameObject;
class Scene;

// Collects loader problems; each line is "file: /json/path: message".
struct LoadReport {
  std::string file;
  int errors = 0;
  void error(std::string_view path, std::string_view message);
  void warning(std::string_view path, std::string_view message);
};

using SceneKeyHandler = std::function<void(Engine&, Scene&, const nlohmann::json& value, LoadReport&)>;

// One engine's scene keys and their handlers (a slot of the engine's context). A key the engine
// has no handler of its own for goes to the one registered with SceneLoader::setKeyHandler at
// start-up; a module may set one for a single engine with set() (an empty handler hides the
// start-up one).
class SceneKeyHandlers {
 public:
  void set(const std::string& key, SceneKeyHandler handler);
  const SceneKeyHandler* find(const std::string& key) const;

 private:
  std::map<std::string, SceneKeyHandler> handlers_;
};

// One engine's prefab templates by asset path (a slot of the engine's context).
struct PrefabCache {
  std::unordered_map<std::string, ObjectHandle> templates;
};

class SceneLoader : public SceneSource {
 public:
  SceneLoader() = default;
  // `assets` is the engine's database; prepare() may run on the loading thread and must not
  // look for the current engine.
  explicit SceneLoader(AssetDatabase& assets) : assets_(&assets) {}

  std::unique_ptr<PreparedScene> prepare(const std::string& path,
                                         const std::function<void(float)>& progress) override;
  void build(PreparedScene& prepared, Scene& scene) override;

  // Builds the scene held in a JSON text (test fixtures) and awakens it; `label` names it in
  // errors.
  static bool buildFromText(Engine& engine, Scene& scene, std::string_view json, const std::string& label);
  // Parses a JSON text into a scene ready for build(); nullptr (and an error) when it is not
  // JSON, so the caller can keep the current scene.
  static std::unique_ptr<PreparedScene> prepareFromText(std::string_view json, const std::string& label);

  // Registers a handler for every engine installed after this call (start-up only).
  static void setKeyHandler(const std::string& key, SceneKeyHandler handler);

 private:
  AssetDatabase* assets_ = nullptr;
};

// The template hierarchy of a prefab file (built once per engine, never active); nullptr and an
// error when the file is missing or broken.
GameObject* loadPrefab(Engine& engine, std::string_view assetPath);

// Reads assets/build.json; an unreadable list logs an error and gives an empty list.
std::vector<BuildListEntry> loadBuildList(const std::filesystem::path& file);
// Reads assets/config/layers.json ({"layers": {"0": "Default", ...}} or a 32-entry array).
std::array<std::string, 32> loadLayerNames(const std::filesystem::path& file);
// Layer names the loader uses for "layer": "Name" in scenes: the current engine's LayerTable,
// the same table LayerMask reads.
void setLoaderLayerNames(const std::array<std::string, 32>& names);

// Installs the loader as the engine's scene source and loads the build list and layer names.
void installSceneLoading(Engine& engine);

}  // namespace engine
