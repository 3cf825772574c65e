#include "engine/io/asset_database.h"

#include "engine/core/asset_root.h"
#include "engine/core/log.h"

namespace engine {

AssetDatabase::AssetDatabase() : root_(findAssetRoot()) {}

AssetDatabase& AssetDatabase::instance() {
  static AssetDatabase db;
  return db;
}

std::filesystem::path AssetDatabase::resolve(std::string_view assetPath) const {
  std::filesystem::path p(assetPath);
  if (p.is_absolute()) return p;
  return root_ / p;
}

std::shared_ptr<AssetBase> AssetDatabase::loadErased(std::type_index type, std::string_view assetPath) {
  if (assetPath.empty()) return nullptr;
  auto& byPath = cache_[type];
  std::string key(assetPath);
  if (auto it = byPath.find(key); it != byPath.end()) return it->second;
  auto loader = loaders_.find(type);
  if (loader == loaders_.end()) {
    Log::error("No loader for the asset type of '{}'", assetPath);
    byPath[key] = nullptr;
    return nullptr;
  }
  std::filesystem::path file = resolve(assetPath);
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

void AssetDatabase::add(std::type_index type, const std::string& assetPath, std::shared_ptr<AssetBase> asset) {
  if (asset) asset->setAssetPath(assetPath);
  cache_[type][assetPath] = std::move(asset);
}

void AssetDatabase::clearCache() { cache_.clear(); }

}  // namespace engine
