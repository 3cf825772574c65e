/*
 * Packs glyph bitmaps into one RGBA texture, left to right on shelves stacked upwards. allocate()
 * hands out an area and write() fills its alpha; the colour stays white throughout. Growing keeps
 * texel positions, while clear() voids them and raises the generation.
 */
#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// White under zero alpha keeps filtering from darkening glyph edges.
void fillWhiteTransparent(std::vector<uint8_t>& px) {
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = px[i + 1] = px[i + 2] = 255;
    px[i + 3] = 0;
  }
}
}  // namespace

GlyphAtlas::GlyphAtlas() {
  width_ = kInitialSize;
  height_ = kInitialSize;
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  fillWhiteTransparent(pixels_);
  srgb = false;
  repeat = false;
  mipmaps = false;
  filtered = true;
  setAssetPath("ui/glyph_atlas");
  reserveWhite();
}

namespace {
constexpr int kWhiteBlock = 8;
}

// Must be the first allocation on empty shelves, so that the block lands at (0, 0), where
// whiteUv() looks.
void GlyphAtlas::reserveWhite() {
  int x = 0, y = 0;
  allocate(kWhiteBlock, kWhiteBlock, x, y);
  for (int row = 0; row < kWhiteBlock; ++row)
    for (int col = 0; col < kWhiteBlock; ++col)
      pixels_[(static_cast<size_t>(y + row) * width_ + x + col) * 4 + 3] = 255;
  ++version_;
}

Vector2 GlyphAtlas::whiteUv() const {
  // A v taken at height 1024 points at texel 1.5; after growth to 4096 it points at texel 6, still
  // inside the 8-texel block.
  return {1.5f / static_cast<float>(width_), 1.5f / static_cast<float>(height_)};
}

bool GlyphAtlas::allocate(int w, int h, int& x, int& y) {
  if (w <= 0 || h <= 0) {
    x = y = 0;
    return true;
  }
  // The extra texel is the gap. After the white block (9 with its gap), a 20×30 glyph goes to (9,
  // 0) and leaves shelfX_ at 30 and shelfHeight_ at 31.
  const int pw = w + 1, ph = h + 1;
  if (pw > kMaxSize || ph > kMaxSize) return false;
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (shelfX_ + pw > width_) {
      shelfY_ += shelfHeight_;
      shelfX_ = 0;
      shelfHeight_ = 0;
    }
    if (shelfY_ + ph <= height_ && pw <= width_) {
      x = shelfX_;
      y = shelfY_;
      shelfX_ += pw;
      shelfHeight_ = std::max(shelfHeight_, ph);
      return true;
    }
    if (!grow()) return false;
  }
  return false;
}

bool GlyphAtlas::grow() {
  if (height_ >= kMaxSize) return false;
  // Taller only: existing rows keep their texels, so glyphs already placed stay valid.
  int newHeight = std::min(height_ * 2, kMaxSize);
  pixels_.resize(static_cast<size_t>(width_) * newHeight * 4);
  std::vector<uint8_t> tail(pixels_.begin() + static_cast<ptrdiff_t>(width_) * height_ * 4, pixels_.end());
  fillWhiteTransparent(tail);
  std::copy(tail.begin(), tail.end(), pixels_.begin() + static_cast<ptrdiff_t>(width_) * height_ * 4);
  height_ = newHeight;
  ++version_;
  return true;
}

void GlyphAtlas::write(int x, int y, int w, int h, const uint8_t* coverage, int pitch) {
  if (!coverage || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > width_ || y + h > height_) return;
  for (int row = 0; row < h; ++row) {
    const uint8_t* src = coverage + static_cast<ptrdiff_t>(row) * pitch;
    // With y = 20 and h = 10, source row 0 goes to texel row 29 and row 9 to row 20.
    int texRow = y + (h - 1 - row);  // FreeType's top row goes to the glyph's highest texel row
    uint8_t* dst = pixels_.data() + (static_cast<size_t>(texRow) * width_ + x) * 4;
    for (int col = 0; col < w; ++col) dst[col * 4 + 3] = src[col];
  }
  ++version_;
}

void GlyphAtlas::clear() {
  fillWhiteTransparent(pixels_);
  // Shelves are reset before reserveWhite() so the block returns to the corner.
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++generation_;
  ++version_;
  reserveWhite();
}

}  // namespace engine
