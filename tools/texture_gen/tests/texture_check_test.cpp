/*
 * Exercises the texture checks on images painted at run time, so no sample files are needed.
 * Fixture tests paint a small PNG into a temporary folder of their own, hand its path to
 * checkTextureFile with an expectation, and look at the verdict and its wording. The seam measure
 * is tested apart, straight on pixel arrays in memory. The last test points checkTextureSet at an
 * empty folder and compares the results with the expected list.
 */
#include "tools/texture_gen/texture_check.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace engine::texgen {
namespace {

namespace fs = std::filesystem;

class TextureCheckFolder : public ::testing::Test {
 protected:
  // The folder name carries the running test's name, so different tests can run side by side
  // without deleting each other's files. Removing it first clears whatever an aborted run left
  // behind.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("hollowrun_texture_check_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes a PNG whose pixel (x, y, channel) is given by fill.
  fs::path writeImage(const std::string& name, int w, int h, int channels,
                      const std::function<unsigned char(int, int, int)>& fill) {
    // The cast comes first so the whole product is computed in size_t rather than int.
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        for (int c = 0; c < channels; ++c)
          px[(static_cast<size_t>(y) * w + x) * channels + c] = fill(x, y, c);
      }
    }
    const fs::path path = dir_ / name;
    // The last argument is the row stride in bytes; rows are packed without padding, just as px is
    // indexed above.
    stbi_write_png(path.string().c_str(), w, h, channels, px.data(), w * channels);
    return path;
  }

  fs::path dir_;
};

// A pattern that repeats exactly across the edges of a 64 px image.
unsigned char seamless(int x, int y, int c) {
  // One full turn spans 64 pixels, so the whole multiples 2 and 3 used below complete whole cycles
  // and pixel 64 would equal pixel 0.
  const float k = 2.0f * 3.14159265f / 64.0f;
  // For channels 0 to 3 the value stays between 128 - 60 = 68 and 128 + 60 + 30 = 218, so the cast
  // to a byte does not wrap.
  return static_cast<unsigned char>(128 + 60 * std::sin(k * x * 2) * std::cos(k * y * 3) + c * 10);
}

TEST_F(TextureCheckFolder, ReportsEachKindOfBadFile) {
  struct Case {
    std::string what;
    // Deferred, so a file is written only when the loop reaches its case.
    std::function<fs::path()> make;
    // A fragment looked for inside the detail text, not the whole message.
    std::string expected;
  };
  // Shared by all cases; "t.png" only labels the result, while the file actually read is the path
  // that make returns. Each case breaks one expectation, because the check reports just the first
  // problem it meets.
  const TextureFile expected{"t.png", 64, 64, 3, Tiling::Both};
  const std::vector<Case> cases = {
      {"missing", [&] { return dir_ / "absent.png"; }, "missing"},
      {"not a PNG",
       [&] {
         // The temporary stream is destroyed at the end of this statement, which flushes and
         // closes the file before its path is handed on.
         std::ofstream(dir_ / "junk.png") << "this is not an image";
         return dir_ / "junk.png";
       },
       "does not load"},
      {"wrong size", [&] { return writeImage("small.png", 32, 64, 3, seamless); },
       "is 32x64, expected 64x64"},
      {"wrong channels", [&] { return writeImage("rgba.png", 64, 64, 4, seamless); },
       "has 4 channels (RGBA), expected 3"},
      {"uniform", [&] { return writeImage("flat.png", 64, 64, 3, [](int, int, int) { return 90; }); },
       "is uniform"},
      {"seam",
       [&] {
         // Neighbours differ by 4 but the wrap step is 63 * 4 = 252, a ratio of 63 against a limit
         // of 3.
         return writeImage("ramp.png", 64, 64, 3,
                           [](int x, int y, int) { return static_cast<unsigned char>(x * 4); });
       },
       "where its left and right edges meet"},
      {"seam top to bottom",
       [&] {
         // Every row is constant, so the left-right ratio is 0 and the check goes on to the
         // top-bottom test.
         return writeImage("vramp.png", 64, 64, 3,
                           [](int x, int y, int) { return static_cast<unsigned char>(y * 4); });
       },
       "where its top and bottom edges meet"},
  };
  for (const Case& c : cases) {
    const TextureCheck r = checkTextureFile(c.make(), expected);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_NE(r.detail.find(c.expected), std::string::npos) << c.what << ": " << r.detail;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(r.line().rfind("FAIL", 0), 0u) << c.what;
  }
}

