// The Screen facade's view of the real window: sizes, display modes and full screen.
#pragma once

#include "engine/platform/screen.h"
#include "engine/platform/window.h"

namespace hollowrun {

// Passes the Screen facade's calls on to one window held by reference, so that window must outlive
// this object. The two resolution queries defined in the .cpp file also put 60 in place of a
// refresh rate that isn't above zero.
class WindowScreen : public engine::ScreenBackend {
 public:
  explicit WindowScreen(engine::Window& window) : window_(window) {}
  int width() const override { return window_.width(); }
  int height() const override { return window_.height(); }
  std::vector<engine::Resolution> resolutions() const override;
  engine::Resolution currentResolution() const override;
  bool fullScreen() const override { return window_.fullscreen(); }
  void setFullScreen(bool fullScreen) override { window_.setFullscreen(fullScreen); }
  void setResolution(int width, int height, bool fullScreen) override {
    window_.setResolution(width, height, fullScreen);
  }

 private:
  engine::Window& window_;
};

}  // namespace hollowrun
