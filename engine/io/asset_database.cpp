/*
 * Finds assets by type and path. loadErased searches this engine's cache, then the process-wide
 * built-ins, and last runs the loader registered for the type; each result, even a failure, is
 * cached until clearCache.
 */
#include "engine/io/asset_database.h"

#include "engine/core/asset_root.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"

namespace engine {

AssetDatabase::AssetDatabase() : root_(findAssetRoot()) {}

AssetDatabase& AssetDatabase::instance() { return EngineContext::current().get<AssetDatabase>(); }

std::unordered_map<std::type_index, AssetDatabase::ErasedLoader>& AssetDatabase::loaders() {
  static std::unordered_map<std::type_index, ErasedLoader> table;
  return table;
}

std::filesystem::path AssetDatabase::resolve(std::string_view assetPath) const {
  std::filesystem::path p(assetPath);
  if (p.is_absolute()) return p;
  return root_ / p;
}

std::shared_ptr<AssetBase> AssetDatabase::loadErased(std::type_index type, std::string_view assetPath) {
  if (assetPath.empty()) return nullptr;
  // A loader may load other assets while this reference is held: growing an unordered_map does not
  // move its elements. Clearing the cache from a loader would break it.
  auto& byPath = cache_[type];
  std::string key(assetPath);
  if (auto it = byPath.find(key); it != byPath.end()) return it->second;
  // The cache was searched first, so an asset put there by add() hides a built-in of the same
  // path.
  if (auto b = builtins().find(type); b != builtins().end())
    if (auto it = b->second.find(key); it != b->second.end()) return byPath[key] = it->second;
  auto loader = loaders().find(type);
  if (loader == loaders().end()) {
    Log::error("No loader for the asset type of '{}'", assetPath);
    // The null entry marks the failure: the next request finds it and returns without logging
    // again.
    byPath[key] = nullptr;
    return nullptr;
  }
  std::filesystem::path file = resolve(assetPath);
  // With an error code, exists does not throw; a failed check counts as not found.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    Log::error("Asset '{}' not found (looked at {})", assetPath, file.string());
    byPath[key] = nullptr;
    return nullptr;
  }
  std::shared_ptr<AssetBase> asset = loader->second(file, key);
  if (asset) asset->setAssetPath(key);
  byPath[key] = asset;
  return asset;
}

void AssetDatabase::add(std::type_index type, const std::string& assetPath,
                        std::shared_ptr<AssetBase> asset) {
  if (asset) asset->setAssetPath(assetPath);
  cache_[type][assetPath] = std::move(asset);
}

AssetDatabase::Cache& AssetDatabase::builtins() {
  static Cache table;
  return table;
}

void AssetDatabase::addBuiltin(std::type_index type, const std::string& assetPath,
                               std::shared_ptr<AssetBase> asset) {
  if (asset) asset->setAssetPath(assetPath);
  builtins()[type][assetPath] = std::move(asset);
}

void AssetDatabase::clearCache() { cache_.clear(); }

}  // namespace engine
