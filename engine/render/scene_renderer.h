// SceneRenderer: draws every camera's view of the registered renderers with OpenGL 3.3 core.
// Per camera: frustum culling, static batches, per-object lights (the brightest few near each
// draw), opaque geometry sorted by material, decals, then blended geometry far to near; the
// linear HDR image is tone-mapped into the window (or into the camera's render texture).
// Created by the RenderSystem once the window's GL context is current; main thread only.
#pragma once

#include "engine/render/gpu_resources.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_stats.h"
#include "engine/render/shader_program.h"
#include "engine/render/static_batcher.h"

#include <memory>
#include <vector>

namespace engine {

class Camera;
class Light;

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Loads the shaders; false (with errors in the log) when they do not build.
  bool init();
  // Draws all cameras into the default framebuffer of `screenWidth` x `screenHeight` pixels.
  void render(int screenWidth, int screenHeight);

  void setQuality(const RenderQuality& q);
  const RenderQuality& quality() const { return quality_; }
  const RenderStats& stats() const { return stats_; }
  GpuResources& gpu() { return gpu_; }
  const StaticBatcher& batcher() const { return batcher_; }

 private:
  struct FrameTarget {
    int width = 0, height = 0, samples = 0;
    unsigned msFbo = 0, msColor = 0, msDepth = 0;  // multisampled scene (when samples > 0)
    unsigned fbo = 0, colorTex = 0, depth = 0;     // resolved scene, read by the post pass
  };
  struct DrawItem;
  struct StreamGroup;
  struct LightSet;

  bool ensureTarget(FrameTarget& t, int w, int h, int samples);
  void releaseTarget(FrameTarget& t);
  void renderCamera(Camera& cam, FrameTarget& target, int vx, int vy, int vw, int vh);
  void postPass(FrameTarget& src, unsigned dstFbo, int dw, int dh, bool vignette);
  void useMaterial(const Material& m);
  void setLights(const Aabb& bounds, const std::vector<Light*>& candidates);
  void draw(const Mesh& mesh, const float* model, const float* normal3);
  Mesh& streamMesh();

  GpuResources gpu_;
  ShaderProgram standard_;
  ShaderProgram post_;
  StaticBatcher batcher_;
  RenderQuality quality_;
  RenderStats stats_;
  FrameTarget screen_;
  std::vector<std::unique_ptr<FrameTarget>> rtTargets_;
  std::vector<std::unique_ptr<Mesh>> streams_;
  size_t streamsUsed_ = 0;
  unsigned emptyVao_ = 0;
  int maxSamples_ = 0;
  const Material* boundMaterial_ = nullptr;
  // Working lists of a frame, kept between frames so that a steady frame allocates nothing.
  std::vector<Camera*> cameras_;
  std::vector<Light*> cameraLights_;
  std::vector<DrawItem> opaque_, blended_, decals_;
  std::vector<StreamGroup> groups_;  // the first groupsUsed_ are this camera's
  size_t groupsUsed_ = 0;
};

}  // namespace engine
