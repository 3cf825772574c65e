// Static batching: static mesh renderers merge by material and map cell into world-space
// batches, and any change to the static set rebuilds them.
#include "engine/render/static_batcher.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_registry.h"
#include "render_test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Fills a headless world with scaled cubes and checks how StaticBatcher merges them. The renderers
// reach the batcher through the RenderRegistry singleton, whose static version tells update()
// whether to rebuild; its return value says whether it did. Because the registry is shared, the
// exact batch counts rely on renderers of earlier worlds having left it. box() takes a shared
// material pointer, and boxes meant to merge must be given the same one.
MeshRenderer* box(RenderTestWorld& w, const Vector3& pos, std::shared_ptr<Material> mat,
                  bool isStatic = true) {
  GameObject* go = w.create("Box");
  go->transform().setPosition(pos);
  go->transform().setLocalScale({2, 1, 1});
  go->addComponent<MeshFilter>()->mesh = Primitives::cube();
  auto* mr = go->addComponent<MeshRenderer>();
  mr->isStatic = isStatic;
  mr->material = std::move(mat);
  return mr;
}

TEST(StaticBatcher, MergesByMaterialAndCellAndLeavesMovingObjectsAlone) {
  RenderTestWorld w;
  auto stone = Material::makeLit(Color::white());
  auto metal = Material::makeLit(Color::blue());
  for (int i = 0; i < 5; ++i) box(w, {1.0f + i * 2, 0, 1}, stone);
  box(w, {3, 0, 3}, metal);
  box(w, {40, 0, 1}, stone);        // another cell
  box(w, {5, 0, 5}, stone, false);  // moves: drawn on its own
  StaticBatcher b;
  auto& reg = RenderRegistry::instance();
  ASSERT_TRUE(b.update(reg.renderers(), reg.staticVersion()));
  // One batch for the five stone boxes near the origin, one for the metal box and one for the
  // stone box at x = 40.
  ASSERT_EQ(b.batches().size(), 3u);
  int merged = 0;
  for (const StaticBatch& batch : b.batches()) {
    merged += batch.sources;
    // A cube has 6 faces of 2 triangles, so each source adds 12.
    EXPECT_EQ(batch.mesh->triangleCount(), static_cast<size_t>(batch.sources) * 12);
    // Two batches use stone; the source count picks the row of five, whose centres at x = 1, 3, 5,
    // 7 and 9 make the boxes touch.
    if (batch.material.get() == stone.get() && batch.sources == 5) {
      // World space: five 2 m wide boxes from x = 0 to x = 10.
      EXPECT_NEAR(batch.bounds.min.x, 0.0f, 1e-4f);
      EXPECT_NEAR(batch.bounds.max.x, 10.0f, 1e-4f);
      EXPECT_NEAR(batch.mesh->bounds().max.x, 10.0f, 1e-4f);
    }
  }
  // 5 + 1 + 1 static boxes; an eighth would mean the moving one was merged too.
  EXPECT_EQ(merged, 7);
  EXPECT_FALSE(b.update(reg.renderers(), reg.staticVersion())) << "nothing changed";
}

TEST(StaticBatcher, RebuildsWhenAStaticRendererIsDisabled) {
  RenderTestWorld w;
  auto mat = Material::makeLit(Color::white());
  MeshRenderer* first = box(w, {1, 0, 1}, mat);
  box(w, {4, 0, 1}, mat);
  StaticBatcher b;
  auto& reg = RenderRegistry::instance();
  b.update(reg.renderers(), reg.staticVersion());
  ASSERT_EQ(b.batches().size(), 1u);
  EXPECT_EQ(b.batches()[0].sources, 2);
  first->setEnabled(false);
  // The version is read again after the disable. Passing the earlier value would look like no
  // change and keep the old batch.
  EXPECT_TRUE(b.update(reg.renderers(), reg.staticVersion()));
  ASSERT_EQ(b.batches().size(), 1u);
  EXPECT_EQ(b.batches()[0].sources, 1);
}

TEST(StaticBatcher, MirroredObjectsStillFaceOutwards) {
  RenderTestWorld w;
  MeshRenderer* r = box(w, {1, 0, 1}, Material::defaultLit());
  // A negative scale on one axis reverses the winding once positions are baked into world space,
  // so the batcher must turn the triangles back or culling would hide the outside. It is set
  // before the first update, so the first build already sees it.
  r->transform().setLocalScale({-1, 1, 1});
  StaticBatcher b;
  auto& reg = RenderRegistry::instance();
  b.update(reg.renderers(), reg.staticVersion());
  ASSERT_EQ(b.batches().size(), 1u);
  const Mesh& m = *b.batches()[0].mesh;
  for (size_t i = 0; i + 2 < m.indices().size(); i += 3) {
    const Vector3& a = m.vertices()[m.indices()[i]].position;
    const Vector3& bb = m.vertices()[m.indices()[i + 1]].position;
    const Vector3& c = m.vertices()[m.indices()[i + 2]].position;
    Vector3 n = Vector3::cross(bb - a, c - a);
    // The box is centred on (1, 0, 1), so the centroid minus that point leads outwards. A positive
    // dot product means the winding normal does too.
    EXPECT_GT(Vector3::dot(n, (a + bb + c) / 3.0f - Vector3{1, 0, 1}), 0.0f);
  }
}

}  // namespace
}  // namespace engine
