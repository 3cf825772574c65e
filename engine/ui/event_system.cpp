/*
 * Turns each frame's pointer samples into handler calls. process() takes the samples one at a
 * time: it tests open dropdown lists first, then graphics, climbs from the hit graphic to a
 * handler, and then sends hover, press or drag, and release calls in that order. What must outlive
 * a frame sits in one Pointer record per id, which holds Refs because components can be destroyed
 * in between. Handlers run inside this walk, so a cancelAll() made from one only raises a flag,
 * and process() acts on it once the walk has stopped.
 */
#include "engine/ui/event_system.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

#include <algorithm>

namespace engine {

namespace {
PointerHandler* asHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

PointerEvent makeEvent(int id, Vector2 pos, Vector2 delta, Vector2 pressPos, bool dragging) {
  PointerEvent e;
  e.pointerId = id;
  e.position = pos;
  e.delta = delta;
  e.pressPosition = pressPos;
  e.dragging = dragging;
  return e;
}

// The open dropdown list under `screen`, topmost first.
Dropdown* popupAt(const std::vector<Canvas*>& canvases, Vector2 screen, int& option) {
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c)
    for (auto d = (*c)->openDropdowns().rbegin(); d != (*c)->openDropdowns().rend(); ++d)
      if (Dropdown* dd = d->get(); dd && dd->popupHit(screen, option)) return dd;
  return nullptr;
}

bool anyPopupOpen(const std::vector<Canvas*>& canvases) {
  for (Canvas* c : canvases)
    for (const Ref<Dropdown>& d : c->openDropdowns())
      if (d && d->isExpanded()) return true;
  return false;
}

void closePopups(const std::vector<Canvas*>& canvases) {
  for (Canvas* c : canvases)
    for (const Ref<Dropdown>& d : c->openDropdowns())
      if (Dropdown* dd = d.get()) dd->hide();
}
}  // namespace

EventSystem* EventSystem::current() {
  UiSystem* ui = UiSystem::current();
  return ui ? &ui->events() : nullptr;
}

// Walks both lists backwards because they are in draw order, so the first hit is the one drawn
// last. It is returned even when nothing handles it, so a plain panel shields whatever lies below.
Graphic* EventSystem::raycast(const std::vector<Canvas*>& canvases, Vector2 screen) {
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    const auto& graphics = (*c)->graphics();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      Graphic* graphic = g->get();
      if (!graphic || !graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
      const UiPlacement& p = graphic->placement();
      bool ok = false;
      // hitTest works in local space, so the screen point goes back through the placement. A
      // placement without an inverse (a zero scale, for one) cannot be hit.
      Vector2 local = p.toScreen.inverse(&ok).apply(screen);
      if (ok && graphic->hitTest(local, p)) return graphic;
    }
  }
  return nullptr;
}

// Climbs from the hit object towards the root, so a press on a label inside a button reaches the
// button. A handler that does not accept pointers is passed over and the search goes on.
Component* EventSystem::handlerFor(GameObject* go) {
  for (GameObject* g = go; g; g = g->parentObject())
    for (const auto& c : g->components())
      if (PointerHandler* h = asHandler(c.get()); h && h->acceptsPointer()) return c.get();
  return nullptr;
}

// Finds or adds the record for `id`. Adding can move the vector's storage, so a reference must not
// be kept across a call with a new id.
EventSystem::Pointer& EventSystem::pointer(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return p;
  pointers_.push_back({});
  pointers_.back().id = id;
  return pointers_.back();
}

// Ends a press: up, then end-drag if it was dragging, then a click if `under` is still the pressed
// handler. With no pressed handler only the state is reset.
void EventSystem::release(Pointer& p, Component* under, bool allowClick) {
  Component* pressed = p.pressed.get();
  if (PointerHandler* h = asHandler(pressed)) {
    PointerEvent e = makeEvent(p.id, p.position, {}, p.pressPosition, p.dragging);
    h->onPointerUp(e);
    if (p.dragging) h->onEndDrag(e);
    // The handler may have gone during its own callbacks; the Ref says so.
    if (allowClick && p.pressed.get() == pressed && under == pressed) h->onPointerClick(e);
  }
  p.pressed.reset();
  p.dragging = false;
  p.held = false;
}

