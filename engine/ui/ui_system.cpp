/*
 * Keeps the set of enabled canvases and drives them through each frame. beginFrame samples touches
 * and the mouse, then processPointers lays out the canvases and passes the samples to the event
 * system. buildDrawLists later collects the canvases again and fills one draw list for each. Both
 * paths take their order from collectCanvases, and installUi and registerUiTypes do the one-time
 * setup.
 */
#include "engine/ui/ui_system.h"
#include "engine/ui/layout_editor.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/platform/cursor.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/mobile_only.h"
#include "engine/ui/on_screen_joystick.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/virtual_button.h"
#include "engine/ui/world_label.h"

#include <algorithm>

namespace engine {

UiSystem::UiSystem(Engine& engine, UiConfig config) : engine_(engine), config_(config) {}

UiSystem::~UiSystem() = default;

UiSystem* UiSystem::current() {
  Engine* e = Engine::current();
  return e ? e->system<UiSystem>() : nullptr;
}

bool UiSystem::mobile() const {
  // An explicit setting in the config wins, then the input system's mode, then the platform.
  if (config_.mobile) return *config_.mobile;
  if (InputSystem* input = engine_.system<InputSystem>()) return input->mobile();
  return Application::isMobilePlatform();
}

bool UiSystem::mobileMode() {
  if (UiSystem* ui = current()) return ui->mobile();
  return Application::isMobilePlatform();
}

void UiSystem::addCanvas(Canvas& canvas) {
  // Adding a canvas twice has no effect. Only the pointer is stored, so a canvas must be removed
  // before it is destroyed.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

std::vector<Canvas*> UiSystem::canvases() const {
  std::vector<Canvas*> out;
  collectCanvases(out);
  return out;
}

void UiSystem::collectCanvases(std::vector<Canvas*>& out) const {
  // `out` is cleared, not replaced, so a buffer kept between frames can reuse its memory.
  out.clear();
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && c->isRoot()) out.push_back(c);
  // A stable insertion sort: a handful of canvases, and no scratch buffer as stable_sort takes.
  auto before = [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    // Equal sort orders fall back to the order of enabling, with the higher value placed later.
    return a->enableOrder() < b->enableOrder();
  };
  // Each canvas moves left until its neighbour does not belong after it: sort orders 2, 0, 1
  // become 0, 2, 1 and then 0, 1, 2.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

void UiSystem::collectLivePointers(std::vector<PointerSample>& out) const {
  out.clear();
  InputSystem* input = engine_.system<InputSystem>();
  if (!input) return;
  const InputState& state = input->state();
  for (const Touch& t : state.touches()) {
    PointerSample s;
    s.id = t.fingerId;
    s.position = t.position;
    s.pressed = t.phase == TouchPhase::Began;
    s.released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    // A touch that has just begun is both pressed and held. One that ended or was cancelled is
    // still reported, with released set and held false.
    s.held = !s.released;
    out.push_back(s);
  }
  // In mobile mode the mouse already arrives as touch 0. A locked cursor is the first-person
  // look: it stays at the screen centre, where the crosshair would otherwise swallow every
  // shot, so it takes no part in the interface.
  if (!input->mobile() && Cursor::lockState() != CursorLockMode::Locked) {
    PointerSample m;
    m.id = kMousePointerId;
    m.position = state.mousePosition();
    m.held = state.mouseButton(MouseButton::Left);
    m.pressed = state.mouseButtonDown(MouseButton::Left);
    m.released = state.mouseButtonUp(MouseButton::Left);
    out.push_back(m);
  }
}

void UiSystem::processPointers(const std::vector<PointerSample>& pointers, int w, int h) {
  collectCanvases(eventCanvases_);
  // Layout has to come first, so that events are processed against positions for the current
  // screen size.
  for (Canvas* c : eventCanvases_) c->layout(w, h);
  events_.process(eventCanvases_, pointers);
}

void UiSystem::beginFrame() {
  // The sampling is separate from processPointers, which accepts samples from any caller.
  collectLivePointers(livePointers_);
  processPointers(livePointers_, Screen::width(), Screen::height());
}

// The scene is not looked at: unloading any scene cancels the interactions in progress on all
// canvases.
void UiSystem::sceneUnloading(Scene&) { events_.cancelAll(); }

void UiSystem::buildDrawLists(int w, int h, std::vector<UiDrawList>& lists) {
  // Collected afresh because handlers run since beginFrame may have enabled or disabled canvases.
  // List i belongs to canvas i, and lists are drawn in order, so a higher sortOrder ends up on
  // top.
  collectCanvases(drawCanvases_);
  lists.resize(drawCanvases_.size());
  for (size_t i = 0; i < drawCanvases_.size(); ++i) drawCanvases_[i]->buildDrawList(lists[i], w, h);
}

UiSystem& installUi(Engine& engine, UiConfig config) {
  // A second call returns the existing system and ignores the new config.
  if (UiSystem* existing = engine.system<UiSystem>()) {
    Log::warning("installUi: the user interface is already installed");
    return *existing;
  }
  // Only a warning, because the input system is looked up again on every frame and may be added
  // later.
  if (!engine.system<InputSystem>())
    Log::warning("installUi: no input system yet; the interface will not see the mouse or touches");
  UiSystem& ui = engine.addSystem<UiSystem>(engine, config);
  // Canvases enabled before the interface was installed (a scene loaded first) join now.
  for (Canvas* c : engine.findObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled()) ui.addCanvas(*c);
  return ui;
}

void registerUiTypes() {
  // This is the registry in which invokeUiCall looks up component names. Graphic and Selectable
  // are added before the types that name them as their base; keep that order when adding types.
  TypeRegistry& r = TypeRegistry::instance();
  r.structure<UiCall>("UiCall", &UiCall::describe);
  r.structure<DropdownOption>("DropdownOption", &DropdownOption::describe);
  r.add<RectTransform, Component>();
  r.add<Canvas, Component>();
  r.add<Graphic, Component>();
  r.add<Image, Graphic>();
  r.add<RawImage, Graphic>();
  r.add<Text, Graphic>();
  r.add<OnScreenJoystick, Graphic>();
  r.add<Selectable, Behaviour>();
  r.add<Button, Selectable>();
  r.add<Toggle, Selectable>();
  r.add<Slider, Selectable>();
  r.add<Dropdown, Selectable>();
  r.add<VirtualButton, Component>();
  r.add<MobileOnly, Component>();
  r.add<WorldLabel, Behaviour>();
  r.add<LayoutEditor, Graphic>();
}

}  // namespace engine
