/*
 * Guards the recipe list and the pictures it paints. The first two tests look only at metadata:
 * names, sizes, channels, tiling and the pairing of normal maps with their surfaces. The others
 * call paintRecipe and inspect the colour image in memory, without writing a file. They hold the
 * images to what drawing them relies on: clear borders, white tintable shapes and a scope with a
 * crisp cross.
 */
#include "tools/texture_gen/texture_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace engine::texgen {
namespace {

// Returns a pointer into the caller's vector, or null when no name matches. It is valid only while
// that vector lives unchanged, so callers keep the list in a local variable instead of passing a
// temporary.
const TextureFile* findFile(const std::vector<TextureFile>& files, const std::string& name) {
  const auto it =
      std::find_if(files.begin(), files.end(), [&](const TextureFile& f) { return f.fileName == name; });
  return it == files.end() ? nullptr : &*it;
}

TEST(TextureSet, ListsEveryTextureTheGameLoadsAtAUsableSize) {
  // Both size bounds are inclusive. They are tested on the width, and the separate width equals
  // height test extends them to the height.
  struct Expect {
    const char* file;
    int minSize;
    int maxSize;
    int channels;
    Tiling tiling;
  };
  const std::vector<TextureFile> files = expectedTextureFiles();
  // Works one way only: each name here must be in the set, but files missing from this table, such
  // as the terrain layers, raise no failure.
  for (const Expect& e : {
           // Each entry spells out its type because a range-for cannot deduce an element type from
           // bare nested braces.
           Expect{"wall_concrete.png", 512, 512, 3, Tiling::Both},
           Expect{"wall_stone.png", 512, 512, 3, Tiling::Both},
           Expect{"floor_tiles.png", 512, 512, 3, Tiling::Both},
           Expect{"floor_concrete.png", 512, 512, 3, Tiling::Both},
           Expect{"ceiling.png", 512, 512, 3, Tiling::Both},
           Expect{"metal_panel.png", 256, 512, 3, Tiling::Both},
           Expect{"wood_crate.png", 256, 512, 3, Tiling::Both},
           Expect{"barrel.png", 256, 512, 3, Tiling::Horizontal},
           Expect{"particle_soft.png", 64, 128, 4, Tiling::None},
           Expect{"spark.png", 64, 128, 4, Tiling::None},
           Expect{"smoke.png", 64, 128, 4, Tiling::None},
           Expect{"blood_decal.png", 64, 128, 4, Tiling::None},
           Expect{"bullet_hole.png", 64, 128, 4, Tiling::None},
           Expect{"paint_mark.png", 64, 128, 4, Tiling::None},
           Expect{"muzzle_flash.png", 64, 128, 4, Tiling::None},
           Expect{"crosshair.png", 64, 128, 4, Tiling::None},
           Expect{"minimap_mask.png", 64, 128, 4, Tiling::None},
           Expect{"icon_hostage.png", 64, 128, 4, Tiling::None},
           Expect{"icon_exit.png", 64, 128, 4, Tiling::None},
           Expect{"icon_player_arrow.png", 64, 128, 4, Tiling::None},
           Expect{"icon_kills.png", 64, 128, 4, Tiling::None},
           Expect{"icon_damage_arrow.png", 64, 128, 4, Tiling::None},
           Expect{"scope_overlay.png", 1024, 2048, 4, Tiling::None},
       }) {
    const TextureFile* f = findFile(files, e.file);
    // Ends the test before the null pointer would be dereferenced below.
    ASSERT_NE(f, nullptr) << e.file;
    EXPECT_EQ(f->width, f->height) << e.file;
    EXPECT_GE(f->width, e.minSize) << e.file;
    EXPECT_LE(f->width, e.maxSize) << e.file;
    EXPECT_EQ(f->channels, e.channels) << e.file;
    EXPECT_EQ(f->tiling, e.tiling) << e.file;
  }
  // insert().second is false when the name is already present, so two recipes that would write the
  // same file are caught here.
  std::set<std::string> names;
  for (const TextureFile& f : files)
    EXPECT_TRUE(names.insert(f.fileName).second) << "listed twice: " << f.fileName;
}

TEST(TextureSet, NormalMapsMatchTheirSurface) {
  const std::vector<TextureFile> files = expectedTextureFiles();
  for (const TextureRecipe& r : textureRecipes()) {
    const TextureFile* n = findFile(files, r.name + "_normal.png");
    // Holds in both directions: a missing normal map fails, and so does one listed for a recipe
    // that does not ask for it.
    EXPECT_EQ(n != nullptr, r.normalMap) << r.name;
    if (n == nullptr) continue;
    EXPECT_EQ(n->width, r.size) << r.name;
    EXPECT_EQ(n->channels, 3) << r.name;
    EXPECT_EQ(n->tiling, r.tiling) << r.name;
  }
}

TEST(TextureSet, SpritesFadeOutBeforeTheirBorder) {
  // A sprite with paint on its border shows a hard square edge on a billboard or decal.
  for (const TextureRecipe& r : textureRecipes()) {
    if (r.channels != 4) continue;
    // A terrain weight map keeps a layer in its alpha channel: data, not a sprite; the scope
    // overlay covers the screen to its edges.
    if (r.name.ends_with("_splatmap") || r.name == "scope_overlay") continue;
    const Image img = paintRecipe(r).colour;
    // Stops here on a wrong width, since the loop below uses r.size as its pixel index limit.
    ASSERT_EQ(img.width(), r.size) << r.name;
    float cornerAlpha = 0.0f;
    float borderAlpha = 0.0f;
    for (int i = 0; i < r.size; ++i) {
      // One pass walks all four edges, with i running along the top, bottom, left and right.
      // Corners are read twice, which does not matter for a maximum.
      borderAlpha = std::max({borderAlpha, img.get(i, 0, 3), img.get(i, r.size - 1, 3), img.get(0, i, 3),
                              img.get(r.size - 1, i, 3)});
    }
    cornerAlpha = std::max({img.get(0, 0, 3), img.get(r.size - 1, 0, 3), img.get(0, r.size - 1, 3),
                            img.get(r.size - 1, r.size - 1, 3)});
    // The limit is one step on the 0-255 scale, so the faint tail of a soft falloff is tolerated.
    EXPECT_LT(cornerAlpha, 1.0f / 255.0f) << r.name;
    // The minimap mask is a disc meant to touch its edges; everything else stays clear.
    if (r.name != "minimap_mask") {
      EXPECT_LT(borderAlpha, 1.0f / 255.0f) << r.name;
    }
  }
}

TEST(TextureSet, HudShapesAreWhiteSoTheHudCanTintThem) {
  for (const char* name :
       {"minimap_mask", "icon_hostage", "icon_exit", "icon_player_arrow", "particle_soft", "paint_mark"}) {
    // Bound by reference, so the iterator found below points into the lasting recipe list and not
    // into a copy.
    const auto& recipes = textureRecipes();
    const auto it =
        std::find_if(recipes.begin(), recipes.end(), [&](const TextureRecipe& r) { return r.name == name; });
    ASSERT_NE(it, recipes.end()) << name;
    const Image img = paintRecipe(*it).colour;
    // Sums alpha instead of counting pixels, so a half-transparent pixel adds 0.5. A 64 pixel
    // image needs a sum above 409.6.
    float coveredAlpha = 0.0f;
    for (int y = 0; y < img.height(); ++y) {
      for (int x = 0; x < img.width(); ++x) {
        // Fully transparent pixels may hold any colour, since it does not show.
        if (img.get(x, y, 3) <= 0.0f) continue;
        coveredAlpha += img.get(x, y, 3);
        const Colour c = img.colour(x, y);
        // The smallest channel decides, so a tint in any one of them fails; 0.999 leaves room for
        // float rounding.
        ASSERT_GE(std::min({c.r, c.g, c.b}), 0.999f) << name << " at " << x << "," << y;
      }
    }
    // And the shape is really there: at least a tenth of the image covered.
    EXPECT_GT(coveredAlpha, 0.1f * img.width() * img.height()) << name;
  }
}

TEST(TextureSet, TheScopeIsBlackOutsideARoundWindowWithASharpCrossInside) {
  const auto& recipes = textureRecipes();
  const auto it = std::find_if(recipes.begin(), recipes.end(),
                               [](const TextureRecipe& r) { return r.name == "scope_overlay"; });
  ASSERT_NE(it, recipes.end());
  const Image img = paintRecipe(*it).colour;
  const int n = img.width();
  // With the scope's size of 1024, c is 512 and the probes below fall at offsets of 256 and 128
  // from it.
  const int c = n / 2;
  EXPECT_GE(img.get(0, 0, 3), 0.999f);                // corner: blacked out
  EXPECT_GE(img.get(c, 2, 3), 0.999f);                // just inside the edge, on the rim
  EXPECT_LE(img.get(c + n / 4, c + n / 4, 3), 0.0f);  // a quadrant of the window: clear
  // The cross's thin arm: opaque on its line, clear two texels off it (no soft blur around it).
  EXPECT_GE(img.get(c + n / 8, c, 3) + img.get(c + n / 8, c - 1, 3), 0.9f);
  // Rows c + 3 and c - 4 mirror each other about the centre line, each three rows beyond the pair
  // sampled above.
  EXPECT_LE(img.get(c + n / 8, c + 3, 3), 0.0f);
  EXPECT_LE(img.get(c + n / 8, c - 4, 3), 0.0f);
  const Colour black = img.colour(0, 0);
  EXPECT_LE(std::max({black.r, black.g, black.b}), 0.001f);
}

}  // namespace
}  // namespace engine::texgen
