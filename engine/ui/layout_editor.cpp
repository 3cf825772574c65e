/*
 * Edits a TouchLayout by pointer and draws it as labelled tiles. A press picks the topmost tile,
 * each drag tries the move on a copy and keeps it only if the check passes, and the release ends
 * the drag and starts the red flash if the last place was refused. selected_, dragIndex_ and
 * refusedIndex_ are indices into layout_.controls(), with -1 for none. The labels are child
 * objects, one per control in the same order, so code that moves or resizes a tile has to call
 * placeLabels afterwards.
 */
#include "engine/ui/layout_editor.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/io/asset_database.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A frame of four bars just inside `r`.
void addOutline(UiDrawList& list, const UiMatrix& m, const Rect& r, float w, const Color& c) {
  // The side bars are shortened by w at both ends, so a translucent colour is not painted twice in
  // the corners.
  list.addRect(m, {r.x, r.y, r.width, w}, c);
  list.addRect(m, {r.x, r.y + r.height - w, r.width, w}, c);
  list.addRect(m, {r.x, r.y + w, w, r.height - 2 * w}, c);
  list.addRect(m, {r.x + r.width - w, r.y + w, w, r.height - 2 * w}, c);
}

Rect offset(const Rect& r, Vector2 by) { return {r.x + by.x, r.y + by.y, r.width, r.height}; }

}  // namespace

void LayoutEditor::reflect(TypeBuilder<LayoutEditor>& t) {
  t.field("layoutFile", &LayoutEditor::layoutFile)
      .field("snapToGrid", &LayoutEditor::snapToGrid)
      .field("tileColor", &LayoutEditor::tileColor)
      .field("outlineColor", &LayoutEditor::outlineColor)
      .field("selectedColor", &LayoutEditor::selectedColor)
      .field("refusedColor", &LayoutEditor::refusedColor)
      .field("bannerColor", &LayoutEditor::bannerColor)
      .field("outlineWidth", &LayoutEditor::outlineWidth)
      .field("refusedSeconds", &LayoutEditor::refusedSeconds)
      .field("labelFontSize", &LayoutEditor::labelFontSize);
  t.op("SetSelectedSize", &LayoutEditor::SetSelectedSize)
      .op("SetSelectedOpacity", &LayoutEditor::SetSelectedOpacity)
      .op("SetSnap", &LayoutEditor::SetSnap)
      .op("ResetLayout", &LayoutEditor::ResetLayout)
      .op("SaveLayout", &LayoutEditor::SaveLayout)
      .op("Select", &LayoutEditor::Select);
}

void LayoutEditor::awake() {
  // A layout already given through setLayout wins over the file, because loaded_ is set by then.
  if (loaded_ || layoutFile.empty()) return;
  auto path = AssetDatabase::instance().root() / layoutFile;
  if (auto l = TouchLayout::fromFile(path)) {
    l->load();
    setLayout(std::move(*l));
  } else {
    Log::error("LayoutEditor on '{}': no layout to edit; check layoutFile \"{}\"", gameObject().name(),
               layoutFile);
  }
}

void LayoutEditor::setLayout(TouchLayout layout) {
  layout_ = std::move(layout);
  loaded_ = true;
  // These indices belong to the replaced layout and could point past the end of the new one.
  selected_ = dragIndex_ = refusedIndex_ = -1;
  makeLabels();
  placeLabels();
}

Vector2 LayoutEditor::canvasSize() const {
  Rect r = placement().rect;
  // While the placement has no size, the object's own RectTransform supplies the rect, so the
  // layout rules are not checked against an empty canvas when one exists.
  if (r.width <= 0.0f || r.height <= 0.0f) {
    if (const RectTransform* rt = gameObject().getComponent<RectTransform>()) r = rt->rect();
  }
  return r.size();
}

Vector2 LayoutEditor::toCanvas(Vector2 screen) const {
  const RectTransform* rt = gameObject().getComponent<RectTransform>();
  UiPlacement p = rt ? rt->placementNow() : placement();
  Vector2 local = p.toScreen.inverse().apply(screen);
  // Local coordinates need not start at the rect's corner, while the layout's do. With p.rect.x =
  // -960, a local x of -860 becomes canvas x 100.
  return {local.x - p.rect.x, local.y - p.rect.y};
}

double LayoutEditor::now() const { return Time::unscaledTime(); }

