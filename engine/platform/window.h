// Window: the game's one SDL2 window with its OpenGL 3.3 core context. It switches between
// windowed and full screen, changes resolution, lists the display's modes, sets vertical sync,
// locks and hides the mouse cursor, and pumps SDL events. Events the window handles itself
// (resize, focus, close) update its state and fire its callbacks; every event is also passed to
// the caller of pollEvents so the input module can convert it.
//
// The application creates one Window at start-up (never in headless mode) and keeps it for the
// whole run; the renderer draws into it. A hidden window (WindowConfig::hidden) has a working GL
// context and is used by the render tests under Xvfb. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {

class GlContext;

struct WindowConfig {
  std::string title = "Hollowrun";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;  // desktop-resolution full screen
  bool resizable = true;
  bool hidden = false;  // no visible window (render tests); the GL context works as usual
  bool vsync = true;
  int msaaSamples = 0;  // default framebuffer samples; the renderer does its own MSAA
};

struct DisplayMode {
  int width = 0;
  int height = 0;
  int refreshRate = 0;  // Hz, 0 when the display does not say
  bool operator==(const DisplayMode&) const = default;
};

class Window {
 public:
  // Opens the window and its GL context; nullptr (and an error in the log) when SDL's video
  // system or the GL driver is not available.
  static std::unique_ptr<Window> create(const WindowConfig& config = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles pending events and hands each to `handler` (which may be empty).
  void pollEvents(const std::function<void(const SDL_Event&)>& handler = {});
  void swap();

  // Drawable size in pixels (differs from the window size on high-DPI screens).
  int width() const { return width_; }
  int height() const { return height_; }
  bool fullscreen() const { return fullscreen_; }
  void setFullscreen(bool fullscreen);
  // Windowed: resizes the window. Full screen: picks the closest display mode.
  void setResolution(int width, int height, bool fullscreen);
  // The display's modes, largest first, without duplicates (refresh rates merged to the best).
  std::vector<DisplayMode> displayModes() const;
  DisplayMode desktopMode() const;

  bool setVsync(bool on);
  bool vsync() const;

  // A locked cursor is hidden and reports relative motion only (first-person look).
  void setCursorLocked(bool locked);
  bool cursorLocked() const { return cursorLocked_; }
  void setCursorVisible(bool visible);
  bool cursorVisible() const { return cursorVisible_; }

  bool hasFocus() const { return focused_; }
  // Set when the user closed the window (or the OS asked the game to quit).
  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }

  void setTitle(const std::string& title);
  void setFocusCallback(std::function<void(bool focused)> cb) { onFocus_ = std::move(cb); }
  void setResizeCallback(std::function<void(int w, int h)> cb) { onResize_ = std::move(cb); }

  GlContext& gl() { return *gl_; }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window() = default;
  void refreshSize();
  void handle(const SDL_Event& e);

  SDL_Window* window_ = nullptr;
  std::unique_ptr<GlContext> gl_;
  int width_ = 0;
  int height_ = 0;
  bool fullscreen_ = false;
  bool cursorLocked_ = false;
  bool cursorVisible_ = true;
  bool focused_ = true;
  bool quitRequested_ = false;
  std::function<void(bool)> onFocus_;
  std::function<void(int, int)> onResize_;
};

}  // namespace engine
