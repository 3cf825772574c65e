/*
 * Holds the table of texture recipes and turns it into files. The table is the single source: the
 * expected file list is derived from it, and generation runs over the same entries. For each
 * recipe a task paints the maps, writes the colour image and, where asked, converts the height
 * field into a normal map. The tasks share only the read-only table and the output path, and the
 * caller waits for all of them before getting one combined result.
 */
#include "tools/texture_gen/texture_set.h"

#include <stb_image_write.h>

#include <future>
#include <system_error>

#include "engine/core/log.h"
#include "tools/texture_gen/effect_textures.h"
#include "tools/texture_gen/floor_textures.h"
#include "tools/texture_gen/icon_textures.h"
#include "tools/texture_gen/prop_textures.h"
#include "tools/texture_gen/terrain_textures.h"
#include "tools/texture_gen/wall_textures.h"

namespace engine::texgen {
namespace {

// Wraps a bare image for recipes without a normal map. The height field stays empty and the
// strength goes unused, because generation reads them only when normalMap is set.
TextureMaps colourOnly(Image image) { return {std::move(image), Field(), 1.0f}; }

}  // namespace

const std::vector<TextureRecipe>& textureRecipes() {
  // Built on the first call and kept until the program ends, so references to entries stay valid,
  // including those held by the generation tasks. Entry order also sets the order of the expected
  // files and of the check's output. Each entry gives name, size, channels, tiling, normal map
  // flag and painter.
  static const std::vector<TextureRecipe> recipes = {
      {"wall_concrete", 512, 3, Tiling::Both, true, makeWallConcrete},
      {"wall_stone", 512, 3, Tiling::Both, true, makeWallStone},
      {"floor_tiles", 512, 3, Tiling::Both, true, makeFloorTiles},
      {"floor_concrete", 512, 3, Tiling::Both, true, makeFloorConcrete},
      {"ceiling", 512, 3, Tiling::Both, true, makeCeiling},
      {"metal_panel", 256, 3, Tiling::Both, true, makeMetalPanel},
      {"wood_crate", 256, 3, Tiling::Both, true, makeWoodCrate},
      {"barrel", 256, 3, Tiling::Horizontal, true, makeBarrel},
      {"particle_soft", 64, 4, Tiling::None, false, [](int s) { return colourOnly(makeParticleSoft(s)); }},
      {"spark", 64, 4, Tiling::None, false, [](int s) { return colourOnly(makeSpark(s)); }},
      {"smoke", 128, 4, Tiling::None, false, [](int s) { return colourOnly(makeSmoke(s)); }},
      {"blood_decal", 128, 4, Tiling::None, false, [](int s) { return colourOnly(makeBloodDecal(s)); }},
      {"bullet_hole", 64, 4, Tiling::None, false, [](int s) { return colourOnly(makeBulletHole(s)); }},
      {"paint_mark", 128, 4, Tiling::None, false, [](int s) { return colourOnly(makePaintMark(s)); }},
      {"paint_cross", 128, 4, Tiling::None, false, [](int s) { return colourOnly(makePaintCross(s)); }},
      {"paint_ring", 128, 4, Tiling::None, false, [](int s) { return colourOnly(makePaintRing(s)); }},
      {"muzzle_flash", 128, 4, Tiling::None, false, [](int s) { return colourOnly(makeMuzzleFlash(s)); }},
      {"crosshair", 64, 4, Tiling::None, false, [](int s) { return colourOnly(makeCrosshair(s)); }},
      {"icon_kills", 64, 4, Tiling::None, false, [](int s) { return colourOnly(makeKillsIcon(s)); }},
      {"icon_damage_arrow", 64, 4, Tiling::None, false,
       [](int s) { return colourOnly(makeDamageArrowIcon(s)); }},
      {"scope_overlay", 1024, 4, Tiling::None, false, [](int s) { return colourOnly(makeScopeOverlay(s)); }},
      {"minimap_mask", 128, 4, Tiling::None, false, [](int s) { return colourOnly(makeMinimapMask(s)); }},
      {"icon_hostage", 64, 4, Tiling::None, false, [](int s) { return colourOnly(makeHostageIcon(s)); }},
      {"icon_exit", 64, 4, Tiling::None, false, [](int s) { return colourOnly(makeExitIcon(s)); }},
      {"icon_player_arrow", 64, 4, Tiling::None, false,
       [](int s) { return colourOnly(makePlayerArrowIcon(s)); }},
      {"terrain_grass", 512, 3, Tiling::Both, false, makeTerrainGrass},
      {"terrain_gravel", 512, 3, Tiling::Both, false, makeTerrainGravel},
      {"terrain_mud", 512, 3, Tiling::Both, false, makeTerrainMud},
      {"terrain_stone", 512, 3, Tiling::Both, false, makeTerrainStone},
      {"range_heightmap", 128, 3, Tiling::None, false,
       [](int s) { return colourOnly(makeRangeHeightmap(s)); }},
      {"range_splatmap", 128, 4, Tiling::None, false, [](int s) { return colourOnly(makeRangeSplatmap(s)); }},
  };
  return recipes;
}

std::vector<TextureFile> expectedTextureFiles() {
  std::vector<TextureFile> files;
  for (const TextureRecipe& r : textureRecipes()) {
    files.push_back({r.name + ".png", r.size, r.size, r.channels, r.tiling});
    // A normal map has 3 channels whatever its recipe says, and inherits size and tiling because
    // it must line up with the colour map. For example, wall_stone yields wall_stone.png and then
    // wall_stone_normal.png, both 512 square.
    if (r.normalMap) files.push_back({r.name + "_normal.png", r.size, r.size, 3, r.tiling});
  }
  return files;
}

// Runs the painter at the recipe's own size and compares the outcome with the table. A mismatch is
// logged and the maps are returned as painted, so the log is the only signal a caller gets.
TextureMaps paintRecipe(const TextureRecipe& recipe) {
  TextureMaps maps = recipe.make(recipe.size);
  const Image& c = maps.colour;
  if (c.width() != recipe.size || c.height() != recipe.size || c.channels() != recipe.channels) {
    Log::error("texture_gen: recipe {} painted {}x{} with {} channels, expected {}x{} with {}", recipe.name,
               c.width(), c.height(), c.channels(), recipe.size, recipe.size, recipe.channels);
  }
  // An empty height field is normal for recipes without a normal map, so it is examined only when
  // one is wanted.
  if (recipe.normalMap && (maps.height.width() != recipe.size || maps.height.height() != recipe.size)) {
    Log::error("texture_gen: recipe {} has a normal map but painted no matching height field", recipe.name);
  }
  return maps;
}

bool generateTextureSet(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // An existing folder is not an error; only a real failure to create it ends the run before any
  // painting starts.
  if (ec) {
    Log::error("texture_gen: cannot create output folder {}: {}", dir.string(), ec.message());
    return false;
  }
  // Highest zlib effort: the textures are committed, so smaller files beat faster writes.
  // Set once, before any writer thread starts.
  stbi_write_png_compression_level = 9;

  const std::vector<TextureRecipe>& recipes = textureRecipes();
  std::vector<std::future<bool>> jobs;
  jobs.reserve(recipes.size());
  for (const TextureRecipe& recipe : recipes) {
    // The async policy forces a thread per recipe; the default could defer the work until get().
    // Capturing by reference works because recipe refers to an entry of the static table, and dir
    // outlives the tasks, which are all collected before this function returns.
    jobs.push_back(std::async(std::launch::async, [&recipe, &dir] {
      const TextureMaps maps = paintRecipe(recipe);
      bool ok = writePng(dir / (recipe.name + ".png"), maps.colour);
      if (recipe.normalMap) {
        // With no height field there is nothing to convert, so the recipe counts as failed
        // although its colour file may already be written.
        if (maps.height.empty()) {
          ok = false;
        } else {
          // The write stands to the left of && so that the normal map is still attempted when the
          // colour file failed; ok then keeps the earlier failure.
          ok = writePng(dir / (recipe.name + "_normal.png"),
                        normalMapFromHeight(maps.height, maps.normalStrength)) &&
               ok;
        }
      }
      return ok;
    }));
  }
  bool all = true;
  // get() comes first for the same reason: with the operands swapped, one false result would skip
  // the wait for every later job. It also rethrows an exception thrown inside a task.
  for (auto& job : jobs) all = job.get() && all;
  return all;
}

}  // namespace engine::texgen
