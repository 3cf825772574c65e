/*
 * Fills the graphics controls from the engine's present state and carries the player's changes
 * back to it. start builds the resolution list and the dropdown labels in the same order, so a
 * dropdown index is also an index into `resolutions`, which SetResolution relies on. update pulls
 * the quality dropdown back to the engine's level, while FullScreen keeps the Off object opposite
 * to the full-screen state.
 */
#include "game/settings/graphics_script.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/quality.h"
#include "engine/storage/prefs.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

void GraphicsScript::start() {
  if (engine::Slider* slider = sensitivitySlider.get()) {
    const int stored = engine::Prefs::hasKey("CameraSensitivity")
                           ? engine::Prefs::getInt("CameraSensitivity", kDefaultSensitivity)
                           : kDefaultSensitivity;
    slider->setValue(static_cast<float>(stored));
  }

  resolutions = engine::Screen::resolutions();
  // The size the game draws at: in a window that is the window, not the desktop behind it.
  const int current = indexOfSize(resolutions, engine::Screen::width(), engine::Screen::height());
  if (engine::Dropdown* dropdown = resolutionDropdown.get()) {
    dropdown->clearOptions();
    std::vector<std::string> labels;
    labels.reserve(resolutions.size());
    for (const engine::Resolution& r : resolutions) labels.push_back(resolutionLabel(r));
    dropdown->addOptions(labels);
    // Selected without notification, so that filling the panel does not itself request a
    // resolution change. The same holds for the quality dropdown and the toggle below.
    dropdown->setValueWithoutNotify(current);
    dropdown->refreshShownValue();
  }

  if (engine::Dropdown* quality = qualityDropdown.get()) {
    quality->clearOptions();
    quality->addOptions(engine::Quality::names());
    quality->setValueWithoutNotify(engine::Quality::qualityLevel());
    quality->refreshShownValue();
  }
  if (engine::Toggle* toggle = fullScreenToggle.get())
    toggle->setIsOnWithoutNotify(engine::Screen::fullScreen());
  if (engine::GameObject* off = Off.get()) off->setActive(!engine::Screen::fullScreen());
}

void GraphicsScript::update() {
  // The frame-rate manager may lower or raise the level while the panel is open.
  engine::Dropdown* quality = qualityDropdown.get();
  // An expanded list is left alone so the selection does not shift while the player is choosing;
  // it catches up in the first update after the list closes.
  if (quality && !quality->isExpanded() && quality->value() != engine::Quality::qualityLevel()) {
    quality->setValueWithoutNotify(engine::Quality::qualityLevel());
    quality->refreshShownValue();
  }
}

void GraphicsScript::SetResolution(int resolutionIndex) {
  // `resolutions` is empty until start has run, so a call before that also ends here with a
  // warning.
  if (resolutionIndex < 0 || resolutionIndex >= static_cast<int>(resolutions.size())) {
    engine::Log::warning("GraphicsScript on '{}': resolution {} is not in the list of {} modes",
                         gameObject().name(), resolutionIndex, resolutions.size());
    return;
  }
  const engine::Resolution& r = resolutions[resolutionIndex];
  // Only the size changes; the present full-screen state is passed back in.
  engine::Screen::setResolution(r.width, r.height, engine::Screen::fullScreen());
}

// The dropdown is filled from Quality::names() in order, so its option index serves directly as
// the level.
void GraphicsScript::SetQuality(int qualityIndex) { engine::Quality::setQualityLevel(qualityIndex); }

void GraphicsScript::FullScreen(bool isFullscreen) {
  engine::Screen::setFullScreen(isFullscreen);
  // Off follows the requested state, not a fresh reading of the screen state.
  if (engine::GameObject* off = Off.get()) off->setActive(!isFullscreen);
}

std::string GraphicsScript::resolutionLabel(const engine::Resolution& r) {
  return std::to_string(r.width) + " x " + std::to_string(r.height);
}

// The search runs on after a match, so the last of several equal sizes wins: with 1280 x 720, 1920
// x 1080, 1920 x 1080, a size of 1920 x 1080 gives 2. A result of 0 can mean the first entry or no
// match, as for a freely sized window or an empty list.
int GraphicsScript::indexOfSize(const std::vector<engine::Resolution>& list, int width, int height) {
  int found = 0;
  for (int i = 0; i < static_cast<int>(list.size()); ++i)
    if (list[i].width == width && list[i].height == height) found = i;
  return found;
}

void GraphicsScript::reflect(engine::TypeBuilder<GraphicsScript>& t) {
  t.field("resolutionDropdown", &GraphicsScript::resolutionDropdown);
  t.field("sensitivitySlider", &GraphicsScript::sensitivitySlider);
  t.field("sensitivityValueText", &GraphicsScript::sensitivityValueText);
  t.field("Off", &GraphicsScript::Off);
  t.field("qualityDropdown", &GraphicsScript::qualityDropdown);
  t.field("fullScreenToggle", &GraphicsScript::fullScreenToggle);
  t.op("SetResolution", &GraphicsScript::SetResolution);
  t.op("SetQuality", &GraphicsScript::SetQuality);
  t.op("FullScreen", &GraphicsScript::FullScreen);
}
