// Texture: an RGBA8 image for materials, sprites, particles and decals, loaded from PNG (any
// format stb_image reads) through the AssetDatabase, or made in code. Pixels stay on the CPU so
// assets load in headless runs; the renderer uploads on first use (with mipmaps, repeat wrap).
// Row 0 of `pixels` is the bottom of the image, as OpenGL samples it.
// A missing or unreadable file gives the checker texture and one warning, so a level never
// renders with holes while its art is being made.
#pragma once

#include "engine/core/reflection.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct GpuTextureSlot {
  uint32_t id = 0;
  uint64_t version = 0;
  uint32_t context = 0;
};

class Texture : public AssetBase {
 public:
  Texture() = default;
  Texture(int width, int height, std::vector<uint8_t> rgba);
  ~Texture() override;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Colour textures are sRGB; masks and data textures are linear.
  bool srgb = true;
  bool repeat = true;
  bool mipmaps = true;
  bool filtered = true;  // false: nearest (pixel art, the checker)

  // Reads an image file; nullptr and a warning when unreadable.
  static std::shared_ptr<Texture> loadFile(const std::filesystem::path& file);
  // The asset at `assetPath`, or the checker when it cannot be read.
  static std::shared_ptr<Texture> loadOrChecker(const std::string& assetPath);
  static std::shared_ptr<Texture> checker();  // magenta/grey, 64 px
  static std::shared_ptr<Texture> white();    // 1 px
  static std::shared_ptr<Texture> softDot();  // round soft particle, 32 px

  GpuTextureSlot& gpu() const { return gpu_; }
  uint64_t version() const { return version_; }

 protected:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  mutable GpuTextureSlot gpu_;
};

// A texture a camera draws into (the minimap). It has no pixels on the CPU; the renderer keeps
// its framebuffer. Its size is fixed at creation.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height);
  // GPU side of the target: colour texture is gpu().id; framebuffer and depth are here.
  uint32_t framebuffer = 0;
  uint32_t depthBuffer = 0;
  uint32_t targetContext = 0;  // GL context the framebuffer belongs to
};

using GpuTextureRelease = void (*)(Texture&);
void setGpuTextureRelease(GpuTextureRelease fn);

}  // namespace engine
