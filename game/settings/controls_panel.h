// ControlsPanel: the controls page of the options. It builds one row per action from
// `rowTemplate` (the action's name, a button showing its key, the controller button that does
// it), and wires the look sensitivity, invert-look and hold-or-toggle controls to
// ControlBindings. Clicking a key button waits for the next key or mouse button (Escape
// cancels): a free key is stored and applied at once, a key another action uses is refused and
// the status line names that action. On phones the touch-look sensitivity slider stores
// "CameraSensitivity", which the touch look reads. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Slider;
class Text;
class Toggle;
}  // namespace engine

class ControlsPanel : public engine::Behaviour {
 public:
  static constexpr float kDefaultTouchSensitivity = 13.0f;  // the touch look's own default

  engine::Ref<engine::GameObject> rowTemplate;  // children "Label", "Key" (a Button with "Text"), "Pad"
  engine::Ref<engine::GameObject> rowParent;
  float rowHeight = 46.0f;  // canvas units
  int rowsPerColumn = 8;
  float columnWidth = 660.0f;
  engine::Ref<engine::Slider> mouseSensitivitySlider;
  engine::Ref<engine::Text> mouseSensitivityValue;
  engine::Ref<engine::Toggle> invertLookToggle;
  engine::Ref<engine::Toggle> sprintToggle;
  engine::Ref<engine::Toggle> scopeToggle;
  engine::Ref<engine::Slider> touchSensitivitySlider;
  engine::Ref<engine::Text> touchSensitivityValue;
  engine::Ref<engine::Text> statusText;

  void start() override;
  void update() override;
  void onDisable() override;

  void BeginRebind(const std::string& actionId);
  void CancelRebind();
  void ResetDefaults();
  void OnMouseSensitivity(float value);
  void OnInvertLook(bool on);
  void OnSprintToggle(bool on);
  void OnScopeToggle(bool on);
  void OnTouchSensitivity(float value);

  // The action waiting for a key ("" when none).
  const std::string& rebinding() const { return capturing_; }
  // Shows every row's key again (after a change made elsewhere).
  void refreshRows();

  static constexpr const char* kTypeName = "ControlsPanel";
  static void reflect(engine::TypeBuilder<ControlsPanel>& t);

 private:
  void buildRows();
  void loadValues();
  void setStatus(const std::string& text);
  void finishRebind();

  struct Row {
    std::string actionId;
    engine::Ref<engine::Text> keyText;
  };
  std::vector<Row> rows_;
  std::string capturing_;
  uint64_t captureFrame_ = 0;
  bool built_ = false;
};