int LayoutEditor::tileAt(Vector2 point) const {
  Vector2 canvas = canvasSize();
  // Last drawn is on top.
  for (int i = layout_.count() - 1; i >= 0; --i)
    if (layout_.rectOf(i, canvas).contains(point)) return i;
  return -1;
}

void LayoutEditor::Select(int index) { selected_ = index >= 0 && index < layout_.count() ? index : -1; }

void LayoutEditor::onPointerDown(const PointerEvent& e) {
  if (pointerId_) return;  // one finger edits at a time
  Vector2 p = toCanvas(e.position);
  int hit = tileAt(p);
  selected_ = hit;
  // A press on empty space clears the selection but does not claim the pointer, so the next press
  // is still accepted.
  if (hit < 0) return;
  pointerId_ = e.pointerId;
  dragIndex_ = hit;
  Vector2 centre = layout_.rectOf(hit, canvasSize()).center();
  // Keeps the tile from jumping its centre under the finger. With the centre at (200, 100) and the
  // finger at (210, 95) the offset is (-10, 5), so a finger at (300, 95) asks for (290, 100).
  grabOffset_ = centre - p;
  dragCentre_ = centre;
  dragRefused_ = false;
}

void LayoutEditor::onDrag(const PointerEvent& e) {
  if (!pointerId_ || *pointerId_ != e.pointerId || dragIndex_ < 0) return;
  Vector2 canvas = canvasSize();
  Vector2 want = toCanvas(e.position) + grabOffset_;
  // The move is tried on a copy, so layout_ still holds the last good place after a refusal, and
  // letting go there needs no undo.
  TouchLayout probe = layout_;
  LayoutCheck c = probe.tryMove(dragIndex_, want, canvas, snapToGrid);
  lastCheck_ = c;
  if (c.ok()) {
    layout_ = std::move(probe);
    // Read back from the layout, since snapping can put the centre somewhere other than want.
    dragCentre_ = layout_.rectOf(dragIndex_, canvas).center();
    dragRefused_ = false;
  } else {
    // Shown where the finger is (on the grid when snapping), outlined in red.
    const TouchControlLayout& t = layout_.controls()[dragIndex_];
    // The anchor is a fraction of the canvas, and snapping applies to the distance from it. With
    // anchor.x = 1 on a canvas 1920 wide, a wanted x of 1700 gives an offset of -220, which is
    // then snapped.
    Vector2 anchorPoint{t.anchor.x * canvas.x, t.anchor.y * canvas.y};
    Vector2 off = want - anchorPoint;
    if (snapToGrid) off = layout_.snapped(off);
    dragCentre_ = anchorPoint + off;
    dragRefused_ = true;
  }
  placeLabels();
}

void LayoutEditor::onPointerUp(const PointerEvent& e) {
  if (!pointerId_ || *pointerId_ != e.pointerId) return;
  if (dragRefused_) refuse(lastCheck_);
  pointerId_.reset();
  dragIndex_ = -1;
  dragRefused_ = false;
  // Must follow the reset of dragIndex_: only then does drawnRect give the layout's own rect,
  // which takes the label of a refused tile back with it.
  placeLabels();
}

void LayoutEditor::refuse(const LayoutCheck& c) {
  lastCheck_ = c;
  refusedIndex_ = selected_;
  refusedUntil_ = now() + refusedSeconds;
}

void LayoutEditor::SetSelectedSize(float scale) {
  if (selected_ < 0) return;
  LayoutCheck c = layout_.tryResize(selected_, scale, canvasSize());
  lastCheck_ = c;
  // A refused size flashes the tile just as a refused drop does.
  if (!c.ok()) refuse(c);
  placeLabels();
}

void LayoutEditor::SetSelectedOpacity(float opacity) {
  if (selected_ >= 0) layout_.setOpacity(selected_, opacity);
}

void LayoutEditor::ResetLayout() {
  layout_.reset();
  // The stored layout is cleared at once, without waiting for SaveLayout.
  layout_.clearStored();
  selected_ = refusedIndex_ = -1;
  lastCheck_ = {};
  placeLabels();
  Log::info("Touch layout reset to the default");
}

