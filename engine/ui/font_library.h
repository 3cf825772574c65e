// FontLibrary: the fonts the UI draws with. Faces are found by family name through
// fontconfig ("DejaVu Sans" for Latin and Cyrillic by default) and opened with FreeType; a
// character the requested face lacks comes from "Droid Sans Fallback" (Chinese, Japanese,
// Korean), then from whatever installed font fontconfig says covers it. Glyphs are rasterised
// on first use at the exact pixel size they are drawn at and packed into the one GlyphAtlas.
// A process-wide singleton, created on first use; main thread only. Without FreeType fonts
// (no font installed) every call answers safely: zero-sized glyphs and one error in the log.
#pragma once

#include "engine/math/vector2.h"
#include "engine/ui/glyph_atlas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kDefaultFontFamily = "DejaVu Sans";
inline constexpr std::string_view kFallbackFontFamily = "Droid Sans Fallback";

struct FaceMetrics {
  float ascender = 0.0f;    // pixels above the baseline
  float descender = 0.0f;   // pixels below the baseline (negative)
  float lineHeight = 0.0f;  // ascender - descender
};

struct GlyphInfo {
  int face = -1;
  float advance = 0.0f;  // pixels
  int left = 0;          // bitmap offset from the pen, pixels
  int top = 0;           // bitmap top above the baseline, pixels
  int width = 0;
  int height = 0;
  int atlasX = 0;  // lower-left texel in the atlas (uvs follow from the atlas's current size,
  int atlasY = 0;  // which may grow after the glyph was placed)
};

class FontLibrary {
 public:
  static FontLibrary& instance();
  ~FontLibrary();

  // Index of the face for `family` (empty: the default family); -1 when no font can be opened.
  int face(std::string_view family);
  // The face that draws `codepoint`: `primary` when it has the character, else a fallback.
  int faceFor(int primary, char32_t codepoint);
  bool hasGlyph(int face, char32_t codepoint);
  const std::string& familyName(int face) const;
  const std::string& filePath(int face) const;

  FaceMetrics metrics(int face, int pixelSize);
  // The pen advance of `codepoint` in pixels, without rasterising it (measuring text).
  float advance(int face, char32_t codepoint, int pixelSize);
  // The glyph of `codepoint` in `face` at `pixelSize`, rasterised into the atlas on first use.
  const GlyphInfo& glyph(int face, char32_t codepoint, int pixelSize);

  GlyphAtlas& atlas();
  uint64_t atlasGeneration() const;

 private:
  FontLibrary();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
