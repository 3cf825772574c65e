/*
 * Finds fonts, opens them and serves glyphs from caches. A family name or a character goes through
 * fontconfig to a file, which openPath turns into an index into `faces`; the metric and glyph
 * calls take that index, and -1 means no face. An FT_Face has one current size, so those calls set
 * it right before they read from the face. Failed lookups are cached too, so a missing font or
 * glyph is not searched for again. Cached glyphs hold atlas positions and are dropped when the
 * atlas generation changes.
 */
#include "engine/ui/font_library.h"

#include "engine/core/log.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {
struct Face {
  FT_Face ft = nullptr;
  std::string family;
  std::string path;
  int sizeSet = 0;
};

// Packs the face into the top 8 bits, the size into the next 16 and the character into the low 40.
// Face 1, size 32, 'A' (0x41) gives 0x0100200000000041. The 255-face limit in openPath and the
// 1024 size cap keep the fields from wrapping.
uint64_t glyphKey(int face, char32_t cp, int size) {
  return (static_cast<uint64_t>(face & 0xff) << 56) | (static_cast<uint64_t>(size & 0xffff) << 40) |
         static_cast<uint64_t>(cp);
}
}  // namespace

struct FontLibrary::Impl {
  FT_Library ft = nullptr;
  bool fcReady = false;
  std::vector<Face> faces;
  std::unordered_map<std::string, int> byFamily;
  std::unordered_map<std::string, int> byPath;
  std::unordered_map<char32_t, int> coverageFallback;  // codepoint -> face from a charset match
  std::unordered_map<uint64_t, GlyphInfo> glyphs;
  std::unordered_map<uint64_t, float> advances;
  GlyphAtlas atlas;
  uint64_t cachedGeneration = 0;
  GlyphInfo empty;
  bool reportedNoFont = false;
  std::string none;

  // Faces go first: FT_Done_FreeType also frees the faces still open, so closing them afterwards
  // would touch freed memory.
  ~Impl() {
    for (Face& f : faces)
      if (f.ft) FT_Done_Face(f.ft);
    if (ft) FT_Done_FreeType(ft);
    // The library lives until the process ends; nothing else in the game uses fontconfig.
    if (fcReady) FcFini();
  }

  // Returns the index of an already opened file, whatever family asked for it, so two names that
  // lead to one file share a face. A file that fails to open is remembered as -1 and warned about
  // once.
  int openPath(const std::string& path, const std::string& family) {
    if (auto it = byPath.find(path); it != byPath.end()) return it->second;
    if (!ft || faces.size() >= 255) return -1;
    FT_Face f = nullptr;
    if (FT_New_Face(ft, path.c_str(), 0, &f) != 0 || !f) {
      Log::warning("Font file '{}' could not be opened", path);
      byPath[path] = -1;
      return -1;
    }
    // Characters are looked up by Unicode code point, so the face needs its Unicode map selected.
    FT_Select_Charmap(f, FT_ENCODING_UNICODE);
    faces.push_back({f, family, path, 0});
    int index = static_cast<int>(faces.size() - 1);
    byPath[path] = index;
    return index;
  }

  // Asks fontconfig for the best file for `pattern`; returns the face index or -1.
  int match(FcPattern* pattern) {
    if (!fcReady) return -1;
    // Both substitutions must run before FcFontMatch: they apply the configured rules and fill in
    // the defaults the match relies on.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    int index = -1;
    if (found) {
      FcChar8* file = nullptr;
      FcChar8* fam = nullptr;
      if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
        std::string family;
        if (FcPatternGetString(found, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
          family = reinterpret_cast<const char*>(fam);
        index = openPath(reinterpret_cast<const char*>(file), family);
      }
      // `file` and `fam` point into `found`, so it is freed only after openPath has used them.
      // `pattern` remains the caller's to free.
      FcPatternDestroy(found);
    }
    return index;
  }

  // Skips the FreeType call when the face already has this size. sizeSet changes only on success,
  // so a failed size is tried again.
  bool setSize(int face, int pixelSize) {
    Face& f = faces[static_cast<size_t>(face)];
    if (f.sizeSet == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(f.ft, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    f.sizeSet = pixelSize;
    return true;
  }
};

FontLibrary& FontLibrary::instance() {
  static FontLibrary lib;
  return lib;
}

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->ft) != 0) {
    // A null library makes openPath refuse every new file and the destructor skip the shutdown
    // call.
    impl_->ft = nullptr;
    Log::error("FreeType could not start: the user interface draws no text");
  }
  impl_->fcReady = FcInit() == FcTrue;
  if (!impl_->fcReady) Log::error("fontconfig could not start: fonts are looked up by file only");
  impl_->cachedGeneration = impl_->atlas.generation();
}

