/*
 * Reads a default arrangement of on-screen controls from JSON, lets it be edited under placement
 * rules, stores it in the preferences and applies it to live HUD objects. Two lists in the same
 * order carry the state: the defaults stay as built, while edits and loaded values go into the
 * current controls. An edit is written into the control first, then checked, and rolled back if
 * the check fails. Placing converts canvas units to screen pixels and then into each parent's
 * local units, because a control's parent need not cover the screen.
 */
#include "engine/ui/touch_layout.h"

#include "engine/core/engine.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/storage/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

namespace engine {
namespace {

// The strict comparisons carry the rule: with x ranges 0..100 and 100..200, 100 < 100 is false, so
// there is no overlap.
bool overlaps(const Rect& a, const Rect& b) {
  // Touching edges are allowed: two buttons side by side on the grid do not overlap.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool inside(const Rect& inner, const Rect& outer) {
  // Without it a control flush with the right or top edge could be refused over a float error.
  constexpr float kSlack = 0.01f;  // rounding of the canvas size
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// Writes `out` only when the value is an array of exactly two numbers, so on failure the caller's
// default stays in place.
bool readVec2(const nlohmann::json& j, const char* key, Vector2& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    return false;
  out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  return true;
}

// Path of `go` from its root, names joined by '/'.
bool pathEndsWith(const GameObject& go, std::string_view suffix) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // `<=` lets a suffix without any slash, or the piece after a trailing slash, still yield a part.
  while (start <= suffix.size()) {
    size_t slash = suffix.find('/', start);
    if (slash == std::string_view::npos) slash = suffix.size();
    parts.push_back(suffix.substr(start, slash - start));
    start = slash + 1;
  }
  const Transform* t = &go.transform();
  // Compares whole names from the object upwards: "Mobile/Fire" matches HUD/Mobile/Fire but not
  // HUD/Mobile/AltFire. Running out of parents before the parts are used up is a mismatch.
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!t || t->gameObject().name() != *it) return false;
    t = t->parent();
  }
  return true;
}

}  // namespace

// `controls_` copies the member `defaults_`, not the moved-from parameter, so `defaults_` must
// stay declared before `controls_` in the class.
TouchLayout::TouchLayout(std::vector<TouchControlLayout> defaults, TouchLayoutRules rules)
    : defaults_(std::move(defaults)), controls_(defaults_), rules_(rules) {}

std::optional<TouchLayout> TouchLayout::fromFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    Log::error("Touch layout: cannot open {}", file.string());
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return fromJsonText(ss.str(), file.string());
}

std::optional<TouchLayout> TouchLayout::fromJsonText(std::string_view text, const std::string& label) {
  // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::error("Touch layout {}: not a JSON object", label);
    return std::nullopt;
  }
  TouchLayoutRules rules;
  // `snapped` divides by the step, so zero or a negative number keeps the built-in one.
  if (auto g = j.find("gridStep"); g != j.end() && g->is_number() && g->get<float>() > 0.0f)
    rules.gridStep = g->get<float>();
  // Optional: the result is ignored because a missing or malformed pair leaves the rule's default.
  readVec2(j, "bannerSize", rules.bannerSize);
  readVec2(j, "referenceResolution", rules.referenceResolution);
  auto list = j.find("controls");
  if (list == j.end() || !list->is_array()) {
    Log::error("Touch layout {}: \"controls\" must be an array", label);
    return std::nullopt;
  }
  std::vector<TouchControlLayout> controls;
  std::set<std::string> names;
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& c = (*list)[i];
    TouchControlLayout t;
    // The order matters: `is_object` and `contains` guard the lookups to their right. One bad
    // entry rejects the whole layout rather than dropping a control.
    bool good = c.is_object() && c.contains("name") && c["name"].is_string() && c.contains("path") &&
                c["path"].is_string() && readVec2(c, "anchor", t.anchor) &&
                readVec2(c, "position", t.position) && readVec2(c, "size", t.size);
    if (!good || t.size.x <= 0.0f || t.size.y <= 0.0f) {
      Log::error(
          "Touch layout {}: controls[{}] needs a name, a path, an anchor, a position and a positive size",
          label, i);
      return std::nullopt;
    }
    t.name = c["name"].get<std::string>();
    t.path = c["path"].get<std::string>();
    t.label = c.value("label", t.name);
    t.opacity = std::clamp(c.value("opacity", 1.0f), rules.minOpacity, 1.0f);
    // Names must be unique because each one forms a preference key; two equal names would
    // overwrite each other's stored place.
    if (!names.insert(t.name).second) {
      Log::error("Touch layout {}: controls[{}] repeats the name \"{}\"", label, i, t.name);
      return std::nullopt;
    }
    controls.push_back(std::move(t));
  }
  return TouchLayout(std::move(controls), rules);
}

