/*
 * Checks the triangles an Image emits and the region in which it accepts presses, with no world or
 * canvas. Each test sets fields on a plain Image and hands it a placement made from a rect. Drawn
 * shapes go through populate into a UiDrawList that the area and bounds helpers measure, while
 * press tests ask hitTest directly.
 */
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

UiPlacement placementAt(Rect r) {
  UiPlacement p;
  p.rect = r;
  return p;
}

// Area covered by the list's triangles (opaque or not).
float area(const UiDrawList& list) {
  // Half the absolute cross product is a triangle's area, so winding does not matter. Overlapping
  // triangles count twice, which makes the total reveal doubled geometry too.
  float total = 0.0f;
  const auto& v = list.vertices();
  const auto& idx = list.indices();
  // Adding to i rather than subtracting from the unsigned size keeps an empty list from wrapping
  // round.
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    Vector2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    total += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return total;
}

// The limits start inverted so the first vertex replaces them. An empty list would return that
// inverted rect, so call this only when something was drawn.
Rect bounds(const UiDrawList& list) {
  Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const UiVertex& v : list.vertices()) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
  }
  return Rect::fromMinMax(lo, hi);
}

TEST(Image, FilledBarsCoverTheirShareFromTheirOrigin) {
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Rect expectedBounds;
  };
  const Rect r{0, 0, 200, 100};
  // Origin 0 is left or bottom and 1 is right or top for the straight fills: a quarter of 200 from
  // the right is 50 wide, starting at x = 150. For the radial fill 0 is the bottom and 2 the top,
  // so half a clockwise turn from the bottom covers the left half.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.25f, {0, 0, 50, 100}},
      {FillMethod::Horizontal, 1, true, 0.25f, {150, 0, 50, 100}},
      {FillMethod::Vertical, 0, true, 0.5f, {0, 0, 200, 50}},
      {FillMethod::Vertical, 1, true, 0.5f, {0, 50, 200, 50}},
      // A quarter turn from the top going clockwise is the upper-right quarter.
      {FillMethod::Radial360, 2, true, 0.25f, {100, 50, 100, 50}},
      {FillMethod::Radial360, 2, false, 0.25f, {0, 50, 100, 50}},
      {FillMethod::Radial360, 0, true, 0.5f, {0, 0, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount);
    Image img;
    img.type = ImageType::Filled;
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillClockwise = c.clockwise;
    img.fillAmount = c.amount;
    UiDrawList list;
    img.populate(list, placementAt(r));
    // Area and bounds are checked together because either could match by chance. A quarter of 200
    // by 100 is 5000, which fills its 100 by 50 bounds exactly.
    EXPECT_NEAR(area(list), r.width * r.height * c.amount, 0.5f);
    Rect b = bounds(list);
    EXPECT_NEAR(b.x, c.expectedBounds.x, 0.01f);
    EXPECT_NEAR(b.y, c.expectedBounds.y, 0.01f);
    EXPECT_NEAR(b.width, c.expectedBounds.width, 0.01f);
    EXPECT_NEAR(b.height, c.expectedBounds.height, 0.01f);
  }
}

TEST(Image, EmptyFillOrTransparentColourDrawsNothing) {
  Image img;
  img.type = ImageType::Filled;
  img.fillAmount = 0.0f;
  UiDrawList list;
  img.populate(list, placementAt({0, 0, 10, 10}));
  EXPECT_TRUE(list.empty());
  img.fillAmount = 1.0f;
  img.color.a = 0.0f;
  // The fill is now complete, so only the zero alpha can keep the list empty.
  img.populate(list, placementAt({0, 0, 10, 10}));
  EXPECT_TRUE(list.empty());
}

TEST(Image, RoundCornersDoNotCatchPressesOutsideTheCurve) {
  Image img;
  img.cornerRadius = 50.0f;  // a circle in a 100×100 rect
  UiPlacement p = placementAt({-50, -50, 100, 100});
  EXPECT_TRUE(img.hitTest({0, 0}, p));
  EXPECT_TRUE(img.hitTest({0, 49}, p));
  // (48, 48) is inside the rect but about 68 from the centre, beyond the radius of 50. With the
  // radius at 0 the same point hits.
  EXPECT_FALSE(img.hitTest({48, 48}, p));
  img.cornerRadius = 0.0f;
  EXPECT_TRUE(img.hitTest({48, 48}, p));
}

}  // namespace
}  // namespace engine