FontLibrary::~FontLibrary() = default;

// The result is stored under the requested name, even -1 or a substitute, so fontconfig is asked,
// and a substitution warned about, once per name. The "no font" error appears once for the whole
// library.
int FontLibrary::face(std::string_view family) {
  std::string name(family.empty() ? kDefaultFontFamily : family);
  if (auto it = impl_->byFamily.find(name); it != impl_->byFamily.end()) return it->second;
  int index = -1;
  if (impl_->fcReady) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    index = impl_->match(pattern);
    FcPatternDestroy(pattern);
    // fontconfig answers with the nearest font it has, so a different family name is how a
    // substitution shows.
    if (index >= 0 && impl_->faces[static_cast<size_t>(index)].family != name)
      Log::warning("Font '{}' is not installed; drawing with '{}'", name,
                   impl_->faces[static_cast<size_t>(index)].family);
  }
  if (index < 0 && !impl_->reportedNoFont) {
    impl_->reportedNoFont = true;
    Log::error("No font found for '{}': install fonts-dejavu-core and fonts-droid-fallback", name);
  }
  impl_->byFamily[name] = index;
  return index;
}

bool FontLibrary::hasGlyph(int face, char32_t cp) {
  if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return false;
  return FT_Get_Char_Index(impl_->faces[static_cast<size_t>(face)].ft, cp) != 0;
}

// Tries the primary face, then the fallback family, then a font chosen by fontconfig for its
// coverage. Only that last, costly step needs its own cache.
int FontLibrary::faceFor(int primary, char32_t cp) {
  if (primary < 0) return -1;
  if (hasGlyph(primary, cp)) return primary;
  int fallback = face(kFallbackFontFamily);
  if (fallback >= 0 && hasGlyph(fallback, cp)) return fallback;
  if (auto it = impl_->coverageFallback.find(cp); it != impl_->coverageFallback.end())
    return it->second >= 0 ? it->second : primary;
  int found = -1;
  if (impl_->fcReady) {
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* set = FcCharSetCreate();
    FcCharSetAddChar(set, cp);
    FcPatternAddCharSet(pattern, FC_CHARSET, set);
    found = impl_->match(pattern);
    FcCharSetDestroy(set);
    FcPatternDestroy(pattern);
    // The best match need not contain the character, so the opened face is checked.
    if (found >= 0 && !hasGlyph(found, cp)) found = -1;
  }
  // The cache is keyed by character alone, so a failure is stored as -1 and not as this caller's
  // primary; another caller then gets its own primary back.
  impl_->coverageFallback[cp] = found;
  return found >= 0 ? found : primary;  // the primary face draws its "missing" box
}

const std::string& FontLibrary::familyName(int face) const {
  if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return impl_->none;
  return impl_->faces[static_cast<size_t>(face)].family;
}

const std::string& FontLibrary::filePath(int face) const {
  if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return impl_->none;
  return impl_->faces[static_cast<size_t>(face)].path;
}

FaceMetrics FontLibrary::metrics(int face, int pixelSize) {
  FaceMetrics m;
  if (face < 0 || face >= static_cast<int>(impl_->faces.size()) || pixelSize <= 0) {
    m.ascender = static_cast<float>(pixelSize) * 0.8f;
    m.descender = -static_cast<float>(pixelSize) * 0.2f;
    m.lineHeight = m.ascender - m.descender;
    return m;
  }
  impl_->setSize(face, pixelSize);
  const FT_Size_Metrics& sm = impl_->faces[static_cast<size_t>(face)].ft->size->metrics;
  // FreeType gives these in 64ths of a pixel, so 1216 means 19 pixels.
  m.ascender = static_cast<float>(sm.ascender) / 64.0f;
  m.descender = static_cast<float>(sm.descender) / 64.0f;
  m.lineHeight = m.ascender - m.descender;
  return m;
}

