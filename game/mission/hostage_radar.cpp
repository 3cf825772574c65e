#include "game/mission/hostage_radar.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
}

void HostageRadar::start() {
  if (!minimapCamera) engine::Log::error("MinimapHostageMarkers: Assign minimapCamera!");
  if (!minimapMask) engine::Log::error("MinimapHostageMarkers: Assign minimapMask!");
  if (!markerPrefab) engine::Log::error("MinimapHostageMarkers: Assign markerPrefab!");
  // Those errors already say why no marker will show; makeMarker stays quiet about it.
  reportedNoMarkers_ = !markerPrefab || !minimapMask;

  if (minimapMask) {
    engine::Vector2 size = minimapMask->size();
    radius = (1.0f - edgePaddingPercent) * (std::min(size.x, size.y) * 0.5f);
  }
  for (size_t i = markers.size(); i < hostages.size(); ++i)
    if (!makeMarker()) break;
}

bool HostageRadar::makeMarker() {
  // Without a graphic or a place to put it nothing can be made: say so once (unless the missing
  // reference was reported before the first frame) and make nothing.
  if (!markerPrefab || !minimapMask) {
    if (!reportedNoMarkers_) {
      reportedNoMarkers_ = true;
      engine::Log::error(
          "HostageRadar on '{}': no markers can be made without markerPrefab and minimapMask; "
          "the minimap shows no hostages",
          gameObject().name());
    }
    return false;
  }
  engine::GameObject* copy =
      engine::instantiate(markerPrefab->gameObject(), &minimapMask->transform(), false);
  auto* rect = copy ? copy->getComponent<engine::RectTransform>() : nullptr;
  if (!rect) return false;
  copy->setActive(true);
  markers.emplace_back(rect);
  return true;
}

void HostageRadar::update() {
  // Hostages removed from the level take their markers with them, wherever they are listed.
  for (size_t i = hostages.size(); i-- > 0;) {
    if (hostages[i]) continue;
    if (i < markers.size()) {
      if (markers[i]) engine::destroy(&markers[i]->gameObject());
      markers.erase(markers.begin() + static_cast<std::ptrdiff_t>(i));
    }
    hostages.erase(hostages.begin() + static_cast<std::ptrdiff_t>(i));
  }
  while (markers.size() < hostages.size())
    if (!makeMarker()) return;
  // A marker list longer than the hostage list (markers of hostages dropped by hand) is trimmed
  // so that index i always means the same hostage in both.
  while (markers.size() > hostages.size()) {
    if (markers.back()) engine::destroy(&markers.back()->gameObject());
    markers.pop_back();
  }
  if (!minimapCamera || !minimapMask) return;

  engine::Vector2 size = minimapMask->size();
  for (size_t i = 0; i < hostages.size(); ++i) {
    if (!hostages[i] || !markers[i]) continue;
    engine::Vector3 vp = minimapCamera->worldToViewportPoint(hostages[i]->position());
    Placement p = place(vp.x, vp.y, size, radius);
    markers[i]->anchoredPosition = p.position;
    markers[i]->setRotation(p.rotation);
  }
}

HostageRadar::Placement HostageRadar::place(float vx, float vy, engine::Vector2 size, float radius) {
  float x = (vx - 0.5f) * size.x;
  float y = (vy - 0.5f) * size.y;
  float d = std::sqrt(x * x + y * y);
  if (d > radius) {
    if (d > 0.00001f) {
      x /= d;
      y /= d;
    } else {
      x = 0.0f;
      y = 0.0f;
    }
    x *= radius;
    y *= radius;
  }
  return {{x, y}, std::atan2(y, x) * kDegreesPerRadian - 90.0f};
}

void HostageRadar::RemoveMarkerForHostage(engine::Transform* hostage) {
  auto it = std::find_if(hostages.begin(), hostages.end(), [&](const auto& h) { return h.get() == hostage; });
  if (it == hostages.end()) return;
  size_t index = static_cast<size_t>(it - hostages.begin());
  if (index >= markers.size()) return;  // its marker comes next frame; nothing to drop yet
  if (markers[index]) engine::destroy(&markers[index]->gameObject());
  markers.erase(markers.begin() + static_cast<std::ptrdiff_t>(index));
  hostages.erase(it);
}

void HostageRadar::reflect(engine::TypeBuilder<HostageRadar>& t) {
  t.field("minimapCamera", &HostageRadar::minimapCamera)
      .field("minimapMask", &HostageRadar::minimapMask)
      .field("markerPrefab", &HostageRadar::markerPrefab)
      .field("hostages", &HostageRadar::hostages)
      .field("edgePaddingPercent", &HostageRadar::edgePaddingPercent)
      .field("markers", &HostageRadar::markers)
      .field("radius", &HostageRadar::radius);
}
