/*
 * Draws the interface's triangle lists with one shader program and one pair of streaming buffers.
 * installUiOverlay registers a callback that, on each run, asks UiSystem to build the lists and
 * passes them to UiGlRenderer::draw. The GL objects are made by init on the callback's first run,
 * and draw does nothing until init has succeeded. The lists and the renderer live as long as the
 * callback does.
 */
#include "engine/ui/ui_gl_renderer.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_system.h"

#include <epoxy/gl.h>

#include <memory>
#include <string>

namespace engine {

namespace {
// The version line is added at compile time ("#version 330 core" here, "#version 300 es" on
// phones); the rest is shared.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// uSrgb is 0 or 1 and so switches the re-encoding off or on; the 2.2 power approximates the sRGB
// curve. The precision line is there for GLSL ES, which has no default float precision in fragment
// shaders.
const char* kFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uSrgb;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  // sRGB textures come back linear from the sampler; the interface blends display colours.
  t.rgb = mix(t.rgb, pow(max(t.rgb, vec3(0.0)), vec3(1.0 / 2.2)), uSrgb);
  fragColor = t * vColor;
}
)";

GLuint compile(GLenum type, const char* body) {
  // The version directive has to come before the rest of the shader, so it is put in front of the
  // body. A return of 0 means failure, as GL never uses 0 for a shader.
  std::string source = std::string("#version 330 core\n") + body;
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    Log::error("UI shader did not compile: {}", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

UiGlRenderer::UiGlRenderer() = default;

UiGlRenderer::~UiGlRenderer() {
  // ready_ is set only at the end of init, so before that there are no buffers to delete. Deleting
  // needs the GL context to be current.
  if (!ready_) return;
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ebo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

bool UiGlRenderer::init() {
  if (ready_) return true;
  GLuint vs = compile(GL_VERTEX_SHADER, kVertex);
  GLuint fs = compile(GL_FRAGMENT_SHADER, kFragment);
  if (!vs || !fs) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::error("UI shader did not link");
    glDeleteProgram(program_);
    program_ = 0;
    return false;
  }
  uViewport_ = glGetUniformLocation(program_, "uViewport");
  uTexture_ = glGetUniformLocation(program_, "uTexture");
  uSrgb_ = glGetUniformLocation(program_, "uSrgb");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array records this index buffer binding, and each attribute pointer records the
  // vertex buffer bound at that moment. Both buffers must therefore be bound after the vertex
  // array and before the pointers are set.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  // GL_TRUE maps bytes 0..255 to 0..1. The byte order relies on packColor putting red in the low
  // byte.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  ready_ = true;
  return true;
}

void UiGlRenderer::draw(const std::vector<UiDrawList>& lists, int width, int height, GpuResources& gpu) {
  // Reset before the early return, so a frame that draws nothing reports 0 calls.
  drawCalls_ = 0;
  if (!ready_ || width <= 0 || height <= 0) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_FRAMEBUFFER_SRGB);
  glEnable(GL_BLEND);
  // Alpha has its own source factor to keep an opaque target opaque: 0.5 over 1 gives 0.5 + 0.5 =
  // 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glUseProgram(program_);
  glUniform2f(uViewport_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(uTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  const Texture& white = *Texture::white();
  for (const UiDrawList& list : lists) {
    if (list.empty()) continue;
    // Each list replaces the whole contents of both buffers, so its indices count from its own
    // first vertex.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiVertex)),
                 list.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(uint32_t)),
                 list.indices().data(), GL_STREAM_DRAW);
    for (const UiDrawCommand& cmd : list.commands()) {
      const Texture& tex = cmd.texture ? *cmd.texture : white;
      glBindTexture(GL_TEXTURE_2D, gpu.texture(tex));
      bool renderTarget = dynamic_cast<const RenderTexture*>(&tex) != nullptr;
      glUniform1f(uSrgb_, tex.srgb && !renderTarget ? 1.0f : 0.0f);
      // The last argument is a byte offset into the index buffer: firstIndex 6 becomes 24.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
      ++drawCalls_;
    }
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
}

int installUiOverlay(Engine& engine, RenderSystem& render) {
  if (!engine.system<UiSystem>()) {
    Log::warning("installUiOverlay: no UiSystem installed; the interface is not drawn");
    return 0;
  }
  // Shared pointers let the callback be copied although UiGlRenderer cannot be, and the lists are
  // reused between frames. The engine and render system are held as raw pointers and must outlive
  // the overlay.
  auto renderer = std::make_shared<UiGlRenderer>();
  auto lists = std::make_shared<std::vector<UiDrawList>>();
  Engine* e = &engine;
  RenderSystem* rs = &render;
  bool tried = false;
  return render.addOverlay([=](int w, int h) mutable {
    if (!tried) {
      // Set before init runs, so a failure is logged once and not retried every frame.
      tried = true;
      renderer->init();
    }
    UiSystem* ui = e->system<UiSystem>();
    if (!ui) return;
    ui->buildDrawLists(w, h, *lists);
    renderer->draw(*lists, w, h, rs->sceneRenderer().gpu());
  });
}

}  // namespace engine
