// GpuResources: uploads meshes and textures to the current GL context on first use, refreshes
// them when their version changes, and frees them when the asset dies or the context ends.
// Each context gets a new number, so assets that outlive a window upload again into the next
// one. Owned by the SceneRenderer; main thread only.
#pragma once

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

#include <cstdint>

namespace engine {

class GpuResources {
 public:
  GpuResources();
  ~GpuResources();
  GpuResources(const GpuResources&) = delete;
  GpuResources& operator=(const GpuResources&) = delete;

  // Binds the mesh's vertex array (uploading first when needed); false for an empty mesh.
  bool bindMesh(const Mesh& mesh);
  // The GL texture name for `tex` (uploaded on first use).
  unsigned texture(const Texture& tex);
  // Makes (or keeps) the framebuffer of a render target; false when the driver refuses.
  bool prepareTarget(RenderTexture& target);
  void setAnisotropy(float a) { anisotropy_ = a; }
  uint32_t context() const { return context_; }

 private:
  uint32_t context_;
  float anisotropy_ = 4.0f;
};

}  // namespace engine
