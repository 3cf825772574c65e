/*
 * Keeps plain, unowned pointers to the current engine's render components, so each must be removed
 * before it dies. Adding one twice has no effect, and neither does removing one that is not
 * listed.
 */
#include "engine/render/render_registry.h"

#include "engine/core/engine_context.h"

#include <algorithm>

namespace engine {

namespace {
template <class T>
void addOnce(std::vector<T*>& v, T* p) {
  if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
template <class T>
void erase(std::vector<T*>& v, T* p) {
  // std::remove closes the gap and keeps the rest in order; the vector's erase then cuts the
  // leftover tail.
  v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
}  // namespace

RenderRegistry& RenderRegistry::instance() { return EngineContext::current().get<RenderRegistry>(); }

void RenderRegistry::add(Camera* c) { addOnce(cameras_, c); }
void RenderRegistry::remove(Camera* c) { erase(cameras_, c); }
void RenderRegistry::add(Light* l) { addOnce(lights_, l); }
void RenderRegistry::remove(Light* l) { erase(lights_, l); }
void RenderRegistry::add(Renderer* r) { addOnce(renderers_, r); }
void RenderRegistry::remove(Renderer* r) { erase(renderers_, r); }
void RenderRegistry::add(RenderSettings* s) { addOnce(settings_, s); }
void RenderRegistry::remove(RenderSettings* s) { erase(settings_, s); }

}  // namespace engine
