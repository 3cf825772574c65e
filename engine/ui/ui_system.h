// UiSystem: the user interface's place in the frame. installUi adds it to an Engine (after
// installInput, so input is latched first). At the start of every frame it lays out every
// enabled root canvas for the current Screen size and runs the EventSystem over this frame's
// mouse and touches, so button calls, slider changes and the touch controls' virtual input
// happen before any update(). Drawing is separate: buildDrawLists fills one list per canvas
// (what the GL pass in ui_gl_renderer.h draws; tests read the lists directly).
//
// Mobile mode (touch controls shown) is, in order: UiConfig::mobile when set, the input
// system's mobile flag (--mobile), else whether the platform is a phone. Main thread only.
#pragma once

#include "engine/core/engine_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_draw_list.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Engine;

struct UiConfig {
  std::optional<bool> mobile;
};

class UiSystem : public EngineSystem {
 public:
  UiSystem(Engine& engine, UiConfig config = {});
  ~UiSystem() override;

  void beginFrame() override;
  void sceneUnloading(Scene& scene) override;

  // Lays out the canvases for a w×h screen and runs `pointers` through the event system
  // (beginFrame does this with the live input and the Screen size).
  void processPointers(const std::vector<PointerSample>& pointers, int screenWidth, int screenHeight);
  // One list per enabled root canvas, in draw order (bottom first).
  void buildDrawLists(int screenWidth, int screenHeight, std::vector<UiDrawList>& lists);

  // Enabled root canvases in draw order (sortOrder, then the order they were enabled).
  std::vector<Canvas*> canvases() const;
  EventSystem& events() { return events_; }
  bool mobile() const;
  // Overrides the mobile decision (nullopt: back to input / platform). Controls already
  // switched off by it stay off; it is meant for start-up and tests.
  void setMobile(std::optional<bool> mobile) { config_.mobile = mobile; }

  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);
  uint64_t nextEnableOrder() { return ++enableCounter_; }

  // The current engine's UiSystem, or nullptr.
  static UiSystem* current();
  // mobile() of the current UiSystem, or of the platform when there is none.
  static bool mobileMode();

 private:
  void collectLivePointers(std::vector<PointerSample>& out) const;
  void collectCanvases(std::vector<Canvas*>& out) const;

  Engine& engine_;
  UiConfig config_;
  std::vector<Canvas*> canvases_;
  // Per-frame working lists, kept so that a steady frame allocates nothing.
  std::vector<PointerSample> livePointers_;
  std::vector<Canvas*> eventCanvases_;
  std::vector<Canvas*> drawCanvases_;
  EventSystem events_;
  uint64_t enableCounter_ = 0;
};

// Adds the UiSystem to `engine` (once; a second call returns the first).
UiSystem& installUi(Engine& engine, UiConfig config = {});
// Registers every UI component type and structure with the reflection registry. Safe twice.
void registerUiTypes();

}  // namespace engine
