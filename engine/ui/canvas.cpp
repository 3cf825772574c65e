/*
 * Lays out a canvas hierarchy and turns it into a draw list. layout computes the root placement,
 * then walk carries it down the tree, storing placements and refilling the graphics and
 * open-dropdown lists. buildDrawList lays out first, so it draws from fresh lists.
 */
#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace engine {

const std::vector<std::string>* EnumNames<CanvasScaleMode>::names() {
  static const std::vector<std::string> n{"ConstantPixelSize", "ScaleWithScreenSize"};
  return &n;
}

void Canvas::reflect(TypeBuilder<Canvas>& t) {
  t.field("scaleMode", &Canvas::scaleMode);
  t.field("referenceResolution", &Canvas::referenceResolution);
  t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.field("scaleFactor", &Canvas::scaleFactor);
  t.field("sortOrder", &Canvas::sortOrder);
}

void Canvas::onEnable() {
  if (UiSystem* ui = UiSystem::current()) {
    enableOrder_ = ui->nextEnableOrder();
    ui->addCanvas(*this);
  }
}

void Canvas::onDisable() {
  if (UiSystem* ui = UiSystem::current()) ui->removeCanvas(*this);
}

float Canvas::scaleFor(int w, int h) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  // A zero-sized screen or reference would break the division and logarithm below, so the scale
  // falls back to 1.
  if (w <= 0 || h <= 0 || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  float logW = std::log2(static_cast<float>(w) / referenceResolution.x);
  float logH = std::log2(static_cast<float>(h) / referenceResolution.y);
  // On a 3840×1080 screen with a 1920×1080 reference, logW is 1 and logH is 0; a match of 0.5
  // gives 2^0.5, about 1.41 pixels per unit.
  return std::exp2(logW + (logH - logW) * match);
}

UiPlacement Canvas::rootPlacement(int w, int h) const {
  float s = scaleFor(w, h);
  UiPlacement p;
  p.rect = {0.0f, 0.0f, static_cast<float>(w) / s, static_cast<float>(h) / s};
  p.toScreen = UiMatrix::scale(s, s);
  return p;
}

bool Canvas::isRoot() const {
  GameObject* parent = gameObject().parentObject();
  // The search starts at the parent so that this canvas does not find itself.
  return !parent || !parent->getComponentInParent<Canvas>();
}

void Canvas::layout(int w, int h) {
  graphics_.clear();
  openDropdowns_.clear();
  scale_ = scaleFor(w, h);
  walk(gameObject(), rootPlacement(w, h), true);
}

void Canvas::walk(GameObject& go, const UiPlacement& parent, bool isRootObject) {
  // Returning here skips the whole subtree, whose placements keep their old values.
  if (!go.activeInHierarchy()) return;
  RectTransform* rt = go.getComponent<RectTransform>();
  // The root object takes the screen placement whatever its own RectTransform says; an object
  // without one passes its parent's placement on unchanged.
  UiPlacement here = isRootObject ? parent : (rt ? RectTransform::placeChild(parent, *rt) : parent);
  if (rt) rt->placement_ = here;
  for (const auto& c : go.components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      // A disabled graphic still gets its placement but is not collected for drawing.
      g->setPlacement(here);
      if (g->isActiveAndEnabled()) graphics_.emplace_back(g);
    } else if (auto* d = dynamic_cast<Dropdown*>(c.get())) {
      if (d->isActiveAndEnabled() && d->isExpanded()) openDropdowns_.emplace_back(d);
    }
  }
  Transform& t = go.transform();
  for (int i = 0, n = t.childCount(); i < n; ++i) walk(t.getChild(i)->gameObject(), here, false);
}

void Canvas::buildDrawList(UiDrawList& list, int w, int h) {
  list.clear();
  layout(w, h);
  for (const Ref<Graphic>& ref : graphics_)
    if (Graphic* g = ref.get()) g->populate(list, g->placement());
  // Open dropdown lists float above everything else on the canvas.
  for (const Ref<Dropdown>& ref : openDropdowns_)
    if (Dropdown* d = ref.get()) d->populatePopup(list);
}

}  // namespace engine
