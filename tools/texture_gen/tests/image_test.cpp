#include "tools/texture_gen/image.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::texgen {
namespace {

TEST(NormalMap, FlatGroundPointsStraightOut) {
  const Image n = normalMapFromHeight(Field(8, 8, 3.0f), 2.0f);
  const std::vector<unsigned char> bytes = n.toBytes();
  for (size_t i = 0; i < bytes.size(); i += 3) {
    ASSERT_EQ(bytes[i], 128);
    ASSERT_EQ(bytes[i + 1], 128);
    ASSERT_EQ(bytes[i + 2], 255);
  }
}

TEST(NormalMap, SlopesTiltTheNormalAwayFromTheRise) {
  // One period of a sine across the field, so the slope is known everywhere and wraps.
  const int n = 32;
  Field risesRight(n, n);
  Field risesUp(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      risesRight.at(x, y) = std::sin(2.0f * 3.14159265f * x / n) * 4.0f;
      // Rows count downward, so rising toward the top means rising as y falls.
      risesUp.at(x, y) = std::sin(-2.0f * 3.14159265f * y / n) * 4.0f;
    }
  }
  const Image right = normalMapFromHeight(risesRight, 1.0f);
  const Image up = normalMapFromHeight(risesUp, 1.0f);
  // Column 0 sits on the rising flank of the sine: the normal leans left (red below mid).
  EXPECT_LT(right.get(0, 5, 0), 0.45f);
  EXPECT_NEAR(right.get(0, 5, 1), 0.5f, 1e-4f);
  // Column n/2 is on the falling flank: the normal leans right.
  EXPECT_GT(right.get(n / 2, 5, 0), 0.55f);
  // Rising toward the top of the image tilts the normal down (green below mid, OpenGL style).
  EXPECT_LT(up.get(5, 0, 1), 0.45f);
  EXPECT_NEAR(up.get(5, 0, 0), 0.5f, 1e-4f);
  for (int y = 0; y < n; ++y) {
    const float x = right.get(3, y, 0) * 2 - 1;
    const float yy = right.get(3, y, 1) * 2 - 1;
    const float z = right.get(3, y, 2) * 2 - 1;
    ASSERT_NEAR(x * x + yy * yy + z * z, 1.0f, 1e-4f);
  }
}

TEST(FieldBlur, KeepsTheTotalAndSpreadsAcrossTheWrap) {
  Field spike(16, 16);
  spike.at(0, 0) = 256.0f;
  const Field b = spike.blurred(2);
  double total = 0.0;
  for (float value : b.values()) total += value;
  EXPECT_NEAR(total, 256.0, 1e-2);
  // The spike sits in a corner; a tileable blur spreads it into the opposite corners too.
  EXPECT_GT(b.get(15, 15), 0.0f);
  EXPECT_NEAR(b.get(15, 0), b.get(1, 0), 1e-4f);
  EXPECT_NEAR(b.get(0, 15), b.get(0, 1), 1e-4f);
  EXPECT_NEAR(b.get(8, 8), 0.0f, 1e-4f);
}

TEST(Image, BytesAreRoundedAndClamped) {
  Image img(3, 1, 1);
  img.at(0, 0, 0) = -0.2f;
  img.at(1, 0, 0) = 0.5f;
  img.at(2, 0, 0) = 1.3f;
  const std::vector<unsigned char> bytes = img.toBytes();
  EXPECT_EQ(bytes, (std::vector<unsigned char>{0, 128, 255}));
}

TEST(ColourRamp, BlendsBetweenStopsAndHoldsItsEnds) {
  const ColourRamp ramp({{0.2f, {0.0f, 0.0f, 0.0f}}, {0.6f, {1.0f, 0.5f, 0.0f}}, {1.0f, {1.0f, 1.0f, 1.0f}}});
  EXPECT_FLOAT_EQ(ramp.sample(-1.0f).r, 0.0f);
  EXPECT_FLOAT_EQ(ramp.sample(0.4f).r, 0.5f);
  EXPECT_FLOAT_EQ(ramp.sample(0.4f).g, 0.25f);
  EXPECT_FLOAT_EQ(ramp.sample(0.8f).g, 0.75f);
  EXPECT_FLOAT_EQ(ramp.sample(2.0f).b, 1.0f);
}

}  // namespace
}  // namespace engine::texgen
