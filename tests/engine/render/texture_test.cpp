// Texture assets: PNGs load bottom row first (as OpenGL samples them), unreadable files give
// nothing and a warning, and render-texture files with bad sizes fall back to 256x256.
#include "engine/render/texture.h"
#include "engine/core/log.h"
#include "engine/io/asset_database.h"
#include "render_test_world.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// Writes small files to the temp directory, loads them through Texture::loadFile or the asset
// database, and checks size, pixels and logged messages. The files are removed right after loading
// and before the ASSERTs on the result, since a failed ASSERT leaves the test at once and would
// leave the file behind. One test builds a Texture straight from bytes and needs no file.
std::filesystem::path tempFile(const char* name) { return std::filesystem::temp_directory_path() / name; }

TEST(Texture, LoadsAPngWithTheTopRowLast) {
  // 2x2, top-left red, everything else blue.
  const uint8_t px[16] = {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  auto file = tempFile("hollowrun_texture_test.png");
  // The last argument is the row stride: 2 pixels of 4 bytes make 8.
  ASSERT_TRUE(stbi_write_png(file.string().c_str(), 2, 2, 4, px, 8));
  auto tex = Texture::loadFile(file);
  std::filesystem::remove(file);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 2);
  EXPECT_EQ(tex->height(), 2);
  const auto& p = tex->pixels();
  // Row 1, column 0 starts at byte (1 * 2 + 0) * 4 = 8. Without the row flip the red pixel would
  // be at byte 0, which the next line rules out.
  EXPECT_EQ(p[(1 * 2 + 0) * 4 + 0], 255) << "the image's top-left is row 1 (the top) here";
  EXPECT_EQ(p[0 * 4 + 0], 0);
}

TEST(Texture, UnreadableFilesGiveNothingAndAWarning) {
  auto file = tempFile("hollowrun_not_an_image.png");
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // load.
  std::ofstream(file) << "hello";
  LogCapture log;
  EXPECT_EQ(Texture::loadFile(file), nullptr);
  std::filesystem::remove(file);
  EXPECT_EQ(log.countLevel(LogLevel::Warning), 1);
}

TEST(Texture, PixelDataOfTheWrongSizeBecomesOneWhitePixel) {
  LogCapture log;
  // 4x4 pixels of 4 bytes need 64 bytes, and only 10 are given.
  Texture t(4, 4, std::vector<uint8_t>(10, 0));
  EXPECT_EQ(t.width(), 1);
  EXPECT_EQ(t.pixels(), (std::vector<uint8_t>{255, 255, 255, 255}));
  EXPECT_EQ(log.countLevel(LogLevel::Warning), 1);
}

TEST(RenderTextureAsset, ReadsItsSizeAndFallsBackOnBadValues) {
  RenderTestWorld w;
  struct Case {
    const char* name;
    const char* json;
    int width, height, errors;
  };
  // One bad value discards the whole size: the second case has a valid height of 32 and still
  // expects 256x256, with a single error.
  const Case cases[] = {
      {"hollowrun_rt_ok.json", R"({"width": 64, "height": 32})", 64, 32, 0},
      {"hollowrun_rt_text.json", R"({"width": "big", "height": 32})", 256, 256, 1},
      {"hollowrun_rt_broken.json", "{ nope", 256, 256, 1},
  };
  for (const Case& c : cases) {
    auto file = tempFile(c.name);
    std::ofstream(file) << c.json;
    LogCapture log;
    auto rt = AssetDatabase::instance().load<RenderTexture>(file.string());
    std::filesystem::remove(file);
    ASSERT_NE(rt, nullptr) << c.name;
    EXPECT_EQ(rt->width(), c.width) << c.name;
    EXPECT_EQ(rt->height(), c.height) << c.name;
    EXPECT_EQ(log.countLevel(LogLevel::Error), c.errors) << c.name;
  }
}

}  // namespace
}  // namespace engine
