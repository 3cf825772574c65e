#include "engine/core/asset_root.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

std::filesystem::path executableDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

}  // namespace

std::vector<std::filesystem::path> assetRootCandidates() {
  std::vector<std::filesystem::path> out;
  if (const char* env = std::getenv("HOLLOWRUN_ASSETS"); env && *env) out.emplace_back(env);
  // Installed: bin/hollowrun next to share/hollowrun/assets. Tried before the working directory
  // so that an installed game started from any folder never picks up a stray assets/ there.
  if (std::filesystem::path dir = executableDir(); !dir.empty()) {
    out.push_back(dir.parent_path() / "share" / "hollowrun" / "assets");
  }
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  if (!ec) out.push_back(cwd / "assets");
  out.push_back(std::filesystem::path(HOLLOWRUN_SOURCE_DIR) / "assets");
  return out;
}

std::filesystem::path findAssetRoot() {
  const auto candidates = assetRootCandidates();
  for (const auto& c : candidates) {
    std::error_code ec;
    if (std::filesystem::is_directory(c, ec)) return c;
  }
  return candidates.back();
}

}  // namespace engine
