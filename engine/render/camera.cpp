/*
 * Turns a camera's transform and lens fields into OpenGL matrices and converts points between
 * world, viewport and screen. The screen size is shared through the current EngineContext and used
 * by cameras without a target texture. World-to-screen conversions go through
 * viewProjectionMatrix(), while the way back builds rays straight from the transform's axes and
 * the field of view, so a change to one direction must be matched in the other.
 */
#include "engine/render/camera.h"

#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_registry.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
// The size of the current run's screen in pixels (the renderer sets it each frame).
struct ScreenSize {
  int width = 1280;
  int height = 720;
};
ScreenSize& screenSize() { return EngineContext::current().get<ScreenSize>(); }

Matrix4 toArray(const glm::mat4& m) {
  Matrix4 out;
  // Both sides hold 16 floats in column-major order, so a plain copy is enough.
  std::memcpy(out.data(), glm::value_ptr(m), sizeof(float) * 16);
  return out;
}
glm::mat4 toGlm(const Matrix4& m) { return glm::make_mat4(m.data()); }
}  // namespace

Matrix4 multiply(const Matrix4& a, const Matrix4& b) { return toArray(toGlm(a) * toGlm(b)); }

// A tagged camera wins at once, even one that draws into a texture; the fallback skips such
// cameras. Equal depths keep the one that comes first in the registry, and with no candidate the
// result is null.
Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : RenderRegistry::instance().cameras()) {
    if (c->compareTag("MainCamera")) return c;
    if (!c->targetTexture && (!best || c->depth < best->depth)) best = c;
  }
  return best;
}

void Camera::setScreenSize(int width, int height) {
  screenSize().width = std::max(1, width);
  screenSize().height = std::max(1, height);
}
int Camera::screenWidth() { return screenSize().width; }
int Camera::screenHeight() { return screenSize().height; }

int Camera::pixelWidth() const {
  int w = targetTexture ? targetTexture->width() : screenSize().width;
  // With a 1280-pixel screen and rect.width 0.25 this gives 320. The lower bound of 1 keeps
  // aspect() finite when the rectangle has no area.
  return std::max(1, static_cast<int>(std::lround(w * std::clamp(rect.width, 0.0f, 1.0f))));
}
int Camera::pixelHeight() const {
  int h = targetTexture ? targetTexture->height() : screenSize().height;
  return std::max(1, static_cast<int>(std::lround(h * std::clamp(rect.height, 0.0f, 1.0f))));
}
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4 Camera::viewMatrix() const {
  Transform& t = transform();
  Vector3 p = t.position();
  Vector3 r = t.right(), u = t.up(), f = t.forward();
  // Rows are the camera axes (world -> camera space, still left-handed, looking down +Z);
  // the third row is negated so the camera looks down -Z as OpenGL expects.
  glm::mat4 m(1.0f);
  // glm indexes column first, so m[0][0], m[1][0] and m[2][0] together form the first row.
  m[0][0] = r.x;
  m[1][0] = r.y;
  m[2][0] = r.z;
  m[0][1] = u.x;
  m[1][1] = u.y;
  m[2][1] = u.z;
  m[0][2] = -f.x;
  m[1][2] = -f.y;
  m[2][2] = -f.z;
  // The last column moves the camera to the origin. With the camera at (0, 0, -10) facing +Z,
  // m[3][2] is -10, so the world origin lands at z = -10, ten metres in front in GL terms.
  m[3][0] = -Vector3::dot(r, p);
  m[3][1] = -Vector3::dot(u, p);
  m[3][2] = Vector3::dot(f, p);
  return toArray(m);
}

Matrix4 Camera::projectionMatrix() const {
  float n = std::max(1e-4f, nearClipPlane);
  // Keeps the depth range from collapsing when far is set at or below near: near 0.1 with far 0
  // gives 0.101.
  float f = std::max(n + 1e-3f, farClipPlane);
  if (orthographic) {
    float h = std::max(1e-4f, orthographicSize), w = h * aspect();
    return toArray(glm::ortho(-w, w, -h, h, n, f));
  }
  // The projection divides by the tangent of half this angle, which is zero at 0 degrees and
  // unbounded at 180.
  float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  return toArray(glm::perspective(glm::radians(fov), aspect(), n, f));
}

