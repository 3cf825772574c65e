/*
 * Creates RGBA8 textures from image files or from code, and supplies shared built-in ones.
 * loadOrChecker falls back to the checker for an empty path, a missing file or a failed load, so
 * it does not return null. GPU cleanup goes through a single release hook, which keeps this code
 * free of GL calls.
 */
#include "engine/render/texture.h"

#include "engine/core/log.h"
#include "engine/core/warn_once.h"
#include "engine/io/asset_database.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {

namespace {
GpuTextureRelease gRelease = nullptr;
}

// Without a hook, textures are destroyed with no GPU release. The built-in ones live until static
// destruction, so a hook left installed can still be called then.
void setGpuTextureRelease(GpuTextureRelease fn) { gRelease = fn; }

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
  // The product is computed in size_t, so large dimensions do not overflow int; a 2x2 image must
  // have exactly 16 bytes.
  if (width_ <= 0 || height_ <= 0 || pixels_.size() != static_cast<size_t>(width_) * height_ * 4) {
    Log::warning("Texture of {}x{} with {} bytes is not RGBA8; using 1x1 white", width, height,
                 pixels_.size());
    width_ = height_ = 1;
    pixels_ = {255, 255, 255, 255};
  }
}

Texture::~Texture() {
  // When this runs for a RenderTexture its own members are already gone, so the hook may use only
  // the Texture part.
  if (gRelease && gpu_.id) gRelease(*this);
}

// The size is clamped, so read width() and height() back: a request for 5000 x 0 gives 4096 x 1.
RenderTexture::RenderTexture(int width, int height) {
  width_ = std::clamp(width, 1, 4096);
  height_ = std::clamp(height, 1, 4096);
  mipmaps = false;
  repeat = false;
  srgb = false;
}

std::shared_ptr<Texture> Texture::loadFile(const std::filesystem::path& file) {
  int w = 0, h = 0, channels = 0;
  // stb_image returns the top row first by default; the flip puts the bottom row at 0. The setting
  // is global to stb_image and stays on for later loads.
  stbi_set_flip_vertically_on_load(1);
  // The final 4 forces RGBA output, whatever channel count the file has.
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    Log::warning("Could not read image {}: {}", file.string(), stbi_failure_reason());
    return nullptr;
  }
  std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return std::make_shared<Texture>(w, h, std::move(px));
}

std::shared_ptr<Texture> Texture::loadOrChecker(const std::string& assetPath) {
  if (assetPath.empty()) return checker();
  auto& db = AssetDatabase::instance();
  std::error_code ec;
  // With the error code, a failing file system query does not throw and counts as missing.
  if (!std::filesystem::exists(db.resolve(assetPath), ec)) {
    // The art may still be on its way; one warning per path, then the checker quietly.
    if (warnOnce("texture.missing:" + assetPath))
      Log::warning("Texture '{}' is missing; using the checker texture", assetPath);
    return checker();
  }
  auto t = db.load<Texture>(assetPath);
  return t ? t : checker();
}

std::shared_ptr<Texture> Texture::checker() {
  static std::shared_ptr<Texture> tex = [] {
    const int n = 64;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Squares are 8 texels wide: (0,0) is magenta, (8,0) grey and (8,8) magenta again.
        bool on = ((x / 8) + (y / 8)) % 2 == 0;
        uint8_t* p = &px[(y * n + x) * 4];
        p[0] = on ? 200 : 90;
        p[1] = on ? 60 : 90;
        p[2] = on ? 200 : 90;
        p[3] = 255;
      }
    auto t = std::make_shared<Texture>(n, n, std::move(px));
    t->filtered = false;
    t->setAssetPath("builtin/checker");
    return t;
  }();
  return tex;
}

std::shared_ptr<Texture> Texture::white() {
  static std::shared_ptr<Texture> tex = [] {
    auto t = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    t->mipmaps = false;
    t->setAssetPath("builtin/white");
    return t;
  }();
  return tex;
}

std::shared_ptr<Texture> Texture::softDot() {
  static std::shared_ptr<Texture> tex = [] {
    const int n = 32;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Texel centres map to -1..1, so x = 0 gives -0.969 and x = 31 gives 0.969, symmetric
        // about the middle.
        float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        uint8_t* p = &px[(y * n + x) * 4];
        p[0] = p[1] = p[2] = 255;
        // Squaring softens the falloff: halfway out a is 0.5 and alpha is 63. Corners lie beyond
        // distance 1 and clamp to 0.
        p[3] = static_cast<uint8_t>(a * a * 255.0f);
      }
    auto t = std::make_shared<Texture>(n, n, std::move(px));
    t->repeat = false;
    t->setAssetPath("builtin/soft_dot");
    return t;
  }();
  return tex;
}

}  // namespace engine
