// RenderRegistry: the lists of active cameras, lights and renderers the renderer draws from.
// Components add themselves in onEnable and remove themselves in onDisable, so the lists hold
// exactly the live, active and enabled ones. Each engine has its own (instance() is the current
// engine's).
// The registry also counts changes to static renderers so the static batches know when to
// rebuild. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Light;
class Renderer;
class RenderSettings;

class RenderRegistry {
 public:
  static RenderRegistry& instance();

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<RenderSettings*>& settings() const { return settings_; }

  void add(Camera* c);
  void remove(Camera* c);
  void add(Light* l);
  void remove(Light* l);
  void add(Renderer* r);
  void remove(Renderer* r);
  void add(RenderSettings* s);
  void remove(RenderSettings* s);

  // Bumped whenever a static mesh renderer appears, goes, or changes its mesh or material.
  uint64_t staticVersion() const { return staticVersion_; }
  void staticChanged() { ++staticVersion_; }

 private:
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<Renderer*> renderers_;
  std::vector<RenderSettings*> settings_;
  uint64_t staticVersion_ = 1;
};

}  // namespace engine