// The reference points into the cache and dies when the cache is cleared, which a later call can
// do; copy the GlyphInfo to keep it. Sizes above 1024 are drawn at 1024.
const GlyphInfo& FontLibrary::glyph(int face, char32_t cp, int pixelSize) {
  if (impl_->cachedGeneration != impl_->atlas.generation()) {
    impl_->glyphs.clear();
    impl_->cachedGeneration = impl_->atlas.generation();
  }
  if (face < 0 || face >= static_cast<int>(impl_->faces.size()) || pixelSize <= 0) return impl_->empty;
  pixelSize = std::min(pixelSize, 1024);
  uint64_t key = glyphKey(face, cp, pixelSize);
  if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;

  GlyphInfo info;
  info.face = face;
  FT_Face ft = impl_->faces[static_cast<size_t>(face)].ft;
  if (impl_->setSize(face, pixelSize) && FT_Load_Char(ft, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
    // The slot belongs to the face and the next load overwrites it, so the bitmap is copied to the
    // atlas before anything else is loaded.
    FT_GlyphSlot slot = ft->glyph;
    info.advance = static_cast<float>(slot->advance.x) / 64.0f;
    info.left = slot->bitmap_left;
    info.top = slot->bitmap_top;
    info.width = static_cast<int>(slot->bitmap.width);
    info.height = static_cast<int>(slot->bitmap.rows);
    int x = 0, y = 0;
    GlyphAtlas& atlas = impl_->atlas;
    // A space has an advance but no bitmap, and takes no atlas room.
    if (info.width > 0 && info.height > 0) {
      if (!atlas.allocate(info.width, info.height, x, y)) {
        // Full even at the largest size: start over. Text laid out earlier this frame is
        // laid out again by its owner, which sees the generation change.
        Log::warning("The glyph atlas is full; it is cleared and refilled");
        atlas.clear();
        impl_->glyphs.clear();
        // Recorded at once, or the next call would see a new generation and throw away the glyph
        // stored below.
        impl_->cachedGeneration = atlas.generation();
        if (!atlas.allocate(info.width, info.height, x, y)) {
          // Too big even for an empty atlas: nothing is drawn, but the advance stays, so the text
          // keeps its spacing.
          info.width = info.height = 0;
        }
      }
      if (info.width > 0) {
        atlas.write(x, y, info.width, info.height, slot->bitmap.buffer, slot->bitmap.pitch);
        info.atlasX = x;
        info.atlasY = y;
      }
    }
  }
  return impl_->glyphs.emplace(key, info).first->second;
}

// Looks in the glyph cache first, without checking the generation: stale atlas positions do not
// affect an advance. For the same reason `advances` is not cleared with the atlas.
float FontLibrary::advance(int face, char32_t cp, int pixelSize) {
  if (face < 0 || face >= static_cast<int>(impl_->faces.size()) || pixelSize <= 0) return 0.0f;
  pixelSize = std::min(pixelSize, 1024);
  uint64_t key = glyphKey(face, cp, pixelSize);
  if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second.advance;
  if (auto it = impl_->advances.find(key); it != impl_->advances.end()) return it->second;
  float adv = 0.0f;
  FT_Face ft = impl_->faces[static_cast<size_t>(face)].ft;
  // The same hinting as the rendered glyph, so measured and drawn widths agree.
  if (impl_->setSize(face, pixelSize) && FT_Load_Char(ft, cp, FT_LOAD_TARGET_LIGHT) == 0)
    adv = static_cast<float>(ft->glyph->advance.x) / 64.0f;
  impl_->advances.emplace(key, adv);
  return adv;
}

// Clearing the atlas through this reference is allowed for: glyph() compares generations on its
// next call.
GlyphAtlas& FontLibrary::atlas() { return impl_->atlas; }

uint64_t FontLibrary::atlasGeneration() const { return impl_->atlas.generation(); }

}  // namespace engine