TEST_F(TextureCheckFolder, AcceptsASoundFileAndNamesIt) {
  const TextureCheck r =
      checkTextureFile(writeImage("good.png", 64, 64, 3, seamless), {"good.png", 64, 64, 3, Tiling::Both});
  EXPECT_TRUE(r.ok) << r.detail;
  // Pins the column layout: the status is padded to 5 characters and the name to 24, each followed
  // by a space.
  EXPECT_EQ(r.line(), "ok    good.png                 64x64 RGB tileable");
}

TEST_F(TextureCheckFolder, EdgesAreHeldToSeamsOnlyWhereTheTextureWraps) {
  // A sprite's edges need not meet; white shapes (flat colour, the picture in alpha) are not
  // "uniform" either.
  const fs::path glow = writeImage("glow.png", 64, 64, 4, [](int x, int y, int c) {
    // The colour channels have zero deviation, so the alpha ramp alone keeps this image from
    // counting as uniform.
    return static_cast<unsigned char>(c == 3 ? x * 4 : 255);
  });
  const TextureCheck sprite = checkTextureFile(glow, {"glow.png", 64, 64, 4, Tiling::None});
  EXPECT_TRUE(sprite.ok) << sprite.detail;
  // A barrel wraps around, but its top and bottom rims never meet.
  const fs::path barrel = writeImage("barrel.png", 64, 64, 3, [](int x, int y, int c) {
    // Halving the pattern leaves room for the vertical ramp: at most 104 + 126 = 230, which still
    // fits a byte.
    return static_cast<unsigned char>(seamless(x, 0, c) / 2 + y * 2);
  });
  const TextureCheck wraps = checkTextureFile(barrel, {"barrel.png", 64, 64, 3, Tiling::Horizontal});
  EXPECT_TRUE(wraps.ok) << wraps.detail;
  EXPECT_EQ(wraps.detail, "64x64 RGB wraps");
  // The same file fails once the rims must meet: rows differ by 2 inside but by 126 across the
  // wrap.
  EXPECT_FALSE(checkTextureFile(barrel, {"barrel.png", 64, 64, 3, Tiling::Both}).ok);
}

TEST(SeamRatios, AreNearOneForSeamlessDetailAndLargeForAnEdgeJump) {
  std::vector<unsigned char> tile(64 * 64);
  std::vector<unsigned char> ramp(64 * 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      tile[y * 64 + x] = seamless(x, y, 0);
      ramp[y * 64 + x] = static_cast<unsigned char>(x * 4);
    }
  }
  // The sine crosses zero, its steepest point, right at the wrap: a little above 1, far below
  // the check's limit.
  const SeamRatios seamless = seamRatios(tile.data(), 64, 64, 1);
  EXPECT_LT(seamless.leftRight, 2.0f);
  EXPECT_LT(seamless.topBottom, 2.0f);
  const SeamRatios ramped = seamRatios(ramp.data(), 64, 64, 1);
  // The ramp gives 252 / 4 = 63 from left to right and 0 from top to bottom.
  EXPECT_GT(ramped.leftRight, 20.0f);
  EXPECT_LT(ramped.topBottom, 1.5f);
}

TEST_F(TextureCheckFolder, ASetCheckReportsEveryExpectedFile) {
  // An empty folder: one "missing" line per file, none skipped.
  const std::vector<TextureCheck> results = checkTextureSet(dir_);
  const std::vector<TextureFile> files = expectedTextureFiles();
  // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
  ASSERT_EQ(results.size(), files.size());
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].fileName, files[i].fileName);
    EXPECT_FALSE(results[i].ok);
    EXPECT_EQ(results[i].detail, "missing");
  }
}

}  // namespace
}  // namespace engine::texgen
