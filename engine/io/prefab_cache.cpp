/*
 * Gives the template objects of a prefab file, building them on the first request and finding them
 * by asset path afterwards. The cache stores handles rather than pointers, and each later request
 * resolves the handle again.
 */
#include "engine/io/prefab_cache.h"

#include "engine/core/engine.h"
#include "engine/io/asset_database.h"
#include "engine/io/json_file.h"
#include "engine/io/object_builder.h"

namespace engine {

using json = nlohmann::json;

GameObject* loadPrefab(Engine& engine, std::string_view assetPath) {
  auto* cache = &engine.context().get<PrefabCache>();
  std::string key(assetPath);
  if (auto it = cache->templates.find(key); it != cache->templates.end()) {
    return static_cast<GameObject*>(Object::resolve(it->second));
  }
  cache->templates[key] = {};  // a prefab that refers to itself sees "missing", not a loop
  auto doc = io_detail::readJsonFile(AssetDatabase::instance().resolve(assetPath), key);
  // The empty handle stays in the cache on failure, so later requests neither read the file nor
  // log the error again.
  if (!doc) return nullptr;
  const json& root = doc->contains("root") ? (*doc)["root"] : *doc;
  LoadReport report{key};
  io_detail::ObjectBuilder b(engine, nullptr, true, report, nullptr);
  std::map<std::string, GameObject*> scope;
  GameObject* go = b.buildObject(root, nullptr, scope, "", "", 0);
  // Must come before finishConstruction, so that the fields hold their references by then.
  b.resolveRefs();
  if (!go) return nullptr;
  engine.finishConstruction(*go);  // templates stay inactive: nothing is awoken
  cache->templates[key] = go->handle();
  return go;
}

}  // namespace engine
