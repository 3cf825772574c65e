/*
 * Opens the SDL window with its OpenGL context and keeps the cached size, focus, full-screen and
 * cursor state in step with SDL. create() goes from video system to GL attributes to window to
 * context, since each step rests on the one before. pollEvents() then drains the queue: an event
 * passes through handle(), which updates the state and fires the resize and focus callbacks,
 * before the caller's handler gets it. Size changes are found by comparing width_ and height_
 * before and after refreshSize().
 */
#include "engine/platform/window.h"

#include "engine/core/log.h"
#include "engine/platform/gl_context.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

std::unique_ptr<Window> Window::create(const WindowConfig& config) {
  // The video system stays up once started: closing it unloads the GL driver, and a window made
  // again later (tests, a renderer restart) would pay for loading it anew.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::error("Could not start the video system: {}", SDL_GetError());
    return nullptr;
  }
  // SDL reads these attributes while it creates the window and context, so they must be set before
  // SDL_CreateWindow; setting them later has no effect on this window.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // A request of 4 gives one multisample buffer with 4 samples; 0 or a negative number gives 0 and
  // 0, which turns multisampling off.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, config.msaaSamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, std::max(0, config.msaaSamples));

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int w = std::max(1, config.width);
  int h = std::max(1, config.height);
  SDL_Window* sdl =
      SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!sdl) {
    Log::error("Could not open a {}x{} window: {}", w, h, SDL_GetError());
    return nullptr;
  }
  // std::make_unique cannot reach the private constructor, hence the plain new.
  std::unique_ptr<Window> win(new Window());
  // The window is handed over before the context is made, so the early return below destroys it
  // through ~Window().
  win->window_ = sdl;
  win->fullscreen_ = config.fullscreen;
  win->gl_ = GlContext::create(sdl);
  if (!win->gl_) return nullptr;
  win->setVsync(config.vsync);
  // Read now so width() and height() are right before the first event arrives.
  win->refreshSize();
  // A hidden window starts without focus, so a cursor lock asked for now is only remembered until
  // focus is gained.
  win->focused_ = !config.hidden;
  Log::info("OpenGL {} on {}", win->gl_->version(), win->gl_->renderer());
  return win;
}

// Relative mouse mode is SDL-wide and would outlive the window, so it is released here. The GL
// context must go before the window it was made for.
Window::~Window() {
  if (cursorLocked_) SDL_SetRelativeMouseMode(SDL_FALSE);
  gl_.reset();
  if (window_) SDL_DestroyWindow(window_);
}

// A side reported as 0 is raised to 1, so code that divides by the height to get an aspect ratio
// does not divide by zero.
void Window::refreshSize() {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  width_ = std::max(1, width_);
  height_ = std::max(1, height_);
}

void Window::handle(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    quitRequested_ = true;
    return;
  }
  if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window_)) return;
  switch (e.window.event) {
    // One resize can arrive as both events. The second finds the size unchanged, so the callback
    // fires once. The size is read again because the event carries window units, not drawable
    // pixels.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: {
      int oldW = width_, oldH = height_;
      refreshSize();
      if ((oldW != width_ || oldH != height_) && onResize_) onResize_(width_, height_);
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: {
      bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
      // Repeated reports of the same state stop here, so onFocus_ hears of real changes only.
      if (focused == focused_) break;
      focused_ = focused;
      // A locked cursor is given back to the desktop while the game is in the background and
      // taken again on return, so alt-tab never leaves the mouse trapped.
      if (cursorLocked_) SDL_SetRelativeMouseMode(focused ? SDL_TRUE : SDL_FALSE);
      if (onFocus_) onFocus_(focused);
      break;
    }
    case SDL_WINDOWEVENT_CLOSE:
      quitRequested_ = true;
      break;
    default:
      break;
  }
}

void Window::pollEvents(const std::function<void(const SDL_Event&)>& handler) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Runs before the handler, so the handler already sees the new size, focus and quit state.
    handle(e);
    if (handler) handler(e);
  }
}

