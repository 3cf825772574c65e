// Trails, lines, sprites and decals: what they record, what they build for a camera, and when
// they go away.
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/decal.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "render_test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Each step moves 1.0 along z, ten times `minVertexDistance`, so no move is too short to be
// recorded.
TEST(TrailRenderer, RecordsTheWayAndForgetsOldPoints) {
  RenderTestWorld w;
  GameObject* go = w.create("Tracer");
  auto* trail = go->addComponent<TrailRenderer>();
  trail->time = 0.25f;
  trail->minVertexDistance = 0.1f;
  for (int i = 0; i < 10; ++i) {
    go->transform().setPosition({0, 0, i * 1.0f});
    w.step();
  }
  // 0.25 s at 60 frames per second keeps the last 15 frames' points: all 10 here.
  EXPECT_EQ(trail->positionCount(), 10);
  // Thirty frames are 0.5 s, twice `time`, so the points laid while moving have all aged out.
  for (int i = 0; i < 30; ++i) w.step();  // standing still
  EXPECT_EQ(trail->positionCount(), 1) << "only the head remains after standing for longer than `time`";
  RenderView view{{5, 0, 5}};
  std::vector<Vertex> v;
  std::vector<uint32_t> idx;
  trail->appendGeometry(view, v, idx);
  EXPECT_TRUE(idx.empty()) << "a single point draws nothing";
}

TEST(TrailRenderer, AutodestructRemovesTheObjectOnceTheTrailHasFaded) {
  RenderTestWorld w;
  GameObject* go = w.create("Tracer");
  auto* trail = go->addComponent<TrailRenderer>();
  trail->time = 0.1f;
  trail->autodestruct = true;
  // The `Ref` turns false once the object is destroyed; the raw `go` pointer must not be used to
  // find that out.
  Ref<GameObject> ref(go);
  for (int i = 0; i < 5; ++i) {
    go->transform().setPosition({0, 0, i * 1.0f});
    w.step();
  }
  trail->emitting = false;
  // Twelve frames are 0.2 s, twice the trail's 0.1 s, which leaves room for the fade and the
  // removal after it.
  w.step(12);
  EXPECT_FALSE(ref);
}

TEST(TrailRenderer, ATracerStreaksFromItsSpawnPointAndGoesOnceItRestsAndFades) {
  RenderTestWorld w;
  GameObject* go = w.create("Tracer");
  go->transform().setPosition({0, 0, 0});
  // The component has to be added while the object is still at the origin: the jump to z = 8 comes
  // before the first step, so the spawn point is known only from this moment. The two points
  // expected are that one and the head.
  auto* trail = go->addComponent<TrailRenderer>();  // still emitting, as a bullet tracer is
  trail->time = 0.1f;
  trail->autodestruct = true;
  Ref<GameObject> ref(go);
  go->transform().setPosition({0, 0, 8});  // flown to its target before its first frame
  w.step();
  EXPECT_EQ(trail->positionCount(), 2) << "the streak starts where the tracer was spawned";
  w.step(12);
  EXPECT_FALSE(ref) << "a tracer at rest is removed once its trail has faded";
}

TEST(LineRenderer, LocalPointsFollowTheObjectAndBadIndicesWarn) {
  RenderTestWorld w;
  GameObject* go = w.create("Route");
  go->transform().setPosition({10, 0, 0});
  auto* line = go->addComponent<LineRenderer>();
  line->useWorldSpace = false;
  line->setPositionCount(2);
  // Point 1 becomes (10, 0, 5) in the world through the object's position. The box reaches
  // `startWidth` beyond it in z.
  line->setPosition(1, {0, 0, 5});
  Aabb b;
  ASSERT_TRUE(line->worldBounds(b));
  EXPECT_NEAR(b.center().x, 10.0f, 1e-4f);
  EXPECT_NEAR(b.max.z, 5.0f + line->startWidth, 1e-4f);
  LogCapture log;
  // With two points the valid indices are 0 and 1. The refused write leaves the count alone, so
  // the geometry is still one segment: 4 vertices and two triangles.
  line->setPosition(2, {1, 1, 1});
  EXPECT_EQ(log.countLevel(LogLevel::Warning), 1);
  std::vector<Vertex> v;
  std::vector<uint32_t> idx;
  line->appendGeometry(RenderView{{0, 10, 2}}, v, idx);
  EXPECT_EQ(v.size(), 4u);
  EXPECT_EQ(idx.size(), 6u);
}

TEST(SpriteRenderer, UprightSpritesStayVerticalWhileTurningToTheCamera) {
  RenderTestWorld w;
  auto* s = w.create("Marker")->addComponent<SpriteRenderer>();
  s->billboard = BillboardMode::Upright;
  // This view looks down at 45 degrees. A sprite that copied its tilt would have a side edge
  // leaning in z and rising by only about 0.7.
  RenderView view{{3, 5, 3}, {0, -0.7f, -0.7f}, {1, 0, 0}, {0, 0.7f, -0.7f}};
  std::vector<Vertex> v;
  std::vector<uint32_t> idx;
  s->appendGeometry(view, v, idx);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_NEAR(v[1].position.y - v[0].position.y, 1.0f, 1e-4f);  // straight up, full height
  EXPECT_NEAR(v[1].position.x, v[0].position.x, 1e-4f);
}

TEST(Decal, LiesJustOffItsSurfaceAndFadesBeforeItGoes) {
  RenderTestWorld w;
  GameObject* go = w.create("Blood");
  go->transform().setPosition({0, 0, 0});
  // The object's forward points into the floor, and the normal expected below is +y, so the decal
  // faces against its forward.
  go->transform().setRotation(Quaternion::lookRotation(Vector3::down(), Vector3::forward()));
  auto* d = go->addComponent<Decal>();
  d->size = {2, 2};
  d->lifetime = 1.0f;
  d->fadeTime = 0.5f;
  std::vector<Vertex> v;
  std::vector<uint32_t> idx;
  d->appendGeometry(RenderView{{0, 2, 0}}, v, idx);
  ASSERT_EQ(v.size(), 4u);
  for (const Vertex& x : v) {
    EXPECT_GT(x.position.y, 0.0f);  // lifted off the floor, towards the viewer
    EXPECT_LT(x.position.y, 0.05f);
    EXPECT_NEAR(x.normal.y, 1.0f, 1e-4f);
  }
  Ref<GameObject> ref(go);
  w.step(45);  // 0.75 s
  // The fade fills the last 0.5 s of the 1 s lifetime: (1.0 - 0.75) / 0.5 = 0.5.
  EXPECT_NEAR(d->opacity(), 0.5f, 0.05f);
  w.step(20);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace engine
