// Material JSON: every key a designer writes is read, bad values are named with the file and
// the JSON path and leave the default, and a file that is not JSON still gives a usable material.
#include "engine/render/material.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Parses short JSON texts with Material::fromJson and compares the fields of the material that
// comes back with values worked out by hand. The second argument is the file path that error
// messages are expected to quote. A LogCapture has to exist before the parse it watches, so it is
// declared first, and its counts show whether a problem was reported and how often. The last test
// needs no JSON: it changes a clone and looks at the original.
TEST(MaterialJson, ReadsEveryKey) {
  LogCapture log;
  auto m = Material::fromJson(R"({"mode": "Additive", "color": [1, 0.5, 0.25, 0.8], "emission": "#ff8000",
      "tiling": [2, 3], "offset": [0.5, 0], "doubleSided": true, "smoothness": 0.7, "alphaCutoff": 0.3,
      "fog": false})",
                              "materials/test.json");
  EXPECT_EQ(m->mode, MaterialMode::Additive);
  EXPECT_FLOAT_EQ(m->color.g, 0.5f);
  EXPECT_FLOAT_EQ(m->color.a, 0.8f);
  EXPECT_FLOAT_EQ(m->emission.r, 1.0f);
  // The byte 0x80 is 128, so green is 128/255, about 0.502. The tolerance is tight enough to tell
  // that from a plain 0.5.
  EXPECT_NEAR(m->emission.g, 128.0f / 255.0f, 1e-3f);
  EXPECT_EQ(m->tiling, (Vector2{2, 3}));
  EXPECT_EQ(m->offset, (Vector2{0.5f, 0}));
  EXPECT_TRUE(m->doubleSided);
  EXPECT_FLOAT_EQ(m->smoothness, 0.7f);
  EXPECT_FLOAT_EQ(m->alphaCutoff, 0.3f);
  EXPECT_FALSE(m->fog);
  // The JSON has no key for this, so the value must follow from the Additive mode.
  EXPECT_FALSE(m->depthWrite) << "blended materials never write depth";
  EXPECT_EQ(log.countLevel(LogLevel::Error), 0);
}

TEST(MaterialJson, BadValuesAreReportedWithTheirPathAndKeepTheDefault) {
  struct Case {
    const char* json;
    const char* path;
  };
  const Case cases[] = {
      {R"({"mode": "shiny"})", "materials/bad.json: /mode:"},
      {R"({"color": [1, 2]})", "materials/bad.json: /color:"},
      {R"({"tiling": "big"})", "materials/bad.json: /tiling:"},
      {R"({"fog": 1})", "materials/bad.json: /fog:"},
      {R"({"smoothness": "high"})", "materials/bad.json: /smoothness:"},
  };
  Material defaults;
  for (const Case& c : cases) {
    // A new capture for each case starts the count at zero, so the 1 below belongs to this JSON
    // alone.
    LogCapture log;
    auto m = Material::fromJson(c.json, "materials/bad.json");
    EXPECT_EQ(log.countContaining(c.path), 1) << c.json;
    EXPECT_EQ(m->mode, defaults.mode) << c.json;
    EXPECT_EQ(m->color, defaults.color) << c.json;
    EXPECT_EQ(m->tiling, defaults.tiling) << c.json;
  }
}

TEST(MaterialJson, ATextThatIsNotJsonGivesTheCheckerMaterial) {
  LogCapture log;
  auto m = Material::fromJson("{ not json", "materials/broken.json");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->texture, Texture::checker());
  EXPECT_EQ(log.countContaining("materials/broken.json"), 1);
}

TEST(MaterialJson, AMissingTextureFallsBackToTheCheckerWithOneWarning) {
  LogCapture log;
  auto a = Material::fromJson(R"({"texture": "textures/not_made_yet.png"})", "materials/a.json");
  auto b = Material::fromJson(R"({"texture": "textures/not_made_yet.png"})", "materials/b.json");
  EXPECT_EQ(a->texture, Texture::checker());
  EXPECT_EQ(b->texture, Texture::checker());
  // One capture spans both loads: the second material asking for the same missing path must add no
  // message.
  EXPECT_EQ(log.countContaining("not_made_yet.png"), 1);
}

TEST(Material, CloneIsIndependentOfTheSharedAsset) {
  auto shared = Material::makeLit({0.2f, 0.3f, 0.4f, 1});
  auto copy = shared->clone();
  copy->color = Color::red();
  EXPECT_EQ(shared->color, (Color{0.2f, 0.3f, 0.4f, 1}));
}

}  // namespace
}  // namespace engine
