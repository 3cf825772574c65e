// Camera: a view into the world — perspective (vertical field of view in degrees) or
// orthographic (half-height in metres), near/far planes, how it clears, a viewport rectangle
// (fractions of the screen), a draw order (higher depth draws later, on top) and an optional
// render-target texture (the minimap draws into one instead of the screen). Only layers in
// cullingMask are drawn. Camera::main() is the first enabled camera tagged "MainCamera", else
// the screen camera with the lowest depth.
//
// The world is left-handed (X right, Y up, Z forward); the matrices handed to OpenGL flip Z in
// the view matrix so the rest of the GL pipeline is the usual right-handed one.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/texture.h"

#include <array>
#include <memory>

namespace engine {

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
  static const std::vector<std::string>* names() {
    static const std::vector<std::string> n{"SolidColor", "DepthOnly", "Nothing"};
    return &n;
  }
};

// Viewport as fractions of the target: (0, 0) is the bottom-left corner.
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
};

struct ViewRay {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
};

using Matrix4 = std::array<float, 16>;  // column-major, as OpenGL takes it

class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.1f;
  float farClipPlane = 200.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.05f, 0.055f, 0.06f, 1.0f};
  ViewportRect rect;
  float depth = 0.0f;
  int cullingMask = -1;
  std::shared_ptr<RenderTexture> targetTexture;
  bool fog = true;  // map cameras high above the level usually want the fog off

  static Camera* main();
  // Size of the screen the cameras draw to; the render system sets it every frame
  // (1280x720 until then, so headless code gets sensible projections).
  static void setScreenSize(int width, int height);
  static int screenWidth();
  static int screenHeight();

  // Pixel size of this camera's viewport.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Matrix4 viewMatrix() const;        // world -> GL view space (Z flipped)
  Matrix4 projectionMatrix() const;  // GL clip space
  Matrix4 viewProjectionMatrix() const;

  // Screen points are in pixels from the bottom-left corner of the screen, z = distance in
  // metres in front of the camera (negative behind it).
  Vector3 worldToScreenPoint(const Vector3& world) const;
  Vector3 worldToViewportPoint(const Vector3& world) const;  // x, y in 0..1 over the viewport
  Vector3 viewportToWorldPoint(const Vector3& viewport) const;
  ViewRay viewportPointToRay(const Vector2& viewport) const;
  ViewRay screenPointToRay(const Vector2& screen) const;

  void onEnable() override;
  void onDisable() override;
  static constexpr const char* kTypeName = "Camera";
  static void reflect(TypeBuilder<Camera>& t);
};

Matrix4 multiply(const Matrix4& a, const Matrix4& b);

}  // namespace engine