int TouchLayout::indexOf(std::string_view name) const {
  for (size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Canvas pixels per unit. For 2400×1080 against 1920×1080 with a match of 0.5, the width ratio is
// 1.25 and the height ratio 1, so the scale is sqrt(1.25), about 1.118. Sizes below 1 count as 1,
// which keeps the logarithm finite.
float TouchLayout::canvasScale(int w, int h) const {
  // The same blend in log space as a canvas with ScaleWithScreenSize.
  float lw = std::log2(static_cast<float>(std::max(w, 1)) / rules_.referenceResolution.x);
  float lh = std::log2(static_cast<float>(std::max(h, 1)) / rules_.referenceResolution.y);
  return std::exp2(lw + (lh - lw) * rules_.matchWidthOrHeight);
}

Vector2 TouchLayout::canvasSize(int w, int h) const {
  float s = canvasScale(w, h);
  return {static_cast<float>(std::max(w, 1)) / s, static_cast<float>(std::max(h, 1)) / s};
}

// On a 1920×1080 canvas, anchor (1, 0), position (-200, 200) and size 160×160 give the centre
// (1720, 200) and a rectangle starting at (1640, 120).
Rect TouchLayout::rectOf(const TouchControlLayout& c, Vector2 canvas) {
  Vector2 centre{c.anchor.x * canvas.x + c.position.x, c.anchor.y * canvas.y + c.position.y};
  return {centre.x - c.size.x * 0.5f, centre.y - c.size.y * 0.5f, c.size.x, c.size.y};
}

Rect TouchLayout::rectOf(int index, Vector2 canvas) const { return rectOf(controls_[index], canvas); }

Rect TouchLayout::bannerRect(Vector2 canvas) const {
  // y grows upwards, so the slot's lower edge is the canvas height minus its own: 1080 - 110 =
  // 970.
  return {canvas.x * 0.5f - rules_.bannerSize.x * 0.5f, canvas.y - rules_.bannerSize.y, rules_.bannerSize.x,
          rules_.bannerSize.y};
}

// Reports only the first broken rule, in the order screen, banner, other controls. An index out of
// range counts as OffScreen, with no other control named.
LayoutCheck TouchLayout::check(int index, Vector2 canvas) const {
  if (index < 0 || index >= count()) return {LayoutConflict::OffScreen, -1};
  Rect r = rectOf(index, canvas);
  if (!inside(r, Rect{0.0f, 0.0f, canvas.x, canvas.y})) return {LayoutConflict::OffScreen, -1};
  if (overlaps(r, bannerRect(canvas))) return {LayoutConflict::Banner, -1};
  // The control itself is skipped, since it would overlap its own rectangle.
  for (int j = 0; j < count(); ++j)
    if (j != index && overlaps(r, rectOf(j, canvas))) return {LayoutConflict::Control, j};
  return {};
}

// When two controls overlap each other, the one with the lower index is reported and the other is
// named in its check.
std::optional<std::pair<int, LayoutCheck>> TouchLayout::firstConflict(Vector2 canvas) const {
  for (int i = 0; i < count(); ++i)
    if (LayoutCheck c = check(i, canvas); !c.ok()) return std::make_pair(i, c);
  return std::nullopt;
}

Vector2 TouchLayout::snapped(Vector2 p) const {
  float g = rules_.gridStep;
  return {Mathf::round(p.x / g) * g, Mathf::round(p.y / g) * g};
}

// `check` reads the rectangle from `controls_`, so the new position has to be written before the
// test and the old copy restored on refusal.
LayoutCheck TouchLayout::tryMove(int index, Vector2 centre, Vector2 canvas, bool snap) {
  if (index < 0 || index >= count()) return {LayoutConflict::OffScreen, -1};
  TouchControlLayout& c = controls_[index];
  TouchControlLayout before = c;
  Vector2 offset{centre.x - c.anchor.x * canvas.x, centre.y - c.anchor.y * canvas.y};
  // The offset from the anchor is snapped, not the centre: with a step of 20, an offset of -197
  // becomes -200, whatever the canvas width.
  c.position = snap ? snapped(offset) : offset;
  LayoutCheck result = check(index, canvas);
  if (!result.ok()) c = before;
  return result;
}

// Compares widths only, which is enough because `tryResize` scales both sides alike. A bad index
// or a default without width gives 1.
float TouchLayout::scaleOf(int index) const {
  if (index < 0 || index >= count() || defaults_[index].size.x <= 0.0f) return 1.0f;
  return controls_[index].size.x / defaults_[index].size.x;
}

LayoutCheck TouchLayout::tryResize(int index, float scale, Vector2 canvas) {
  if (index < 0 || index >= count()) return {LayoutConflict::OffScreen, -1};
  // `std::clamp` would let NaN through, so a scale that is not finite becomes the default size.
  if (!std::isfinite(scale)) scale = 1.0f;
  scale = std::clamp(scale, rules_.minScale, rules_.maxScale);
  TouchControlLayout& c = controls_[index];
  TouchControlLayout before = c;
  // Scaling starts from the default size, so repeated resizes do not compound: a default width of
  // 160 at scale 1.6 is 256 each time.
  c.size = {defaults_[index].size.x * scale, defaults_[index].size.y * scale};
  LayoutCheck result = check(index, canvas);
  if (!result.ok()) c = before;
  return result;
}

void TouchLayout::setOpacity(int index, float opacity) {
  if (index < 0 || index >= count()) return;
  if (!std::isfinite(opacity)) opacity = 1.0f;
  controls_[index].opacity = std::clamp(opacity, rules_.minOpacity, 1.0f);
}

std::string TouchLayout::keyFor(std::string_view name) {
  return std::string(kTouchLayoutKeyPrefix) + std::string(name);
}

void TouchLayout::load() {
  // Starting from the defaults discards unsaved edits and supplies name, path, label and anchor,
  // which are not stored.
  controls_ = defaults_;
  for (TouchControlLayout& c : controls_) {
    std::string key = keyFor(c.name);
    if (!Prefs::hasKey(key)) continue;
    std::istringstream in(Prefs::getString(key));
    float x, y, w, h, a;
    // Written as `!(w > 0.0f)` so that NaN is refused along with zero and negative sizes. Nothing
    // is assigned until all five numbers pass, so a control is never half loaded.
    if (!(in >> x >> y >> w >> h >> a) || !std::isfinite(x) || !std::isfinite(y) || !(w > 0.0f) ||
        !(h > 0.0f) || !std::isfinite(a)) {
      Log::warning(
          "Touch layout: the stored value of \"{}\" is not \"x y width height opacity\"; the "
          "default place is used (reset the layout in the options to clear it)",
          key);
      continue;
    }
    c.position = {x, y};
    c.size = {w, h};
    c.opacity = std::clamp(a, rules_.minOpacity, 1.0f);
  }
}

// The order of the five numbers must match the reads in `load`. The store is saved once, after all
// keys are set.
void TouchLayout::save() const {
  for (const TouchControlLayout& c : controls_)
    Prefs::setString(keyFor(c.name), fmt::format("{} {} {} {} {}", c.position.x, c.position.y, c.size.x,
                                                 c.size.y, c.opacity));
  Prefs::save();
}

// The current arrangement in `controls_` stays as it is; `reset` or `load` brings back the
// defaults.
void TouchLayout::clearStored() const {
  for (const TouchControlLayout& c : defaults_) Prefs::deleteKey(keyFor(c.name));
  Prefs::save();
}

namespace {
// The designer's alphas of the graphics a layout placed in one run, by object handle.
struct TouchLayoutAlphas {
  std::unordered_map<uint64_t, float> baseAlpha;
};
}  // namespace

int applyTouchLayout(Engine& engine, const TouchLayout& layout, int screenWidth, int screenHeight) {
  // The designer's alpha of every graphic, remembered the first time a layout places it, so a
  // second placement (after an edit) multiplies the opacity onto the original and not onto the
  // already faded one. Kept with the engine's run, so another engine starts afresh.
  std::unordered_map<uint64_t, float>& baseAlpha = engine.context().get<TouchLayoutAlphas>().baseAlpha;

  int placed = 0;
  std::vector<GameObject*> objects = engine.liveObjects(true);
  for (const TouchControlLayout& c : layout.controls()) {
    // The search does not stop at the first match: each object whose path fits is placed and
    // counted, so the result can exceed the number of controls.
    for (GameObject* go : objects) {
      if (!pathEndsWith(*go, c.path)) continue;
      RectTransform* rt = go->getComponent<RectTransform>();
      Canvas* canvas = go->getComponentInParent<Canvas>();
      if (!rt || !canvas) continue;
      // The scale comes from the object's own canvas, not from the layout's rules, so the canvas
      // units here may differ from `canvasSize`.
      const float scale = canvas->scaleFor(screenWidth, screenHeight);
      Vector2 canvasUnits{static_cast<float>(screenWidth) / scale, static_cast<float>(screenHeight) / scale};
      Rect target = TouchLayout::rectOf(c, canvasUnits);
      Vector2 centrePixels{target.center().x * scale, target.center().y * scale};

      // The control's anchor point inside its parent's rect, in the parent's local units.
      Transform* parentT = go->transform().parent();
      RectTransform* parent = parentT ? parentT->gameObject().getComponent<RectTransform>() : nullptr;
      Vector2 local;
      Rect pr;
      if (parent) {
        // The trip through pixels takes the parent's own position and scale into account.
        local = parent->screenToLocal(centrePixels);
        pr = parent->rect();
      } else {
        // Without a parent rectangle the whole canvas stands in for it, with its origin at the
        // bottom left, so the target's centre is already local.
        local = target.center();
        pr = {0.0f, 0.0f, canvasUnits.x, canvasUnits.y};
      }
      Vector2 anchorPoint{pr.x + pr.width * rt->anchorMin.x, pr.y + pr.height * rt->anchorMin.y};
      // Collapsing the anchors to one point makes `sizeDelta` the full size instead of an addition
      // to a stretched one.
      rt->anchorMax = rt->anchorMin;
      rt->sizeDelta = c.size;
      // `anchoredPosition` places the pivot, while `local` is the centre, so the distance between
      // them is taken off: a pivot x of 0 and a width of 160 shift it by -80.
      rt->anchoredPosition = {local.x - anchorPoint.x - (0.5f - rt->pivot.x) * c.size.x,
                              local.y - anchorPoint.y - (0.5f - rt->pivot.y) * c.size.y};

      for (Graphic* g : go->getComponentsInChildren<Graphic>(true)) {
        // `try_emplace` keeps an alpha already recorded: from 0.8, opacity 0.5 gives 0.4, and a
        // later 0.25 gives 0.2 rather than 0.1.
        auto [it, fresh] = baseAlpha.try_emplace(g->instanceId(), g->color.a);
        g->color.a = it->second * c.opacity;
      }
      ++placed;
    }
  }
  return placed;
}

}  // namespace engine
