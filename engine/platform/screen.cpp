/*
 * Routes the static Screen calls to one backend, looked up anew on each call: the installed one if
 * the pointer is set, else an in-memory one held by value in the current engine's state. Switching
 * backends copies no values between them.
 */
#include "engine/platform/screen.h"

#include "engine/core/engine_context.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// The screen of the current run: the window's backend once the application sets one, else a
// headless screen.
struct ScreenState {
  HeadlessScreenBackend headless;
  ScreenBackend* backend = nullptr;
};
ScreenState& state() { return EngineContext::current().get<ScreenState>(); }
HeadlessScreenBackend& headless() { return state().headless; }
}  // namespace

HeadlessScreenBackend::HeadlessScreenBackend(int width, int height, std::vector<Resolution> modes)
    : width_(width), height_(height), modes_(std::move(modes)) {}

std::vector<Resolution> HeadlessScreenBackend::defaultModes() {
  return {{640, 480, 60},  {800, 600, 60},  {1024, 768, 60},  {1280, 720, 60},
          {1366, 768, 60}, {1600, 900, 60}, {1920, 1080, 60}, {2560, 1440, 60}};
}

// Gives the size last set, which need not be in the mode list; the refresh rate is that of the
// last mode, or 60 without modes.
Resolution HeadlessScreenBackend::currentResolution() const {
  return {width_, height_, modes_.empty() ? 60 : modes_.back().refreshRate};
}

void HeadlessScreenBackend::setResolution(int width, int height, bool fullScreen) {
  width_ = width;
  height_ = height;
  fullScreen_ = fullScreen;
}

ScreenBackend& Screen::backend() {
  ScreenState& s = state();
  return s.backend ? *s.backend : s.headless;
}
void Screen::setBackend(ScreenBackend* backend) { state().backend = backend; }

// Clearing the pointer makes backend() fall back to the in-memory screen; assigning a new one also
// restores windowed mode and the default mode list.
void Screen::resetHeadless(int width, int height) {
  state().backend = nullptr;
  headless() = HeadlessScreenBackend(width, height);
}

int Screen::width() { return backend().width(); }
int Screen::height() { return backend().height(); }
std::vector<Resolution> Screen::resolutions() { return backend().resolutions(); }
Resolution Screen::currentResolution() { return backend().currentResolution(); }
bool Screen::fullScreen() { return backend().fullScreen(); }
void Screen::setFullScreen(bool fullScreen) { backend().setFullScreen(fullScreen); }

void Screen::setResolution(int width, int height, bool fullScreen) {
  // One bad side refuses the whole request: 0x720 leaves the size and the full-screen setting as
  // they were.
  if (width <= 0 || height <= 0) {
    Log::warning("Screen.setResolution: {}x{} is not a size; the resolution stays {}x{}", width, height,
                 Screen::width(), Screen::height());
    return;
  }
  backend().setResolution(width, height, fullScreen);
}

}  // namespace engine
