// AssetDatabase: loads shared assets (audio clips, materials, meshes, textures, animator
// controllers...) by their path under the assets folder, once, and hands out the same
// std::shared_ptr to every user. Each module registers a loader for its asset type at start-up:
//
//     AssetDatabase::instance().registerLoader<AudioClip>(
//         [](const std::filesystem::path& file, const std::string& assetPath) { ... });
//
// A loader returns nullptr after logging what was wrong; a failed load is remembered so the log
// shows it once. Main thread only.
//
// The loaders are registered once per process at start-up and never change after it (like the
// type registry); the cache and the root belong to one engine: instance() is the current
// engine's database.
#pragma once

#include "engine/core/reflection.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {

class AssetDatabase {
 public:
  using ErasedLoader = std::function<std::shared_ptr<AssetBase>(const std::filesystem::path& file,
                                                                const std::string& assetPath)>;

  AssetDatabase();
  static AssetDatabase& instance();

  // The assets folder (see engine/core/asset_root.h: installed, working directory, source
  // tree); --data-dir does not move it.
  void setRoot(std::filesystem::path root) { root_ = std::move(root); }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path resolve(std::string_view assetPath) const;

  template <class T>
  void registerLoader(
      std::function<std::shared_ptr<T>(const std::filesystem::path&, const std::string&)> loader) {
    loaders()[typeid(T)] = [loader](const std::filesystem::path& f,
                                    const std::string& p) -> std::shared_ptr<AssetBase> {
      return loader(f, p);
    };
  }
  bool hasLoader(std::type_index type) const { return loaders().count(type) > 0; }

  template <class T>
  std::shared_ptr<T> load(std::string_view assetPath) {
    return std::dynamic_pointer_cast<T>(loadErased(typeid(T), assetPath));
  }
  std::shared_ptr<AssetBase> loadErased(std::type_index type, std::string_view assetPath);
  // Puts an asset made in code under a path in this engine's cache (tests, generated content).
  void add(std::type_index type, const std::string& assetPath, std::shared_ptr<AssetBase> asset);
  // A built-in asset made in code at start-up ("builtin/cube"): every engine finds it. Like the
  // loaders, built-ins are registered once per process and never change after start-up.
  static void addBuiltin(std::type_index type, const std::string& assetPath,
                         std::shared_ptr<AssetBase> asset);
  void clearCache();

 private:
  // Process-wide, filled at start-up.
  static std::unordered_map<std::type_index, ErasedLoader>& loaders();
  using Cache =
      std::unordered_map<std::type_index, std::unordered_map<std::string, std::shared_ptr<AssetBase>>>;
  static Cache& builtins();
  std::filesystem::path root_;
  std::unordered_map<std::type_index, std::unordered_map<std::string, std::shared_ptr<AssetBase>>> cache_;
};

}  // namespace engine
