// GraphicsScript: the graphics panel of the options. Before its first frame it fills the
// resolution dropdown with the modes the display really offers ("1920 x 1080"), with the mode
// the game runs at selected, sets the sensitivity slider from the stored "CameraSensitivity"
// (4 when none is stored), and fills the optional quality dropdown and full-screen toggle from
// the engine's current state. The panel's controls call SetResolution, SetQuality and
// FullScreen. While the panel is open the quality dropdown follows adaptive changes made by
// FpsManager. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/platform/screen.h"

#include <string>
#include <vector>

namespace engine {
class Dropdown;
class GameObject;
class Slider;
class Text;
class Toggle;
}  // namespace engine

class GraphicsScript : public engine::Behaviour {
 public:
  static constexpr int kDefaultSensitivity = 4;

  engine::Ref<engine::Dropdown> resolutionDropdown;
  engine::Ref<engine::Slider> sensitivitySlider;
  engine::Ref<engine::Text> sensitivityValueText;  // not written here
  engine::Ref<engine::GameObject> Off;             // shown while the game is windowed
  std::vector<engine::Resolution> resolutions;
  // Optional: filled with the quality level names, the level in use selected.
  engine::Ref<engine::Dropdown> qualityDropdown;
  // Optional: set to the full-screen state at start.
  engine::Ref<engine::Toggle> fullScreenToggle;

  void start() override;
  void update() override;

  void SetResolution(int resolutionIndex);
  void SetQuality(int qualityIndex);
  void FullScreen(bool isFullscreen);

  // "1920 x 1080".
  static std::string resolutionLabel(const engine::Resolution& r);
  // Index of the last entry of `list` of the given size; 0 when there is none.
  static int indexOfSize(const std::vector<engine::Resolution>& list, int width, int height);

  static constexpr const char* kTypeName = "GraphicsScript";
  static void reflect(engine::TypeBuilder<GraphicsScript>& t);
};
