/*
 * Runs the controls page: start() builds the rows, loads the stored values into the widgets and
 * then connects the listeners. A click on a row's key button calls BeginRebind(), which marks the
 * action as waiting; update() then looks for a press in later frames and hands it to
 * ControlBindings::rebind(). The ways out of the wait go through finishRebind(), which clears the
 * waiting action and the shared capture flag together. Apart from the touch sensitivity, which is
 * stored here, the settings are kept by ControlBindings.
 */
#include "game/settings/controls_panel.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/i18n/localization.h"
#include "engine/input/input.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/player/look_components.h"
#include "game/settings/accessibility_text_size.h"
#include "game/settings/control_bindings.h"
#include "game/settings/localized_label.h"

#include <fmt/format.h>

namespace {

// The search resumes after the inserted value, so a value that contains the placeholder is not
// expanded again. The placeholder must not be empty, as an empty one matches at every position.
std::string replaced(std::string text, std::string_view placeholder, std::string_view value) {
  for (size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
  return text;
}

std::string actionName(std::string_view id) {
  const ControlAction* a = ControlBindings::find(id);
  return a ? engine::Localization::text(a->labelKey) : std::string(id);
}

// The first key or mouse button that went down this frame.
std::optional<engine::InputBinding> pressedThisFrame() {
  // Keys are tested before mouse buttons and in rising order, so when several go down in one frame
  // the lowest-numbered key wins. Key value 0 is not tested.
  for (int k = 1; k < engine::kKeyCount; ++k)
    if (engine::Input::getKeyDown(static_cast<engine::Key>(k)))
      return engine::InputBinding::ofKey(static_cast<engine::Key>(k));
  for (int b = 0; b < engine::kMouseButtonCount; ++b)
    if (engine::Input::getMouseButtonDown(static_cast<engine::MouseButton>(b)))
      return engine::InputBinding::ofMouse(static_cast<engine::MouseButton>(b));
  return std::nullopt;
}

}  // namespace

void ControlsPanel::start() {
  buildRows();
  loadValues();
  engine::Ref<ControlsPanel> self = this;
  // Serves sliders and toggles alike, because the listener's parameter type is deduced from the
  // value it receives. Unset controls are skipped, and each call checks the Ref before it uses the
  // panel.
  auto bind = [&](auto& control, auto method) {
    if (auto* c = control.get())
      c->valueChanged().addListener([self, method](auto v) {
        if (ControlsPanel* p = self.get()) (p->*method)(v);
      });
  };
  bind(mouseSensitivitySlider, &ControlsPanel::OnMouseSensitivity);
  bind(invertLookToggle, &ControlsPanel::OnInvertLook);
  bind(sprintToggle, &ControlsPanel::OnSprintToggle);
  bind(scopeToggle, &ControlsPanel::OnScopeToggle);
  bind(touchSensitivitySlider, &ControlsPanel::OnTouchSensitivity);
}

void ControlsPanel::buildRows() {
  engine::GameObject* templ = rowTemplate.get();
  engine::GameObject* parent = rowParent.get();
  if (built_ || !templ || !parent) return;
  built_ = true;
  const std::vector<engine::Text*> originals = templ->getComponentsInChildren<engine::Text>(true);
  int index = 0;
  for (const ControlAction& action : ControlBindings::actions()) {
    engine::GameObject* row = engine::instantiate(*templ, &parent->transform());
    row->setName(std::string(action.id));
    // The template may already be sized for large text; the row keeps its designer sizes.
    const std::vector<engine::Text*> copies = row->getComponentsInChildren<engine::Text>(true);
    for (TextSize* size : engine::findObjectsOfType<TextSize>(true)) size->adoptCopies(originals, copies);
    row->setActive(true);
    if (auto* rt = row->getComponent<engine::RectTransform>()) {
      const int column = rowsPerColumn > 0 ? index / rowsPerColumn : 0;
      const int line = rowsPerColumn > 0 ? index % rowsPerColumn : index;
      rt->anchoredPosition = {static_cast<float>(column) * columnWidth,
                              -static_cast<float>(line) * rowHeight};
    }
    if (engine::Transform* label = row->transform().find("Label")) {
      if (auto* l = label->gameObject().getComponent<LocalizedLabel>()) {
        l->key = std::string(action.labelKey);
        l->refresh();
      }
    }
    Row entry{std::string(action.id), {}};
    if (engine::Transform* keyObject = row->transform().find("Key")) {
      if (engine::Transform* text = keyObject->find("Text"))
        entry.keyText = text->gameObject().getComponent<engine::Text>();
      if (auto* button = keyObject->gameObject().getComponent<engine::Button>()) {
        // A fixed action such as Pause still shows its key, but its button does not accept clicks.
        button->interactable = action.rebindable;
        button->refreshTint();
        engine::Ref<ControlsPanel> self = this;
        std::string id(action.id);
        button->clicked().addListener([self, id] {
          if (ControlsPanel* p = self.get()) p->BeginRebind(id);
        });
      }
    }
    if (engine::Transform* pad = row->transform().find("Pad"))
      if (auto* text = pad->gameObject().getComponent<engine::Text>())
        text->setText(std::string(action.gamepad));
    rows_.push_back(std::move(entry));
    ++index;
  }
  refreshRows();
}

// Reads each binding from the preferences again, so the rows show what is in force; the row
// waiting for a key shows dots instead.
void ControlsPanel::refreshRows() {
  for (Row& row : rows_)
    if (engine::Text* t = row.keyText.get())
      t->setText(row.actionId == capturing_
                     ? "..."
                     : ControlBindings::displayName(ControlBindings::binding(row.actionId)));
}

// Sets the controls without notifying, because the listeners would write the loaded values
// straight back to the preferences.
void ControlsPanel::loadValues() {
  if (auto* s = mouseSensitivitySlider.get()) s->setValueWithoutNotify(ControlBindings::mouseSensitivity());
  if (auto* t = mouseSensitivityValue.get())
    t->setText(fmt::format("{:.1f}x", ControlBindings::mouseSensitivity()));
  if (auto* t = invertLookToggle.get()) t->setIsOnWithoutNotify(ControlBindings::invertLook());
  if (auto* t = sprintToggle.get()) t->setIsOnWithoutNotify(ControlBindings::sprintToggle());
  if (auto* t = scopeToggle.get()) t->setIsOnWithoutNotify(ControlBindings::scopeToggle());
  const float touch = engine::Prefs::hasKey("CameraSensitivity")
                          ? engine::Prefs::getFloat("CameraSensitivity", kDefaultTouchSensitivity)
                          : kDefaultTouchSensitivity;
  if (auto* s = touchSensitivitySlider.get()) s->setValueWithoutNotify(touch);
  if (auto* t = touchSensitivityValue.get()) t->setText(fmt::format("{:.0f}", touch));
}

void ControlsPanel::update() {
  if (capturing_.empty()) return;
  // The click that started the wait is not the key to bind.
  if (engine::Time::frameCount() <= captureFrame_) return;
  std::optional<engine::InputBinding> pressed = pressedThisFrame();
  if (!pressed) return;
  // Copied because finishRebind() clears capturing_, while the messages below still need the id.
  const std::string action = capturing_;
  if (pressed->kind == engine::InputBinding::Kind::Key && pressed->key == engine::Key::Escape) {
    CancelRebind();
    return;
  }
  const RebindResult result = ControlBindings::rebind(action, *pressed);
  // Must follow rebind(), because it redraws the rows from the stored bindings. The wait ends
  // whether the key was accepted or refused.
  finishRebind();
  const std::string keyName = ControlBindings::displayName(*pressed);
  // A refusal names the action that holds the key; when there is none, the key itself is reserved,
  // as F1 is.
  if (result.ok) {
    setStatus(replaced(
        replaced(engine::Localization::text("settings.controls.bound"), "[action]", actionName(action)),
        "[key]", keyName));
  } else if (!result.conflictAction.empty()) {
    setStatus(replaced(replaced(engine::Localization::text("settings.controls.conflict"), "[key]", keyName),
                       "[action]", actionName(result.conflictAction)));
  } else {
    setStatus(replaced(engine::Localization::text("settings.controls.reserved"), "[key]", keyName));
  }
}

// Without this, a page closed during a wait would leave the capture flag set and the remap would
// stay bypassed.
void ControlsPanel::onDisable() {
  if (!capturing_.empty()) CancelRebind();
}

// Starting another action during a wait replaces the first one. No binding is stored until
// update() receives a key.
void ControlsPanel::BeginRebind(const std::string& actionId) {
  const ControlAction* action = ControlBindings::find(actionId);
  if (!action || !action->rebindable) return;
  capturing_ = actionId;
  // With a click in frame 100, update() first looks for a key in frame 101.
  captureFrame_ = engine::Time::frameCount();
  // From here the event filter passes physical input unchanged, so a key that is routed to another
  // one is seen as itself.
  ControlBindings::setCapturing(true);
  setStatus(
      replaced(engine::Localization::text("settings.controls.pressKey"), "[action]", actionName(actionId)));
  refreshRows();
}

void ControlsPanel::CancelRebind() {
  finishRebind();
  setStatus("");
}

// capturing_ is cleared before the refresh, or the row would keep its dots.
void ControlsPanel::finishRebind() {
  capturing_.clear();
  ControlBindings::setCapturing(false);
  refreshRows();
}

// The rows are refreshed a second time because finishRebind() drew them from the bindings before
// the reset. The widgets need loadValues() too, as ControlBindings does not notify them.
void ControlsPanel::ResetDefaults() {
  finishRebind();
  ControlBindings::resetDefaults();
  loadValues();
  refreshRows();
  setStatus("");
}

void ControlsPanel::OnMouseSensitivity(float value) {
  ControlBindings::setMouseSensitivity(value);
  // Reads the value back, so the label shows the clamped sensitivity: a slider value of 4 appears
  // as 3.0x.
  if (auto* t = mouseSensitivityValue.get())
    t->setText(fmt::format("{:.1f}x", ControlBindings::mouseSensitivity()));
}
void ControlsPanel::OnInvertLook(bool on) { ControlBindings::setInvertLook(on); }
void ControlsPanel::OnSprintToggle(bool on) { ControlBindings::setSprintToggle(on); }
void ControlsPanel::OnScopeToggle(bool on) { ControlBindings::setScopeToggle(on); }

void ControlsPanel::OnTouchSensitivity(float value) {
  // A whole number, so the graphics panel (which reads it as an int) understands it too.
  const float whole = std::round(value);
  // A slider value of 12.6 is stored, passed on and shown as 13.
  engine::Prefs::setFloat("CameraSensitivity", whole);
  engine::Prefs::save();
  if (Mobile_TouchInput* touch = Mobile_TouchInput::Instance.get().get()) touch->UpdateSensitivity(whole);
  if (auto* t = touchSensitivityValue.get()) t->setText(fmt::format("{:.0f}", whole));
}

void ControlsPanel::setStatus(const std::string& text) {
  if (auto* t = statusText.get()) t->setText(text);
}

// The strings are separate from the C++ names: renaming a member does not change the name it is
// registered under.
void ControlsPanel::reflect(engine::TypeBuilder<ControlsPanel>& t) {
  t.field("rowTemplate", &ControlsPanel::rowTemplate);
  t.field("rowParent", &ControlsPanel::rowParent);
  t.field("rowHeight", &ControlsPanel::rowHeight);
  t.field("rowsPerColumn", &ControlsPanel::rowsPerColumn);
  t.field("columnWidth", &ControlsPanel::columnWidth);
  t.field("mouseSensitivitySlider", &ControlsPanel::mouseSensitivitySlider);
  t.field("mouseSensitivityValue", &ControlsPanel::mouseSensitivityValue);
  t.field("invertLookToggle", &ControlsPanel::invertLookToggle);
  t.field("sprintToggle", &ControlsPanel::sprintToggle);
  t.field("scopeToggle", &ControlsPanel::scopeToggle);
  t.field("touchSensitivitySlider", &ControlsPanel::touchSensitivitySlider);
  t.field("touchSensitivityValue", &ControlsPanel::touchSensitivityValue);
  t.field("statusText", &ControlsPanel::statusText);
  t.op("BeginRebind", &ControlsPanel::BeginRebind);
  t.op("CancelRebind", &ControlsPanel::CancelRebind);
  t.op("ResetDefaults", &ControlsPanel::ResetDefaults);
  t.op("OnMouseSensitivity", &ControlsPanel::OnMouseSensitivity);
  t.op("OnInvertLook", &ControlsPanel::OnInvertLook);
  t.op("OnSprintToggle", &ControlsPanel::OnSprintToggle);
  t.op("OnScopeToggle", &ControlsPanel::OnScopeToggle);
  t.op("OnTouchSensitivity", &ControlsPanel::OnTouchSensitivity);
}
