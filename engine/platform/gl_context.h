// GlContext: the OpenGL 3.3 core context of a Window, created through SDL and loaded through
// libepoxy (which resolves every GL entry point on first use, so nothing else needs an init call).
// The Window creates and owns it; the renderer only asks whether it is current and swaps.
// Main thread only: a GL context is bound to the thread that made it current.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class GlContext {
 public:
  // Makes a 3.3 core context for `window` and makes it current; nullptr (and an error in the
  // log) when the driver cannot give one.
  static std::unique_ptr<GlContext> create(SDL_Window* window);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  void makeCurrent();
  void swap();
  // 0 = immediate, 1 = wait for the display; -1 asks for adaptive sync and falls back to 1.
  bool setSwapInterval(int interval);
  int swapInterval() const;

  // "4.5 (Core Profile) Mesa 22.3.6" and "llvmpipe (LLVM 15.0.6, 256 bits)", for the log.
  const std::string& version() const { return version_; }
  const std::string& renderer() const { return renderer_; }

 private:
  GlContext() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  std::string version_;
  std::string renderer_;
};

}  // namespace engine
