#include "engine/platform/gl_context.h"

#include "engine/core/log.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace engine {

std::unique_ptr<GlContext> GlContext::create(SDL_Window* window) {
  if (!window) return nullptr;
  SDL_GLContext ctx = SDL_GL_CreateContext(window);
  if (!ctx) {
    Log::error("Could not create an OpenGL 3.3 core context: {}", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<GlContext> out(new GlContext());
  out->window_ = window;
  out->context_ = ctx;
  SDL_GL_MakeCurrent(window, ctx);
  int major = epoxy_gl_version() / 10;
  int minor = epoxy_gl_version() % 10;
  if (major < 3 || (major == 3 && minor < 3)) {
    Log::error("OpenGL {}.{} is too old: the renderer needs 3.3 core", major, minor);
    return nullptr;  // destructor deletes the context
  }
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
  };
  out->version_ = str(GL_VERSION);
  out->renderer_ = str(GL_RENDERER);
  return out;
}

GlContext::~GlContext() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

void GlContext::makeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void GlContext::swap() { SDL_GL_SwapWindow(window_); }

bool GlContext::setSwapInterval(int interval) {
  if (SDL_GL_SetSwapInterval(interval) == 0) return true;
  // Adaptive sync is optional; plain vsync is the sensible fallback.
  if (interval < 0 && SDL_GL_SetSwapInterval(1) == 0) return true;
  // Common on virtual displays and software GL, and harmless (frames are simply not synced):
  // said once per run, as information.
  static bool told = false;
  if (!told) Log::info("Vertical sync setting {} is not supported here: {}", interval, SDL_GetError());
  told = true;
  return false;
}

int GlContext::swapInterval() const { return SDL_GL_GetSwapInterval(); }

}  // namespace engine