void Window::swap() { gl_->swap(); }

void Window::setFullscreen(bool fullscreen) {
  // On failure fullscreen_ keeps its old value and so still describes the actual window.
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::warning("Could not switch full screen {}: {}", fullscreen ? "on" : "off", SDL_GetError());
    return;
  }
  fullscreen_ = fullscreen;
  refreshSize();
}

void Window::setResolution(int width, int height, bool fullscreen) {
  if (width <= 0 || height <= 0) {
    Log::warning("Ignoring resolution {}x{}: both sides must be positive", width, height);
    return;
  }
  if (fullscreen) {
    SDL_DisplayMode want{};
    want.w = width;
    want.h = height;
    SDL_DisplayMode got{};
    // SDL returns a negative index on error; the first display is used then.
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    // SDL looks for a mode at least as large as the one wanted and returns null when all are
    // smaller, as with 2560x1440 on a 1920x1080 display. The zeroed format and refresh rate mean
    // "as on the desktop".
    if (SDL_GetClosestDisplayMode(display, &want, &got)) {
      SDL_SetWindowDisplayMode(window_, &got);
      if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0)
        Log::warning("Could not switch to full screen {}x{}: {}", got.w, got.h, SDL_GetError());
      else
        fullscreen_ = true;
    } else {
      Log::warning("The display has no mode near {}x{}; staying at the current one", width, height);
    }
  } else {
    // Full screen has to end first, because SDL_SetWindowSize does not resize a window that is in
    // full screen.
    if (fullscreen_) SDL_SetWindowFullscreen(window_, 0);
    fullscreen_ = false;
    SDL_SetWindowSize(window_, width, height);
  }
  // The callback fires at once instead of waiting for the event. When that event comes, handle()
  // finds the size already equal and does not fire again.
  int oldW = width_, oldH = height_;
  refreshSize();
  if ((oldW != width_ || oldH != height_) && onResize_) onResize_(width_, height_);
}

std::vector<DisplayMode> Window::displayModes() const {
  std::vector<DisplayMode> out;
  int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  int n = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
    // Modes that differ only in refresh rate share one entry: 1920x1080 at 60 and at 144 Hz
    // becomes 1920x1080 at 144.
    auto same = std::find_if(out.begin(), out.end(),
                             [&](const DisplayMode& d) { return d.width == m.w && d.height == m.h; });
    if (same != out.end())
      same->refreshRate = std::max(same->refreshRate, m.refresh_rate);
    else
      out.push_back({m.w, m.h, m.refresh_rate});
  }
  std::sort(out.begin(), out.end(), [](const DisplayMode& a, const DisplayMode& b) {
    return a.width != b.width ? a.width > b.width : a.height > b.height;
  });
  // Also reached when SDL reports an error, since a negative n skips the loop; callers get at
  // least one entry.
  if (out.empty()) out.push_back(desktopMode());
  return out;
}

DisplayMode Window::desktopMode() const {
  SDL_DisplayMode m{};
  int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  if (SDL_GetDesktopDisplayMode(display, &m) != 0) return {width_, height_, 0};
  return {m.w, m.h, m.refresh_rate};
}

bool Window::setVsync(bool on) { return gl_->setSwapInterval(on ? 1 : 0); }

bool Window::vsync() const { return gl_->swapInterval() != 0; }

void Window::setCursorLocked(bool locked) {
  cursorLocked_ = locked;
  // Without focus a lock is only stored in cursorLocked_, and the focus-gained event applies it.
  // An unlock takes effect at once, focused or not.
  if (focused_ || !locked) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor(locked || !cursorVisible_ ? SDL_DISABLE : SDL_ENABLE);
}

void Window::setCursorVisible(bool visible) {
  cursorVisible_ = visible;
  // Same rule as in setCursorLocked(): the cursor shows only when it is both unlocked and wanted
  // visible, so the two setters may be called in either order.
  SDL_ShowCursor(cursorLocked_ || !visible ? SDL_DISABLE : SDL_ENABLE);
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

}  // namespace engine
