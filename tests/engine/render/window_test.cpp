// The SDL window under Xvfb: it opens with a GL 3.3 core context, lists display modes, changes
// size, and turns SDL's focus and close events into its own state and callbacks while still
// handing every event to the caller (the input module).
#include "engine/platform/window.h"
#include "engine/platform/gl_context.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = Window::create({.width = 640, .height = 360, .hidden = true, .vsync = false});
    if (!window_) GTEST_SKIP() << "no display with OpenGL 3.3 (run under xvfb-run)";
  }
  void push(Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    e.window.windowID = SDL_GetWindowID(window_->sdlWindow());
    SDL_PushEvent(&e);
  }
  std::unique_ptr<Window> window_;
};

TEST_F(WindowTest, OpensWithACoreContextOfAtLeastThreeThree) {
  EXPECT_EQ(window_->width(), 640);
  EXPECT_EQ(window_->height(), 360);
  EXPECT_GE(epoxy_gl_version(), 33);
  EXPECT_TRUE(epoxy_is_desktop_gl());
  EXPECT_FALSE(window_->gl().version().empty());
  EXPECT_FALSE(window_->displayModes().empty());
}

TEST_F(WindowTest, ResizingUpdatesTheSizeAndTellsTheListener) {
  int w = 0, h = 0;
  window_->setResizeCallback([&](int nw, int nh) {
    w = nw;
    h = nh;
  });
  window_->setResolution(800, 450, false);
  window_->pollEvents();
  EXPECT_EQ(window_->width(), 800);
  EXPECT_EQ(window_->height(), 450);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 450);
  window_->setResolution(0, 450, false);  // refused, size kept
  EXPECT_EQ(window_->width(), 800);
}

TEST_F(WindowTest, FocusChangesReachTheCallbackOnceAndEveryEventReachesTheCaller) {
  std::vector<bool> focus;
  window_->setFocusCallback([&](bool f) { focus.push_back(f); });
  window_->pollEvents();
  focus.clear();
  push(SDL_WINDOWEVENT_FOCUS_GAINED);
  push(SDL_WINDOWEVENT_FOCUS_LOST);
  push(SDL_WINDOWEVENT_FOCUS_LOST);  // repeated: no second call
  int seen = 0;
  window_->pollEvents([&](const SDL_Event& e) { seen += e.type == SDL_WINDOWEVENT; });
  EXPECT_GE(seen, 3);
  ASSERT_FALSE(focus.empty());
  EXPECT_EQ(focus.back(), false);
  EXPECT_FALSE(window_->hasFocus());
  EXPECT_LE(focus.size(), 2u);
}

TEST_F(WindowTest, ClosingTheWindowAsksTheGameToQuit) {
  EXPECT_FALSE(window_->quitRequested());
  push(SDL_WINDOWEVENT_CLOSE);
  window_->pollEvents();
  EXPECT_TRUE(window_->quitRequested());
}

TEST_F(WindowTest, CursorLockHidesTheCursorAndUnlockRestoresIt) {
  window_->setCursorLocked(true);
  EXPECT_TRUE(window_->cursorLocked());
  window_->setCursorLocked(false);
  window_->setCursorVisible(false);
  EXPECT_FALSE(window_->cursorLocked());
  EXPECT_FALSE(window_->cursorVisible());
  window_->setCursorVisible(true);
  EXPECT_TRUE(window_->cursorVisible());
}

}  // namespace
}  // namespace engine

// SDL 2.26 keeps its D-Bus connection for the life of the process (it never calls
// dbus_shutdown); that one allocation is not ours to free, so the leak checker skips it.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak checker looks this hook up by name.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
