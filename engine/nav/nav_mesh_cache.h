// NavMeshCache: baked navmeshes kept as files in one folder, so that loading an unchanged level
// again skips the bake. A file is named after the scene and the bake key
// ("Level1-0123456789abcdef.navmesh"); a level whose geometry or settings changed gets a new key
// and is baked again, and storing it removes that scene's older files. Each file carries a
// checksum: a damaged or foreign file is ignored (and re-baked), never loaded.
//
// Any thread; two caches on the same folder are safe (a file is written under a temporary name
// and renamed into place).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class NavMeshCache {
 public:
  explicit NavMeshCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }
  // The file for `sceneName` and `key`; characters other than letters, digits, '-' and '_' in
  // the scene name become '_' so that a name can never leave the folder.
  std::filesystem::path fileFor(const std::string& sceneName, uint64_t key) const;

  // The cached data, or nullopt when there is no valid file. A damaged file is reported in
  // `problem` (the caller logs it: the log is main-thread only).
  std::optional<std::vector<uint8_t>> load(const std::string& sceneName, uint64_t key,
                                           std::string* problem = nullptr) const;
  // Writes the data; false, with the reason in `problem`, when the folder cannot be written.
  bool store(const std::string& sceneName, uint64_t key, const std::vector<uint8_t>& data,
             std::string* problem = nullptr) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace engine
