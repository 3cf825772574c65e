// The JSON scene and prefab loader: the engine's SceneSource. It reads scene files (see
// docs/levels.md for the format) and the prefab files they use (on the loading thread), then
// builds the objects (object_builder.h), resolves {"ref": id} references once all objects exist,
// and hands the scene's other keys to their modules (scene_keys.h). Every problem is reported
// with the file, the JSON path and what was expected. A bad file never crashes the game: a broken
// field keeps its default, a broken object is skipped, an unreadable scene is refused and the
// current scene stays.
//
// installSceneLoading() sets the loader as an engine's scene source and reads the build list
// (build_list.h) and the layer names (layer_names.h) into that engine.
#pragma once

#include "engine/core/scene_manager.h"
#include "engine/io/build_list.h"
#include "engine/io/layer_names.h"
#include "engine/io/load_report.h"
#include "engine/io/prefab_cache.h"
#include "engine/io/scene_keys.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AssetDatabase;
class Engine;
class Scene;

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

  // Registers a handler for every engine (start-up only); see scene_keys.h.
  static void setKeyHandler(const std::string& key, SceneKeyHandler handler);

 private:
  AssetDatabase* assets_ = nullptr;
};

// Installs the loader as the engine's scene source and loads the build list and layer names.
void installSceneLoading(Engine& engine);

}  // namespace engine
