// GlyphAtlas: the CPU texture that holds every rasterised glyph the UI has drawn (white with
// the glyph's coverage in alpha), packed in shelves. FontLibrary owns the one atlas; the GL
// renderer uploads it like any Texture (its version changes whenever a glyph is added). When
// it is full it grows up to kMaxSize and is then cleared and refilled (generation() changes,
// and cached glyph positions must be dropped). Main thread only.
#pragma once

#include "engine/render/texture.h"

#include "engine/math/vector2.h"

#include <cstdint>

namespace engine {

class GlyphAtlas : public Texture {
 public:
  static constexpr int kInitialSize = 1024;
  static constexpr int kMaxSize = 4096;

  GlyphAtlas();

  // Reserves a w×h area (with a 1 px gap); false when it does not fit even after growing.
  // x, y is the lower-left texel (row 0 is the bottom row).
  bool allocate(int w, int h, int& x, int& y);
  // Copies a FreeType 8-bit coverage bitmap (top row first, `pitch` bytes a row) to x, y.
  void write(int x, int y, int w, int h, const uint8_t* coverage, int pitch);
  // Empties the atlas (keeps its size) and bumps the generation.
  void clear();
  uint64_t generation() const { return generation_; }
  // A texel inside the solid white block kept at the atlas's corner: untextured shapes sample
  // it, so they batch with text in one draw call. It stays inside the block when the atlas
  // grows during a frame.
  Vector2 whiteUv() const;

 private:
  bool grow();
  void reserveWhite();

  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  uint64_t generation_ = 1;
};

}  // namespace engine
