// Screen: the size of the game's drawing area, the display modes it can switch to, and full
// screen. Game code (the graphics settings panel, layout code) calls the static functions; they
// forward to a ScreenBackend. The window module installs its SDL backend when it opens the
// window; until then, and in headless runs, an in-memory backend keeps the values (1280×720,
// windowed, a list of common modes). The backend and the values belong to the current engine
// (engine/core/engine_context.h): set the backend once the engine exists. Main thread only.
#pragma once

#include <memory>
#include <vector>

namespace engine {

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;  // Hz
  bool operator==(const Resolution&) const = default;
};

// What the window module implements. Sizes are in the same pixels as mouse and touch positions.
class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Modes the display supports, smallest first, no duplicates.
  virtual std::vector<Resolution> resolutions() const = 0;
  // The mode the display runs in now (the desktop's mode while windowed).
  virtual Resolution currentResolution() const = 0;
  virtual bool fullScreen() const = 0;
  virtual void setFullScreen(bool fullScreen) = 0;
  // Width and height are positive (the Screen facade checks).
  virtual void setResolution(int width, int height, bool fullScreen) = 0;
};

// Keeps everything in memory: headless runs and tests.
class HeadlessScreenBackend : public ScreenBackend {
 public:
  HeadlessScreenBackend(int width = 1280, int height = 720, std::vector<Resolution> modes = defaultModes());
  static std::vector<Resolution> defaultModes();

  int width() const override { return width_; }
  int height() const override { return height_; }
  std::vector<Resolution> resolutions() const override { return modes_; }
  Resolution currentResolution() const override;
  bool fullScreen() const override { return fullScreen_; }
  void setFullScreen(bool fullScreen) override { fullScreen_ = fullScreen; }
  void setResolution(int width, int height, bool fullScreen) override;

 private:
  int width_;
  int height_;
  bool fullScreen_ = false;
  std::vector<Resolution> modes_;
};

class Screen {
 public:
  static int width();
  static int height();
  static std::vector<Resolution> resolutions();
  static Resolution currentResolution();
  static bool fullScreen();
  static void setFullScreen(bool fullScreen);
  // A width or height of 0 or less is refused with a warning.
  static void setResolution(int width, int height, bool fullScreen);

  // The window module's backend; it must outlive its use, and the window calls
  // setBackend(nullptr) before it goes away. nullptr returns to the in-memory backend.
  static void setBackend(ScreenBackend* backend);
  static ScreenBackend& backend();
  // Back to a fresh in-memory backend of the given size (tests, headless start).
  static void resetHeadless(int width = 1280, int height = 720);
};

}  // namespace engine
