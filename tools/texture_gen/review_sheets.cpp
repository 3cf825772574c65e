/*
 * Paints each recipe in turn and sorts the result by channel count. Four-channel textures are held
 * back as sprites; the others are written at once as a 2x2 repeat and, when they have a height
 * field, as a lit picture. After the loop the sprites are blended onto one shared sheet. A folder
 * that cannot be created ends the run early, while a failed file only turns the result false.
 */
#include "tools/texture_gen/review_sheets.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/core/log.h"
#include "tools/texture_gen/texture_set.h"

namespace engine::texgen {
namespace {

Image tiled(const Image& src) {
  Image out(src.width() * 2, src.height() * 2, 3);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) out.setColour(x, y, src.colour(x % src.width(), y % src.height()));
  }
  return out;
}

// Lambert light from the upper left plus a little ambient, through the normal map.
Image lit(const Image& colour, const Image& normals) {
  Image out(colour.width(), colour.height(), 3);
  const float lx = -0.5f;
  const float ly = 0.5f;
  const float lz = 0.7f;
  const float len = std::sqrt(lx * lx + ly * ly + lz * lz);
  for (int y = 0; y < colour.height(); ++y) {
    for (int x = 0; x < colour.width(); ++x) {
      // Normals are stored as 0..1, so 0.5 maps back to a zero component.
      const float nx = normals.get(x, y, 0) * 2.0f - 1.0f;
      const float ny = normals.get(x, y, 1) * 2.0f - 1.0f;
      const float nz = normals.get(x, y, 2) * 2.0f - 1.0f;
      // Dividing by len normalises the light; slopes facing away clamp to 0 and keep the ambient
      // 0.25. A flat normal (0, 0, 1) gives d = 0.7 / 0.995 = 0.70, a factor of about 0.92.
      const float d = std::max(0.0f, (nx * lx + ny * ly + nz * lz) / len);
      out.setColour(x, y, scale(colour.colour(x, y), 0.25f + 0.95f * d));
    }
  }
  return out;
}

}  // namespace

bool writeReviewSheets(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    Log::error("texture_gen: cannot create review folder {}: {}", dir.string(), ec.message());
    return false;
  }
  bool ok = true;
  std::vector<Image> sprites;
  for (const TextureRecipe& r : textureRecipes()) {
    const TextureMaps maps = paintRecipe(r);
    if (r.channels == 4) {
      sprites.push_back(maps.colour);
      continue;
    }
    // The write stands left of && so it still runs after an earlier failure; with ok first, one
    // bad file would skip the rest.
    ok = writePng(dir / (r.name + "_tiled.png"), tiled(maps.colour)) && ok;
    if (!maps.height.empty()) {
      ok = writePng(dir / (r.name + "_lit.png"),
                    lit(maps.colour, normalMapFromHeight(maps.height, maps.normalStrength))) &&
           ok;
    }
  }
  // Sprites side by side, each scaled to a 256 px cell over a checkerboard.
  const int cell = 256;
  const int columns = 4;
  // Rounds up, so 5 sprites give (5 + 3) / 4 = 2 rows.
  const int rows = static_cast<int>((sprites.size() + columns - 1) / columns);
  // At least one row, so without sprites the sheet is a bare checkerboard, not a zero-height
  // image.
  Image sheet(cell * columns, cell * std::max(1, rows), 3);
  for (int y = 0; y < sheet.height(); ++y) {
    for (int x = 0; x < sheet.width(); ++x) {
      const bool dark = ((x / 16) + (y / 16)) % 2 == 0;
      sheet.setColour(x, y, dark ? Colour{0.3f, 0.3f, 0.32f} : Colour{0.42f, 0.42f, 0.44f});
    }
  }
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Image& s = sprites[i];
    const int ox = static_cast<int>(i % columns) * cell;
    const int oy = static_cast<int>(i / columns) * cell;
    for (int y = 0; y < cell; ++y) {
      for (int x = 0; x < cell; ++x) {
        // Nearest sample: for a 512 px sprite x = 255 reads column 510, so the index stays below
        // the width.
        const int sx = x * s.width() / cell;
        const int sy = y * s.height() / cell;
        const float a = s.get(sx, sy, 3);
        sheet.setColour(ox + x, oy + y, mix(sheet.colour(ox + x, oy + y), s.colour(sx, sy), a));
      }
    }
  }
  ok = writePng(dir / "effects.png", sheet) && ok;
  return ok;
}

}  // namespace engine::texgen