Matrix4 Camera::viewProjectionMatrix() const { return multiply(projectionMatrix(), viewMatrix()); }

Vector3 Camera::worldToViewportPoint(const Vector3& world) const {
  glm::vec4 clip = toGlm(viewProjectionMatrix()) * glm::vec4(world.x, world.y, world.z, 1.0f);
  // Measured along the forward axis rather than taken from clip space, so z is in metres for both
  // projections. In perspective, a point behind the camera has its x and y mirrored by the
  // negative w, so callers should check the sign of z before using them.
  float dist = Vector3::dot(world - transform().position(), transform().forward());
  // In perspective w is the distance along the view axis. A point level with the camera has no
  // projection, and the viewport centre stands in for it.
  if (std::abs(clip.w) < 1e-8f) return {0.5f, 0.5f, dist};
  return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, dist};
}

Vector3 Camera::worldToScreenPoint(const Vector3& world) const {
  Vector3 v = worldToViewportPoint(world);
  float ox = rect.x * (targetTexture ? targetTexture->width() : screenSize().width);
  float oy = rect.y * (targetTexture ? targetTexture->height() : screenSize().height);
  // With rect.x and rect.width both 0.5 on a 1280-pixel screen, viewport x 0.5 becomes 640 + 0.5 *
  // 640 = 960.
  return {ox + v.x * pixelWidth(), oy + v.y * pixelHeight(), v.z};
}

Vector3 Camera::viewportToWorldPoint(const Vector3& vp) const {
  ViewRay ray = viewportPointToRay({vp.x, vp.y});
  // z is the distance along the view axis, so scale the ray to reach that depth.
  float along = Vector3::dot(ray.direction, transform().forward());
  // Orthographic rays are parallel to the view axis and start level with the camera, so the depth
  // is simply added.
  if (orthographic || along < 1e-6f) return ray.origin + transform().forward() * vp.z;
  // Starts at the camera, not at ray.origin, because vp.z counts from the camera. A ray 60 degrees
  // off the axis has along = 0.5, so depth 10 needs 20 metres of ray.
  return transform().position() + ray.direction * (vp.z / along);
}

ViewRay Camera::viewportPointToRay(const Vector2& vp) const {
  Transform& t = transform();
  float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return {t.position() + t.right() * (nx * w) + t.up() * (ny * h), t.forward()};
  }
  float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
  // Aims at a point on the plane one metre ahead. With a 90-degree field of view tanHalf is 1, so
  // the top edge (vp.y = 1) leans 45 degrees upwards.
  Vector3 dir = t.forward() + t.right() * (nx * tanHalf * aspect()) + t.up() * (ny * tanHalf);
  dir = dir.normalized();
  return {t.position() + dir * nearClipPlane, dir};
}

ViewRay Camera::screenPointToRay(const Vector2& screen) const {
  float ox = rect.x * (targetTexture ? targetTexture->width() : screenSize().width);
  float oy = rect.y * (targetTexture ? targetTexture->height() : screenSize().height);
  // Undoes the offset and scale of worldToScreenPoint().
  return viewportPointToRay({(screen.x - ox) / pixelWidth(), (screen.y - oy) / pixelHeight()});
}

// Being registered follows being enabled, so main() cannot return a disabled camera.
void Camera::onEnable() { RenderRegistry::instance().add(this); }
void Camera::onDisable() { RenderRegistry::instance().remove(this); }

void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("nearClipPlane", &Camera::nearClipPlane);
  t.field("farClipPlane", &Camera::farClipPlane);
  t.field("orthographic", &Camera::orthographic);
  t.field("orthographicSize", &Camera::orthographicSize);
  t.field("clearFlags", &Camera::clearFlags);
  t.field("backgroundColor", &Camera::backgroundColor);
  t.field("rect", &Camera::rect);
  t.field("depth", &Camera::depth);
  t.field("cullingMask", &Camera::cullingMask);
  t.field("targetTexture", &Camera::targetTexture);
  t.field("fog", &Camera::fog);
}

}  // namespace engine