void EventSystem::process(const std::vector<Canvas*>& canvasList, const std::vector<PointerSample>& samples) {
  // A control's call may destroy canvases (a scene replaced at once); each pointer looks only
  // at the canvases still alive.
  // The kept lists serve the frame's pass; a pass started from inside a control's call (if
  // any) works on lists of its own.
  std::vector<Ref<Canvas>> nestedRefs;
  std::vector<Canvas*> nestedCanvases;
  const bool nested = processing_;
  std::vector<Ref<Canvas>>& canvasRefs = nested ? nestedRefs : canvasRefs_;
  std::vector<Canvas*>& canvases = nested ? nestedCanvases : liveCanvases_;
  canvasRefs.assign(canvasList.begin(), canvasList.end());
  processing_ = true;
  cancelPending_ = false;
  for (Pointer& p : pointers_) {
    p.seen = false;
    p.overUi = false;
    if (!p.held) p.captured = false;  // a release frame has passed
  }
  for (const PointerSample& s : samples) {
    if (cancelPending_) break;
    canvases.clear();
    for (const Ref<Canvas>& c : canvasRefs)
      if (Canvas* live = c.get()) canvases.push_back(live);
    Pointer& p = pointer(s.id);
    p.seen = true;
    // Movement counts only during a press; hovering reports zero. It must be taken before
    // p.position is overwritten: from (100, 100) to (103, 100) gives (3, 0).
    Vector2 delta = p.held ? s.position - p.position : Vector2{};
    p.position = s.position;

    int option = -1;
    Dropdown* popup = popupAt(canvases, s.position, option);
    Graphic* hitGraphic = popup ? nullptr : raycast(canvases, s.position);
    // Over an open list this stays nullptr, so a control hovered until now gets its exit.
    Component* under = hitGraphic ? handlerFor(&hitGraphic->gameObject()) : nullptr;
    p.overUi = popup != nullptr || hitGraphic != nullptr;
    if (popup && s.id == kMousePointerId) popup->setHoveredOption(option);

    if (p.hovered.get() != under) {
      PointerEvent e = makeEvent(s.id, s.position, delta, p.pressPosition, p.dragging);
      if (PointerHandler* old = asHandler(p.hovered.get())) old->onPointerExit(e);
      p.hovered = Ref<Component>(under);
      if (PointerHandler* now = asHandler(under)) now->onPointerEnter(e);
    }

    if (s.pressed && !p.held) {
      p.held = true;
      p.pressPosition = s.position;
      p.dragging = false;
      p.popup.reset();
      // Decided at the press and kept while held, so a press that began off the interface stays
      // uncaptured even when it slides over a control.
      p.captured = p.overUi;
      if (anyPopupOpen(canvases)) {
        // An open list is modal: a press inside it picks on release, a press anywhere else
        // only closes it.
        p.captured = true;
        // Either way p.pressed stays empty, so no control beneath gets a down, drag or click from
        // this press.
        if (popup)
          p.popup = Ref<Dropdown>(popup);
        else
          closePopups(canvases);
      } else if (PointerHandler* h = asHandler(under)) {
        p.pressed = Ref<Component>(under);
        PointerEvent e = makeEvent(s.id, s.position, {}, s.position, false);
        h->onPointerDown(e);
        if (h->wantsImmediateDrag() && p.pressed.get() == under) {
          p.dragging = true;
          h->onBeginDrag(e);
        }
      }
    } else if (p.held && (s.held || s.released) && delta != Vector2{}) {
      if (PointerHandler* h = asHandler(p.pressed.get())) {
        // With the default threshold of 10, a press at (100, 100) moved to (106, 108) is exactly
        // 10 away and starts the drag; onDrag follows in the same frame.
        if (!p.dragging && Vector2::distance(s.position, p.pressPosition) >= dragThreshold) {
          p.dragging = true;
          h->onBeginDrag(makeEvent(s.id, s.position, delta, p.pressPosition, true));
        }
        if (p.dragging) h->onDrag(makeEvent(s.id, s.position, delta, p.pressPosition, true));
      }
    }

    // Not an else of the press above: a tap that starts and ends within one frame still gets its
    // down, up and click. A sample that is no longer held counts as a release even without the
    // released flag.
    if ((s.released || !s.held) && p.held) {
      if (Dropdown* owner = p.popup.get()) {
        // Picks only when the release lands on an option of the same list the press began in.
        if (popup == owner && option >= 0) owner->choose(option);
        p.popup.reset();
        p.held = false;
      } else {
        release(p, under, true);
      }
    }
  }
  processing_ = false;
  if (cancelPending_) {
    cancelAll();
    return;
  }
  // A pointer that vanished without a release (a cancelled touch) lets go without a click.
  for (Pointer& p : pointers_)
    if (!p.seen && p.held) release(p, nullptr, false);
  // A cancelled touch that was captured outlasts this pass, so isPointerCaptured() stays true for
  // the frame; the next pass clears the flag and drops the record.
  std::erase_if(pointers_, [](const Pointer& p) { return !p.seen && !p.held && !p.captured; });
}

void EventSystem::cancelAll() {
  if (processing_) {
    cancelPending_ = true;
    return;
  }
  cancelPending_ = false;
  for (Pointer& p : pointers_)
    if (p.held) release(p, nullptr, false);
  // With its record gone, a finger still down starts nothing until a sample says `pressed` again.
  pointers_.clear();
}

bool EventSystem::isPointerOverUi(int id) const {
  for (const Pointer& p : pointers_)
    if (p.id == id) return p.overUi;
  return false;
}

bool EventSystem::isPointerCaptured(int id) const {
  for (const Pointer& p : pointers_)
    if (p.id == id) return p.captured;
  return false;
}

bool EventSystem::anyPointerCaptured() const {
  return std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.captured; });
}

}  // namespace engine
