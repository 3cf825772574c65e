// Camera projections in the engine's left-handed world, and frustum culling: what is right of
// and above the camera lands right and up on the screen, a screen point's ray goes back through
// the world point, and boxes outside the view volume are culled.
#include "engine/render/camera.h"
#include "engine/core/transform.h"
#include "engine/render/frustum.h"
#include "render_test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

Camera* makeCamera(RenderTestWorld& w, const Vector3& pos, const Vector3& euler) {
  GameObject* go = w.create("Camera");
  go->transform().setPosition(pos);
  go->transform().setEulerAngles(euler);
  return go->addComponent<Camera>();
}

TEST(Camera, WorldPointsLandWhereThePlayerSeesThem) {
  RenderTestWorld w;
  Camera::setScreenSize(1280, 720);
  Camera* cam = makeCamera(w, {0, 0, 0}, {0, 0, 0});
  struct Case {
    Vector3 world;
    int side;  // -1 left/below, 0 centre, 1 right/above
    int height;
  };
  const Case cases[] = {
      {{0, 0, 10}, 0, 0}, {{3, 0, 10}, 1, 0}, {{-3, 0, 10}, -1, 0}, {{0, 3, 10}, 0, 1}, {{0, -3, 10}, 0, -1}};
  for (const Case& c : cases) {
    Vector3 s = cam->worldToScreenPoint(c.world);
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);
    auto sign = [](float v, float mid) { return v > mid + 1 ? 1 : (v < mid - 1 ? -1 : 0); };
    EXPECT_EQ(sign(s.x, 640), c.side) << c.world.x << "," << c.world.y;
    EXPECT_EQ(sign(s.y, 360), c.height) << c.world.x << "," << c.world.y;
  }
  EXPECT_LT(cam->worldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind the camera";
}

TEST(Camera, TurningRightBringsWhatWasRightToTheCentre) {
  RenderTestWorld w;
  Camera::setScreenSize(1280, 720);
  Camera* cam = makeCamera(w, {0, 0, 0}, {0, 90, 0});  // yaw 90: looking along +X
  Vector3 s = cam->worldToScreenPoint({10, 0, 0});
  EXPECT_NEAR(s.x, 640.0f, 0.5f);
  EXPECT_NEAR(s.y, 360.0f, 0.5f);
  // What is now on the right is what was behind-right: +X forward, so -Z is right.
  EXPECT_GT(cam->worldToScreenPoint({10, 0, -3}).x, 640.0f);
}

TEST(Camera, ScreenRaysGoBackThroughTheWorldPoint) {
  RenderTestWorld w;
  Camera::setScreenSize(1280, 720);
  for (bool ortho : {false, true}) {
    Camera* cam = makeCamera(w, {1, 2, -3}, {15, 30, 0});
    cam->orthographic = ortho;
    Vector3 target{4, 1, 9};
    Vector3 s = cam->worldToScreenPoint(target);
    ViewRay ray = cam->screenPointToRay({s.x, s.y});
    Vector3 toTarget = target - ray.origin;
    Vector3 offAxis = toTarget - ray.direction * Vector3::dot(toTarget, ray.direction);
    EXPECT_LT(offAxis.magnitude(), 1e-3f) << (ortho ? "orthographic" : "perspective");
    Vector3 back = cam->viewportToWorldPoint(cam->worldToViewportPoint(target));
    EXPECT_LT(Vector3::distance(back, target), 1e-3f) << (ortho ? "orthographic" : "perspective");
  }
}

TEST(Camera, ViewMatrixFlipsZForOpenGL) {
  RenderTestWorld w;
  Camera* cam = makeCamera(w, {0, 0, 5}, {0, 0, 0});
  Matrix4 v = cam->viewMatrix();
  // A point 10 m in front (world z = 15) is at GL view z = -10, as GL cameras look down -Z.
  float z = v[2] * 0 + v[6] * 0 + v[10] * 15 + v[14];
  EXPECT_NEAR(z, -10.0f, 1e-4f);
}

TEST(Camera, MainIsTheTaggedCameraElseTheLowestDepthScreenCamera) {
  RenderTestWorld w;
  Camera* a = makeCamera(w, {}, {});
  a->depth = 5;
  Camera* b = makeCamera(w, {}, {});
  b->depth = 1;
  EXPECT_EQ(Camera::main(), b);
  a->gameObject().setTag("MainCamera");
  EXPECT_EQ(Camera::main(), a);
  a->gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), b);
}

TEST(Frustum, KeepsWhatIsInViewAndDropsWhatIsNot) {
  RenderTestWorld w;
  Camera::setScreenSize(1280, 720);
  Camera* cam = makeCamera(w, {0, 1.7f, 0}, {0, 0, 0});
  cam->farClipPlane = 50;
  Frustum f(cam->viewProjectionMatrix());
  struct Case {
    Vector3 centre;
    bool visible;
  };
  const Case cases[] = {{{0, 1, 10}, true},  {{0, 1, -10}, false}, {{40, 1, 5}, false}, {{0, 1, 49}, true},
                        {{0, 1, 80}, false}, {{0, 40, 5}, false},  {{6, 1, 10}, true}};
  for (const Case& c : cases)
    EXPECT_EQ(f.intersects(Aabb::fromCenterSize(c.centre, {1, 1, 1})), c.visible)
        << c.centre.x << "," << c.centre.y << "," << c.centre.z;
  EXPECT_FALSE(f.intersects(Aabb{})) << "an empty box";
}

}  // namespace
}  // namespace engine