void LayoutEditor::SaveLayout() {
  if (!loaded_) return;
  // A layout that breaks a rule never reaches the store (the edits refuse such places, but a
  // smaller screen than the one it was made on can still squeeze it).
  if (auto bad = layout_.firstConflict(canvasSize())) {
    // Set here rather than through refuse(), which would flash the selected tile; the one in
    // conflict may be another.
    refusedIndex_ = bad->first;
    refusedUntil_ = now() + refusedSeconds;
    lastCheck_ = bad->second;
    Log::warning("Touch layout not saved: \"{}\" does not fit; move it first",
                 layout_.controls()[bad->first].name);
    return;
  }
  layout_.save();
  Log::info("Touch layout saved");
}

void LayoutEditor::makeLabels() {
  // Old label objects are destroyed before the list is cleared, or they would stay on the canvas
  // as children. A Ref that no longer resolves is skipped.
  for (const Ref<Text>& l : labels_)
    if (Text* t = l.get()) Engine::require().destroyImmediate(&t->gameObject());
  labels_.clear();
  for (const TouchControlLayout& c : layout_.controls()) {
    GameObject* go = Engine::require().createGameObject("Label " + c.name);
    go->transform().setParent(&transform(), false);
    go->addComponent<RectTransform>();
    Text* t = go->addComponent<Text>();
    t->text = c.label;
    t->fontSize = labelFontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    labels_.emplace_back(t);
  }
}

Rect LayoutEditor::drawnRect(int i) const {
  Rect r = layout_.rectOf(i, canvasSize());
  // Only the dragged tile leaves its layout place. Both populate and placeLabels take their rects
  // from here, which keeps tile and label together.
  if (i == dragIndex_) r = offset(r, dragCentre_ - r.center());
  return r;
}

void LayoutEditor::placeLabels() {
  for (size_t i = 0; i < labels_.size() && static_cast<int>(i) < layout_.count(); ++i) {
    Text* t = labels_[i].get();
    if (!t) continue;
    Rect r = drawnRect(static_cast<int>(i));
    RectTransform* rt = t->gameObject().getComponent<RectTransform>();
    rt->place({0.0f, 0.0f}, r.center(), r.size());
  }
}

void LayoutEditor::populate(UiDrawList& list, const UiPlacement& p) {
  list.setTexture(nullptr);
  const UiMatrix& m = p.toScreen;
  Vector2 origin = p.rect.min();  // canvas (0,0) in local units
  list.addRect(m, p.rect, effectiveColor());
  if (!loaded_) return;
  Vector2 canvas = p.rect.size();

  if (snapToGrid && dragIndex_ >= 0) {
    // Grid lines through the dragged control's anchor, so they show the points it snaps to.
    const TouchControlLayout& t = layout_.controls()[dragIndex_];
    // One line is drawn for every four grid steps. fmod finds the first line from the canvas edge
    // that still meets the anchor: with g = 40 and a.x = 970 the lines start at 10 and reach 970
    // after 24 steps.
    float g = layout_.rules().gridStep * 4.0f;
    Vector2 a{t.anchor.x * canvas.x, t.anchor.y * canvas.y};
    Color gc{1, 1, 1, 0.08f};
    for (float x = std::fmod(a.x, g); x <= canvas.x; x += g)
      list.addRect(m, {origin.x + x - 1, origin.y, 2, canvas.y}, gc);
    for (float y = std::fmod(a.y, g); y <= canvas.y; y += g)
      list.addRect(m, {origin.x, origin.y + y - 1, canvas.x, 2}, gc);
  }

  Rect banner = offset(layout_.bannerRect(canvas), origin);
  list.addRect(m, banner, bannerColor);
  addOutline(list, m, banner, 3.0f, {refusedColor.r, refusedColor.g, refusedColor.b, 0.7f});

  const bool flashing = refusedIndex_ >= 0 && now() < refusedUntil_;
  // Drawn in index order, which tileAt relies on when it searches from the last tile back.
  for (int i = 0; i < layout_.count(); ++i) {
    Rect r = offset(drawnRect(i), origin);
    Color fill = tileColor;
    fill.a *= layout_.controls()[i].opacity;
    list.addRect(m, r, fill);
    Color edge = outlineColor;
    if (i == selected_) edge = selectedColor;
    // Tested last, so the refused colour replaces the selected one on the same tile.
    if ((i == dragIndex_ && dragRefused_) || (flashing && i == refusedIndex_)) edge = refusedColor;
    addOutline(list, m, r, outlineWidth, edge);
  }
}

}  // namespace engine
