/*
 * Loads scenes in two steps. Preparing reads and parses the scene and the prefab files it can
 * find, without touching engine objects, so it can run off the main thread; building then makes
 * the objects from the parsed documents. Building from text does both in one call and also
 * finishes construction, which build leaves to its caller. Installing connects the loader, the
 * build list and the layer names to an engine.
 */
#include "engine/io/scene_loader.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/asset_database.h"
#include "engine/io/json_file.h"
#include "engine/io/object_builder.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace engine {

using json = nlohmann::json;
using io_detail::readJsonFile;
using io_detail::typeNameOf;

namespace {

// Only the JSON members' destructors are involved in what clang-tidy flags here; they do not throw.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct PreparedJson : PreparedScene {
  json scene;
  std::map<std::string, json> prefabs;  // asset path -> parsed file (read off the main thread)
};

// Gathers the paths worth reading ahead from any depth of the document. A path it misses is still
// read by the object builder when the scene is built, only later.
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
    // Catches prefabs named by ordinary fields: "prefabs/door.json" is taken, "maps/door.json" is
    // not.
    if (s.size() > 5 && s.ends_with(".json") && s.find("prefabs/") != std::string::npos) out.insert(s);
  }
}

// The order matters: all objects first, then references, which may point to objects further down
// the file, and the module keys last, so that handlers meet a scene that is already filled. All
// top-level objects share one id scope.
void buildInto(Engine& engine, Scene& scene, const json& doc, LoadReport& report,
               const std::map<std::string, json>* prefabs) {
  if (!doc.is_object()) {
    report.error("", "expected a scene object with \"objects\"");
    return;
  }
  io_detail::ObjectBuilder b(engine, &scene, false, report, prefabs);
  std::map<std::string, GameObject*> scope;
  if (auto it = doc.find("objects"); it != doc.end()) {
    if (!it->is_array())
      report.error("/objects", "expected an array of objects");
    else
      for (size_t i = 0; i < it->size(); ++i)
        b.buildObject((*it)[i], nullptr, scope, "", fmt::format("/objects/{}", i), 0);
  }
  b.resolveRefs();
  // The JSON library keeps object keys sorted, so handlers run in alphabetical order of their
  // keys, not in file order.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() == "objects" || it.key() == "name") continue;
    if (const SceneKeyHandler* handler = engine.context().get<SceneKeyHandlers>().find(it.key()))
      (*handler)(engine, scene, it.value(), report);
    else
      report.warning("/" + it.key(), "no module handles this scene key; ignored");
  }
}

}  // namespace

// Only a scene file that cannot be used gives nullptr. An unreadable prefab is noted in the result
// and costs just the objects that need it.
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
  // The scene file itself is the one extra step, already done here: with two prefabs progress
  // starts at 1/3. Prefabs found on the way raise the total, so the fraction can fall, as from 1/2
  // to 2/12 when the only prefab names ten more.
  size_t total = todo.size() + 1, count = 1;
  progress(static_cast<float>(count) / static_cast<float>(total));
  while (!todo.empty()) {
    std::string p = *todo.begin();
    todo.erase(todo.begin());
    // Marked as done before its content is searched, so prefabs that name each other do not keep
    // the loop going.
    if (!done.insert(p).second) continue;
    if (auto pj = readJsonFile(db.resolve(p), p)) {
      std::set<std::string> more;
      collectPrefabPaths(*pj, more);
      for (auto& m : more)
        if (!done.count(m) && todo.insert(m).second) ++total;
      prepared->prefabs.emplace(p, std::move(*pj));
    } else {
      // Remembered as unreadable, so that building the scene does not read and report it again.
      prepared->prefabs.emplace(p, json(json::value_t::discarded));
    }
    ++count;
    progress(static_cast<float>(count) / static_cast<float>(total));
  }
  return prepared;
}

void SceneLoader::build(PreparedScene& preparedBase, Scene& scene) {
  // Unchecked cast: the argument must come from prepare or prepareFromText.
  auto& prepared = static_cast<PreparedJson&>(preparedBase);
  LoadReport report{prepared.path};
  buildInto(Engine::require(), scene, prepared.scene, report, &prepared.prefabs);
}

bool SceneLoader::buildFromText(Engine& engine, Scene& scene, std::string_view text,
                                const std::string& label) {
  std::optional<json> doc = io_detail::parseJsonText(text, label);
  if (!doc) return false;
  LoadReport report{label};
  // No prefabs were read ahead, so the object builder reads each one when it meets it.
  buildInto(engine, scene, *doc, report, nullptr);
  // Held in a vector of its own, because finishing construction awakens objects while the loop
  // runs.
  std::vector<GameObject*> roots = scene.rootObjects();
  for (GameObject* go : roots) engine.finishConstruction(*go);
  return true;
}

// Parses the scene only. The prefab map stays empty, so prefab files are read during build, on the
// thread that calls it.
std::unique_ptr<PreparedScene> SceneLoader::prepareFromText(std::string_view text, const std::string& label) {
  auto prepared = std::make_unique<PreparedJson>();
  prepared->name = label;
  prepared->path = label;
  std::optional<json> doc = io_detail::parseJsonText(text, label);
  if (!doc) return nullptr;
  prepared->scene = std::move(*doc);
  if (!prepared->scene.is_object()) {
    Log::error("{}: /: expected a scene object with \"objects\", got {}; the scene is not loaded", label,
               typeNameOf(prepared->scene));
    return nullptr;
  }
  return prepared;
}

void SceneLoader::setKeyHandler(const std::string& key, SceneKeyHandler handler) {
  SceneKeyHandlers::setStartup(key, std::move(handler));
}

// The engine's asset database must already be able to resolve paths, as both config files are read
// right here. A missing one is logged and leaves an empty build list or the default layer names.
void installSceneLoading(Engine& engine) {
  auto& db = engine.context().get<AssetDatabase>();
  engine.scenes().setSource(std::make_shared<SceneLoader>(db));
  engine.scenes().setBuildList(loadBuildList(db.resolve("build.json")));
  engine.layers().setNames(loadLayerNames(db.resolve("config/layers.json")));
}

}  // namespace engine
