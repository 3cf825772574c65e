/*
 * Stores each bake as a fixed header followed by the raw tile bytes, and accepts a file only when
 * every header field, the length and the checksum agree. store writes a temporary file, renames it
 * into place and then clears the scene's other bakes. load and store find the same file because
 * both build its name through fileFor.
 */
#include "engine/nav/nav_mesh_cache.h"

#include <fmt/format.h>

#include <cstring>
#include <fstream>
#include <random>

namespace engine {

namespace {

constexpr char kMagic[8] = {'H', 'R', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kFileVersion = 1;

// Written and read as raw memory, so files suit machines with the same layout and byte order.
// reserved fills the gap before the 8-byte key; a changed layout needs a new kFileVersion.
struct FileHeader {
  char magic[8];
  uint32_t version;
  uint32_t reserved;
  uint64_t key;
  uint64_t size;
  uint64_t checksum;
};

uint64_t checksumOf(const uint8_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Works byte by byte: "Level 1/b" becomes "Level_1_b", and a letter of two UTF-8 bytes becomes two
// underscores.
std::string safeName(const std::string& name) {
  std::string out;
  for (char c : name) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    out.push_back(ok ? c : '_');
  }
  if (out.empty()) out = "scene";
  if (out.size() > 64) out.resize(64);
  return out;
}

}  // namespace

std::filesystem::path NavMeshCache::fileFor(const std::string& sceneName, uint64_t key) const {
  return folder_ / fmt::format("{}-{:016x}.navmesh", safeName(sceneName), key);
}

std::optional<std::vector<uint8_t>> NavMeshCache::load(const std::string& sceneName, uint64_t key,
                                                       std::string* problem) const {
  std::filesystem::path file = fileFor(sceneName, key);
  std::ifstream in(file, std::ios::binary);
  // No file is an ordinary miss, so problem stays unset.
  if (!in) return std::nullopt;
  FileHeader h{};
  std::vector<uint8_t> data;
  // The size is bounded before the resize below, so a damaged header cannot ask for an absurd
  // amount of memory.
  bool good = static_cast<bool>(in.read(reinterpret_cast<char*>(&h), sizeof(h))) &&
              std::memcmp(h.magic, kMagic, sizeof(kMagic)) == 0 && h.version == kFileVersion &&
              h.key == key && h.size > 0 && h.size < (1ull << 31);
  if (good) {
    data.resize(static_cast<size_t>(h.size));
    // The peek has to find the end of the file, so extra bytes after the data count as damage too.
    good = static_cast<bool>(
               in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(h.size))) &&
           in.peek() == std::ifstream::traits_type::eof() &&
           checksumOf(data.data(), data.size()) == h.checksum;
  }
  if (!good) {
    if (problem) *problem = fmt::format("Navmesh cache file '{}' is damaged; baking again", file.string());
    return std::nullopt;
  }
  return data;
}

bool NavMeshCache::store(const std::string& sceneName, uint64_t key, const std::vector<uint8_t>& data,
                         std::string* problem) const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::filesystem::path file = fileFor(sceneName, key);
  // The random suffix keeps simultaneous writers apart, and staying in the same folder lets the
  // rename replace the file in one step.
  std::filesystem::path tmp = file;
  tmp += fmt::format(".{:08x}.tmp", std::random_device{}());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    FileHeader h{};
    std::memcpy(h.magic, kMagic, sizeof(kMagic));
    h.version = kFileVersion;
    h.key = key;
    h.size = data.size();
    h.checksum = checksumOf(data.data(), data.size());
    out.write(reinterpret_cast<const char*>(&h), sizeof(h));
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // A stream stays failed after an error, so this one test also covers both writes above. The
    // enclosing block closes the file before the rename.
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(tmp, ec);
      if (problem) *problem = fmt::format("Cannot write the navmesh cache file '{}'", file.string());
      return false;
    }
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    if (problem) *problem = fmt::format("Cannot write the navmesh cache file '{}'", file.string());
    return false;
  }
  // The scene's older bakes are of no more use.
  std::string prefix = safeName(sceneName) + "-";
  // The exact length, 16 key digits plus the 8 characters of ".navmesh", protects other scenes:
  // "Level1-b" also starts with "Level1-", but its file names are two characters longer.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    std::string name = entry.path().filename().string();
    if (entry.path() != file && name.starts_with(prefix) && name.ends_with(".navmesh") &&
        name.size() == prefix.size() + 16 + 8)
      std::filesystem::remove(entry.path(), ec);
  }
  return true;
}

}  // namespace engine
