/*
 * Keeps a GL copy of each mesh and texture in step with its CPU data by comparing the context
 * number and version stored in the asset's own slot. bindMesh and texture discard a slot from
 * another context, create names when there are none, and send data when the versions differ;
 * prepareTarget builds a framebuffer on top of texture. The constructor publishes its context
 * number and installs the release hooks through which dying assets free their names. GL calls need
 * that context to be current.
 */
#include "engine/render/gpu_resources.h"

#include "engine/core/log.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {
// Numbering starts at 1, so 0 can mean both "no live context" and "slot not uploaded yet".
uint32_t gNextContext = 1;
uint32_t gLiveContext = 0;

// Runs through the release hook. A slot from another context is left alone, because its numbers
// could name unrelated objects in the live one.
void releaseMesh(GpuMeshSlot& s) {
  if (s.context != gLiveContext) return;
  glDeleteVertexArrays(1, &s.vao);
  glDeleteBuffers(1, &s.vbo);
  glDeleteBuffers(1, &s.ibo);
  s = {};
}

void releaseTexture(Texture& t) {
  GpuTextureSlot& s = t.gpu();
  if (s.context != gLiveContext) return;
  glDeleteTextures(1, &s.id);
  if (auto* rt = dynamic_cast<RenderTexture*>(&t)) {
    glDeleteFramebuffers(1, &rt->framebuffer);
    glDeleteRenderbuffers(1, &rt->depthBuffer);
    rt->framebuffer = rt->depthBuffer = 0;
  }
  s = {};
}
}  // namespace

// The live context number and both hooks are globals, so only one GpuResources should exist at a
// time: a second would take them over, and destroying either clears them.
GpuResources::GpuResources() : context_(gNextContext++) {
  gLiveContext = context_;
  setGpuMeshRelease(&releaseMesh);
  setGpuTextureRelease(&releaseTexture);
}

GpuResources::~GpuResources() {
  // GL objects die with the context; assets still holding names will upload again next time.
  gLiveContext = 0;
  // With the hook cleared, a mesh destroyed after this point makes no GL call.
  setGpuMeshRelease(nullptr);
  setGpuTextureRelease(nullptr);
}

bool GpuResources::bindMesh(const Mesh& mesh) {
  if (mesh.indices().empty()) return false;
  GpuMeshSlot& s = mesh.gpu();
  if (s.context != context_) s = {};  // names from an older context mean nothing here
  if (!s.vao) {
    s.context = context_;
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ibo);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  } else {
    glBindVertexArray(s.vao);
  }
  // A fresh slot has version 0 while a mesh starts at 1, so new buffers are filled on the first
  // bind.
  if (s.version != mesh.version()) {
    const auto& v = mesh.vertices();
    const auto& i = mesh.indices();
    GLenum usage = mesh.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // The vertex array remembers the index buffer but not the GL_ARRAY_BUFFER binding, so only the
    // vertex buffer must be bound again before uploading.
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    if (mesh.dynamic && v.size() <= s.vertexCapacity) {
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data());
    } else {
      // Dynamic meshes get spare room so growth seldom reallocates: 100 vertices reserve 256, 300
      // reserve 600, and a later 500 then fits the existing store. Static meshes get the exact
      // size.
      size_t cap = mesh.dynamic ? std::max<size_t>(v.size() * 2, 256) : v.size();
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cap * sizeof(Vertex)), nullptr, usage);
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data());
      s.vertexCapacity = static_cast<uint32_t>(cap);
    }
    if (mesh.dynamic && i.size() <= s.indexCapacity) {
      glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(i.size() * 4), i.data());
    } else {
      size_t cap = mesh.dynamic ? std::max<size_t>(i.size() * 2, 384) : i.size();
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cap * 4), nullptr, usage);
      glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(i.size() * 4), i.data());
      s.indexCapacity = static_cast<uint32_t>(cap);
    }
    s.version = mesh.version();
  }
  return true;
}

unsigned GpuResources::texture(const Texture& tex) {
  GpuTextureSlot& s = tex.gpu();
  if (s.context != context_) s = {};
  // A current texture is returned without being bound, so callers must bind the name themselves.
  // Wrap, filter and anisotropy settings are applied only below, so changing them later has no
  // effect until the version changes.
  if (s.id && s.version == tex.version()) return s.id;
  if (!s.id) glGenTextures(1, &s.id);
  s.context = context_;
  s.version = tex.version();
  glBindTexture(GL_TEXTURE_2D, s.id);
  GLenum wrap = tex.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLenum mag = tex.filtered ? GL_LINEAR : GL_NEAREST;
  // Without mipmaps the minifying filter must be a plain one, since GL treats a texture lacking
  // the levels its filter needs as incomplete.
  GLenum min = tex.mipmaps ? (tex.filtered ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  if (anisotropy_ > 1.0f && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
  // A render target gets storage but no pixels; its contents come from drawing.
  if (dynamic_cast<const RenderTexture*>(&tex)) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width(), tex.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
  } else {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, tex.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, tex.width(), tex.height(), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, tex.pixels().data());
    if (tex.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  }
  return s.id;
}

bool GpuResources::prepareTarget(RenderTexture& rt) {
  // Comes first because the colour texture needs its storage before it can be attached below.
  unsigned color = texture(rt);
  // A nonzero framebuffer name may come from an earlier context, hence the second test. This path
  // leaves the framebuffer binding untouched, whereas creation leaves the new one bound.
  if (rt.framebuffer && rt.targetContext == context_) return true;
  rt.targetContext = context_;
  glGenFramebuffers(1, &rt.framebuffer);
  glGenRenderbuffers(1, &rt.depthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, rt.depthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt.width(), rt.height());
  glBindFramebuffer(GL_FRAMEBUFFER, rt.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt.depthBuffer);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!ok) Log::error("Render texture {}x{} cannot be drawn into on this driver", rt.width(), rt.height());
  return ok;
}

}  // namespace engine
