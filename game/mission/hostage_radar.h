// HostageRadar: one marker per waiting hostage on the HUD's round minimap. A marker sits where
// the minimap's overhead camera sees its hostage; a hostage outside the circle is held on the
// rim in its direction. Every marker is turned to point away from the centre, towards its
// hostage (the marker graphic points up at rotation 0), so the shape says where to go as well
// as the colour.
//
// `hostages` and `markers` run in step: marker i belongs to hostage i. Placed hostages may be
// listed in the scene; the spawners append new ones, and the next frame makes their markers. A
// rescue calls RemoveMarkerForHostage; a hostage removed from the level loses its marker in the
// next frame.
//
// Lifecycle: one per level, on the HUD. Missing references are logged before the first frame;
// the per-frame work then does nothing rather than index past what it has. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/math/vector2.h"

#include <vector>

namespace engine {
class Camera;
class RectTransform;
class Transform;
}  // namespace engine

class HostageRadar : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> minimapCamera;
  engine::Ref<engine::RectTransform> minimapMask;  // markers are made as its children
  engine::Ref<engine::RectTransform> markerPrefab;
  std::vector<engine::Ref<engine::Transform>> hostages;
  float edgePaddingPercent = 0.05f;  // share of the half-size kept free at the rim
  std::vector<engine::Ref<engine::RectTransform>> markers;
  float radius = 0.0f;  // largest distance of a marker from the centre; set before the first frame

  void start() override;
  void update() override;

  // Drops `hostage` and its marker (a rescue). Nothing happens for a hostage not in the list or
  // one whose marker has not been made yet.
  void RemoveMarkerForHostage(engine::Transform* hostage);

  // Where a marker goes for a point the camera sees at viewport (vx, vy), on a mask of `size`
  // with the given rim radius, and its turn in degrees. Pure; the per-frame update uses it.
  struct Placement {
    engine::Vector2 position;
    float rotation = 0.0f;
  };
  static Placement place(float vx, float vy, engine::Vector2 size, float radius);

  static constexpr const char* kTypeName = "HostageRadar";
  static void reflect(engine::TypeBuilder<HostageRadar>& t);

 private:
  bool makeMarker();
  bool reportedNoMarkers_ = false;
};
