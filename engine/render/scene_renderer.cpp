/*
 * Draws the scene for each camera into an offscreen floating-point target, then takes it through a
 * post pass to the window or to the camera's render texture. render sorts the cameras, readies the
 * targets and calls renderCamera, which gathers static batches, single meshes and streamed
 * geometry into opaque, decal and blended lists and draws them in that order. useMaterial,
 * setLights and draw serve one item at a time and count on the standard shader being in use. init
 * must run first, with a GL context current. Scratch lists are kept between frames to save
 * allocations.
 */
#include "engine/render/scene_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/decal.h"
#include "engine/render/frustum.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_settings.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

namespace engine {

namespace {

constexpr int kMaxLights = 8;
constexpr float kDegToRad = 0.01745329252f;

// Approximates sRGB decoding with a power curve: 0.5 becomes about 0.22. Negative input is raised
// to 0, as pow of a negative base with this exponent is NaN.
float toLinear(float c) { return std::pow(std::max(c, 0.0f), 2.2f); }
Color toLinear(const Color& c) { return {toLinear(c.r), toLinear(c.g), toLinear(c.b), c.a}; }

// Layer 3 tests bit 8 of the mask; the & 31 keeps the shift within an int's 32 bits.
bool inMask(int mask, const GameObject& go) { return (mask & (1 << (go.layer() & 31))) != 0; }

// Model matrix and normal matrix of a transform, built from its axes so the engine's
// left-handed rotation goes to GL exactly as the rest of the engine sees it.
void modelMatrices(const Transform& t, float model[16], float normal[9]) {
  Vector3 s = t.lossyScale();
  Vector3 r = t.right(), u = t.up(), f = t.forward(), p = t.position();
  const Vector3 cols[3] = {r * s.x, u * s.y, f * s.z};
  for (int c = 0; c < 3; ++c) {
    model[c * 4 + 0] = cols[c].x;
    model[c * 4 + 1] = cols[c].y;
    model[c * 4 + 2] = cols[c].z;
    model[c * 4 + 3] = 0.0f;
  }
  model[12] = p.x;
  model[13] = p.y;
  model[14] = p.z;
  model[15] = 1.0f;
  // Normals need the inverse scale to stay at right angles to a stretched surface: a scale of 2
  // along x halves the normal's x part. An axis scaled to zero gives 0 instead of a division by
  // zero.
  const float inv[3] = {s.x != 0 ? 1 / s.x : 0, s.y != 0 ? 1 / s.y : 0, s.z != 0 ? 1 / s.z : 0};
  const Vector3 axes[3] = {r, u, f};
  for (int c = 0; c < 3; ++c) {
    normal[c * 3 + 0] = axes[c].x * inv[c];
    normal[c * 3 + 1] = axes[c].y * inv[c];
    normal[c * 3 + 2] = axes[c].z * inv[c];
  }
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const float kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

}  // namespace

// One draw call waiting in a list. It borrows its mesh and material, so it is good only within the
// renderCamera call that filled it; distance runs from the camera to the centre of bounds.
struct SceneRenderer::DrawItem {
  const Mesh* mesh;
  const Material* material;
  float model[16];
  float normal[9];
  Aabb bounds;
  float distance;
  int sortingOrder;
  bool streamed = false;  // camera-facing triangles built this frame: never culled
};

// Camera-facing renderers stream their triangles, grouped by material (decals on their own).
struct SceneRenderer::StreamGroup {
  const Material* material = nullptr;
  bool decal = false;
  std::vector<Vertex> verts;
  std::vector<uint32_t> indices;
  Aabb bounds;
  int sortingOrder = 0;
};

SceneRenderer::SceneRenderer() = default;

// Deletes GL objects, so the GL context must still be current.
SceneRenderer::~SceneRenderer() {
  releaseTarget(screen_);
  for (auto& t : rtTargets_) releaseTarget(*t);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool SceneRenderer::init() {
  bool ok = standard_.buildFromAssets("shaders/standard.vert", "shaders/standard.frag");
  // The build stands before && so that the post shader is attempted even when the standard one
  // failed.
  ok = post_.buildFromAssets("shaders/post.vert", "shaders/post.frag") && ok;
  glGenVertexArrays(1, &emptyVao_);
  // Must precede setQuality, which clamps the sample count to this limit.
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
  setQuality(quality_);
  return ok;
}

// Stores the request clamped to what can be drawn: with a limit of 4 samples, asking for 8 gives
// 4, and a scale of 0.1 becomes 0.25. Targets are not rebuilt here; ensureTarget sees the new size
// or sample count at the next frame.
void SceneRenderer::setQuality(const RenderQuality& q) {
  quality_ = q;
  quality_.renderScale = std::clamp(q.renderScale, 0.25f, 1.0f);
  quality_.msaaSamples = std::clamp(q.msaaSamples, 0, std::max(0, maxSamples_));
  quality_.maxLightsPerDraw = std::clamp(q.maxLightsPerDraw, 1, kMaxLights);
  ParticleSystem::setParticleBudget(q.particleBudget);
  gpu_.setAnisotropy(q.anisotropy);
}

void SceneRenderer::releaseTarget(FrameTarget& t) {
  if (t.msFbo) glDeleteFramebuffers(1, &t.msFbo);
  if (t.msColor) glDeleteRenderbuffers(1, &t.msColor);
  if (t.msDepth) glDeleteRenderbuffers(1, &t.msDepth);
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.colorTex) glDeleteTextures(1, &t.colorTex);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = FrameTarget{};
}

// Makes t match the size and sample count, and rebuilds it only when one of them changed, so a
// steady window allocates nothing per frame. fbo holds the texture the post pass samples; with
// samples above 0, drawing goes to msFbo and render resolves it into fbo.
bool SceneRenderer::ensureTarget(FrameTarget& t, int w, int h, int samples) {
  if (t.fbo && t.width == w && t.height == h && t.samples == samples) return true;
  releaseTarget(t);
  t.width = w;
  t.height = h;
  t.samples = samples;
  glGenTextures(1, &t.colorTex);
  glBindTexture(GL_TEXTURE_2D, t.colorTex);
  // Half floats keep light values above 1 and fine steps in the dark until the post pass.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colorTex, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok && samples > 0) {
    glGenRenderbuffers(1, &t.msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA16F, w, h);
    glGenRenderbuffers(1, &t.msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &t.msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // Fall back to no anti-aliasing rather than to no picture.
      Log::warning("{}x MSAA is not available here; drawing without anti-aliasing", samples);
      glDeleteFramebuffers(1, &t.msFbo);
      glDeleteRenderbuffers(1, &t.msColor);
      glDeleteRenderbuffers(1, &t.msDepth);
      t.msFbo = t.msColor = t.msDepth = 0;
      // Both counts must drop to 0: ensureTarget compares quality_.msaaSamples with t.samples, and
      // a mismatch would rebuild the target and fail again every frame.
      t.samples = 0;
      quality_.msaaSamples = 0;
    }
  }
  if (!ok) Log::error("The {}x{} scene framebuffer is not supported by this driver", w, h);
  return ok;
}

// Hands out the next stream mesh, adding one when the pool runs out. Meshes sit behind unique_ptr,
// so the pointers already stored in draw items hold when streams_ grows.
Mesh& SceneRenderer::streamMesh() {
  if (streamsUsed_ == streams_.size()) {
    streams_.push_back(std::make_unique<Mesh>());
    streams_.back()->dynamic = true;
  }
  return *streams_[streamsUsed_++];
}

// Sets uniforms, textures, blending and depth writes for a material, skipping the work when it is
// the one already bound. The check compares addresses only, so boundMaterial_ must be cleared
// whenever other code changes this state or a material may have been edited.
void SceneRenderer::useMaterial(const Material& m) {
  if (boundMaterial_ == &m) return;
  boundMaterial_ = &m;
  Color c = toLinear(m.color);
  glUniform4f(standard_.uniform("uColor"), c.r, c.g, c.b, c.a);
  Color e = toLinear(m.emission);
  glUniform3f(standard_.uniform("uEmission"), e.r, e.g, e.b);
  glUniform4f(standard_.uniform("uUvTransform"), m.tiling.x, m.tiling.y, m.offset.x, m.offset.y);
  glUniform1i(standard_.uniform("uLit"), m.mode == MaterialMode::Lit || m.mode == MaterialMode::Transparent);
  glUniform1i(standard_.uniform("uAdditive"), m.mode == MaterialMode::Additive);
  glUniform1f(standard_.uniform("uAlphaCutoff"), m.alphaCutoff);
  glUniform1f(standard_.uniform("uSmoothness"), m.smoothness);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gpu_.texture(m.texture ? *m.texture : *Texture::white()));
  bool bumps = m.normalMap && m.mode == MaterialMode::Lit;
  glUniform1i(standard_.uniform("uHasNormalMap"), bumps ? 1 : 0);
  if (bumps) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, gpu_.texture(*m.normalMap));
    glUniform1f(standard_.uniform("uNormalStrength"), m.normalStrength);
    glActiveTexture(GL_TEXTURE0);
  }
  if (m.doubleSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  switch (m.mode) {
    case MaterialMode::Lit:
    case MaterialMode::Unlit:
      glDisable(GL_BLEND);
      break;
    case MaterialMode::Transparent:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case MaterialMode::Additive:
      glEnable(GL_BLEND);
      // Source and target add up with no alpha factor, so the result does not depend on draw
      // order.
      glBlendFunc(GL_ONE, GL_ONE);
      break;
  }
  // Blended surfaces are tested against depth but never write it, so one cannot hide another drawn
  // after it.
  glDepthMask(m.depthWrite && !m.blended() ? GL_TRUE : GL_FALSE);
}

// Picks the lights that matter most to one item and uploads them. Point and spot lights whose
// range misses the bounds are dropped; the rest score by strength and range over distance, so
// intensity 2 and range 10 at distance 4 give 2 * 10 / 5 = 4.
void SceneRenderer::setLights(const Aabb& bounds, const std::vector<Light*>& candidates) {
  struct Scored {
    Light* light;
    float score;
  };
  Scored chosen[kMaxLights * 4];
  int n = 0;
  Vector3 center = bounds.center();
  for (Light* l : candidates) {
    float score;
    if (l->type == LightType::Directional) {
      score = 1e9f + l->intensity;  // always first
    } else {
      Vector3 p = l->transform().position();
      if (!bounds.intersectsSphere(p, l->range)) continue;
      float d = Vector3::distance(p, center);
      score = l->currentIntensity() * l->range / (1.0f + d);
    }
    if (n < kMaxLights * 4) chosen[n++] = {l, score};
  }
  int keep = std::min(n, quality_.maxLightsPerDraw);
  std::partial_sort(chosen, chosen + keep, chosen + n,
                    [](const Scored& a, const Scored& b) { return a.score > b.score; });
  float posType[kMaxLights * 4] = {}, dirRange[kMaxLights * 4] = {}, color[kMaxLights * 4] = {},
                             spot[kMaxLights * 4] = {};
  for (int i = 0; i < keep; ++i) {
    Light& l = *chosen[i].light;
    Transform& t = l.transform();
    Vector3 p = t.position(), f = t.forward();
    float* pt = &posType[i * 4];
    pt[0] = p.x;
    pt[1] = p.y;
    pt[2] = p.z;
    pt[3] = l.type == LightType::Directional ? 0.0f : (l.type == LightType::Point ? 1.0f : 2.0f);
    float* dr = &dirRange[i * 4];
    dr[0] = f.x;
    dr[1] = f.y;
    dr[2] = f.z;
    dr[3] = std::max(0.01f, l.range);
    Color c = toLinear(l.color);
    float k = l.currentIntensity();
    float* col = &color[i * 4];
    col[0] = c.r * k;
    col[1] = c.g * k;
    col[2] = c.b * k;
    col[3] = 1.0f;
    // Cosines of the half angles, a form that compares directly with a dot product. A 60-degree
    // cone gives outer cos 30 = 0.87 and inner cos 21 = 0.93; the inner cosine is the larger, as
    // it marks the narrower cone.
    float outer = std::cos(0.5f * std::clamp(l.spotAngle, 1.0f, 179.0f) * kDegToRad);
    float inner = std::cos(0.5f * std::clamp(l.spotAngle * 0.7f, 0.5f, 178.0f) * kDegToRad);
    spot[i * 4] = outer;
    spot[i * 4 + 1] = inner;
  }
  glUniform1i(standard_.uniform("uLightCount"), keep);
  glUniform4fv(standard_.uniform("uLightPosType"), kMaxLights, posType);
  glUniform4fv(standard_.uniform("uLightDirRange"), kMaxLights, dirRange);
  glUniform4fv(standard_.uniform("uLightColor"), kMaxLights, color);
  glUniform4fv(standard_.uniform("uLightSpot"), kMaxLights, spot);
  // The highest count for a single draw, not a sum over draws.
  stats_.lights = std::max(stats_.lights, keep);
}

// Expects the material and light uniforms to be set already. A mesh that cannot be bound is
// skipped and leaves the counters alone. The null last argument of glDrawElements is an offset of
// 0 into the bound index buffer.
void SceneRenderer::draw(const Mesh& mesh, const float* model, const float* normal3) {
  if (!gpu_.bindMesh(mesh)) return;
  glUniformMatrix4fv(standard_.uniform("uModel"), 1, GL_FALSE, model);
  glUniformMatrix3fv(standard_.uniform("uNormalMatrix"), 1, GL_FALSE, normal3);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices().size()), GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int64_t>(mesh.triangleCount());
}

void SceneRenderer::render(int screenWidth, int screenHeight) {
  auto t0 = std::chrono::steady_clock::now();
  stats_ = RenderStats{};
  auto& reg = RenderRegistry::instance();
  batcher_.update(reg.renderers(), reg.staticVersion());
  stats_.staticBatches = static_cast<int>(batcher_.batches().size());

  std::vector<Camera*>& cams = cameras_;
  cams.assign(reg.cameras().begin(), reg.cameras().end());
  auto before = [](const Camera* a, const Camera* b) {
    // Render-texture cameras first (the screen may show their pictures), then by depth.
    if ((a->targetTexture != nullptr) != (b->targetTexture != nullptr)) return a->targetTexture != nullptr;
    return a->depth < b->depth;
  };
  // A stable insertion sort: a few cameras, and no scratch buffer as stable_sort takes.
  for (size_t i = 1; i < cams.size(); ++i)
    for (size_t j = i; j > 0 && before(cams[j], cams[j - 1]); --j) std::swap(cams[j], cams[j - 1]);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);

  bool anyScreen = false;
  size_t rtUsed = 0;
  // At least one pixel, so a window of zero size still gives a valid texture. A 1920-pixel width
  // at scale 0.5 gives 960.
  int sw = std::max(1, static_cast<int>(std::lround(screenWidth * quality_.renderScale)));
  int sh = std::max(1, static_cast<int>(std::lround(screenHeight * quality_.renderScale)));
  for (Camera* cam : cams) {
    if (cam->targetTexture) {
      RenderTexture& rt = *cam->targetTexture;
      if (!gpu_.prepareTarget(rt)) continue;
      // Targets are matched to cameras by position in the sorted list, so the same cameras at the
      // same sizes reuse them from frame to frame.
      if (rtUsed == rtTargets_.size()) rtTargets_.push_back(std::make_unique<FrameTarget>());
      FrameTarget& t = *rtTargets_[rtUsed++];
      if (!ensureTarget(t, rt.width(), rt.height(), 0)) continue;
      Camera::setScreenSize(screenWidth, screenHeight);
      int vx = static_cast<int>(cam->rect.x * rt.width()), vy = static_cast<int>(cam->rect.y * rt.height());
      renderCamera(*cam, t, vx, vy, cam->pixelWidth(), cam->pixelHeight());
      postPass(t, rt.framebuffer, rt.width(), rt.height(), false);
    } else {
      if (!ensureTarget(screen_, sw, sh, quality_.msaaSamples)) return;
      if (!anyScreen) {
        // The whole screen starts black; cameras clear their own viewports.
        glBindFramebuffer(GL_FRAMEBUFFER, screen_.samples > 0 ? screen_.msFbo : screen_.fbo);
        // glClear obeys the scissor box and the depth mask, so both must be open to clear the full
        // target.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      }
      anyScreen = true;
      auto frac = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
      int vx = static_cast<int>(frac(cam->rect.x) * sw), vy = static_cast<int>(frac(cam->rect.y) * sh);
      int vw = std::max(1, static_cast<int>(frac(cam->rect.width) * sw));
      int vh = std::max(1, static_cast<int>(frac(cam->rect.height) * sh));
      renderCamera(*cam, screen_, vx, vy, vw, vh);
    }
  }
  if (anyScreen) {
    if (screen_.samples > 0) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.msFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screen_.fbo);
      // Merges the samples into the texture that postPass reads. A multisample resolve demands
      // equal source and destination sizes, so the stretch to window size is left to the post
      // pass.
      glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    postPass(screen_, 0, screenWidth, screenHeight, quality_.postProcessing);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  stats_.frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void SceneRenderer::renderCamera(Camera& cam, FrameTarget& target, int vx, int vy, int vw, int vh) {
  auto& reg = RenderRegistry::instance();
  glBindFramebuffer(GL_FRAMEBUFFER, target.samples > 0 ? target.msFbo : target.fbo);
  glViewport(vx, vy, vw, vh);
  // glViewport does not limit glClear; without the scissor a split-screen camera would wipe its
  // neighbour's picture.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  glDepthMask(GL_TRUE);
  Color bg = toLinear(cam.backgroundColor);
  switch (cam.clearFlags) {
    case CameraClearFlags::SolidColor:
      glClearColor(bg.r, bg.g, bg.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::DepthOnly:
      // Keeps the colours already there, so this camera draws over the picture of an earlier one.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  glDisable(GL_SCISSOR_TEST);

  Matrix4 vp = cam.viewProjectionMatrix();
  Frustum frustum(vp);
  Transform& ct = cam.transform();
  RenderView view{ct.position(), ct.forward(), ct.right(), ct.up()};
  int mask = cam.cullingMask;

  glUseProgram(standard_.id());
  // Forces the first item to upload its material, so edits made to a material since the last
  // camera or frame reach the shader.
  boundMaterial_ = nullptr;
  glUniformMatrix4fv(standard_.uniform("uViewProj"), 1, GL_FALSE, vp.data());
  glUniform3f(standard_.uniform("uCameraPos"), view.position.x, view.position.y, view.position.z);
  glUniform1i(standard_.uniform("uTexture"), 0);
  glUniform1i(standard_.uniform("uNormalMap"), 1);
  RenderSettings* rs = RenderSettings::active();
  RenderSettings defaults;
  const RenderSettings& s = rs ? *rs : defaults;
  Color amb = toLinear(s.ambientColor);
  glUniform3f(standard_.uniform("uAmbient"), amb.r * s.ambientIntensity, amb.g * s.ambientIntensity,
              amb.b * s.ambientIntensity);
  Color fog = toLinear(s.fogColor);
  glUniform3f(standard_.uniform("uFogColor"), fog.r, fog.g, fog.b);
  // The enum's number goes to the shader as a float: Off is 0, ExponentialSquared is 3. A camera
  // with fog off sends 0 too.
  float fogMode = cam.fog ? static_cast<float>(static_cast<int>(s.fogMode)) : 0.0f;

  // Lights that can touch anything this camera sees.
  std::vector<Light*>& lights = cameraLights_;
  lights.clear();
  for (Light* l : reg.lights()) {
    // The box reaches range to each side of the light: range 5 gives a box 10 wide. It can let in
    // a light whose sphere just misses the view; setLights later tests the sphere itself against
    // each item.
    if (l->type == LightType::Directional ||
        frustum.intersects(Aabb::fromCenterSize(l->transform().position(), Vector3::one() * (2 * l->range))))
      lights.push_back(l);
  }

  std::vector<DrawItem>& opaque = opaque_;
  std::vector<DrawItem>& blended = blended_;
  std::vector<DrawItem>& decals = decals_;
  opaque.clear();
  blended.clear();
  decals.clear();
  // Without a transform the matrices are identity, for geometry whose vertices are already in
  // world space, as in the batches.
  auto addItem = [&](const Mesh* mesh, const Material* mat, const Aabb& b, const Transform* t, int order) {
    DrawItem item;
    item.mesh = mesh;
    item.material = mat;
    item.bounds = b;
    item.distance = Vector3::distance(b.center(), view.position);
    item.sortingOrder = order;
    if (t)
      modelMatrices(*t, item.model, item.normal);
    else {
      std::copy(kIdentity, kIdentity + 16, item.model);
      std::copy(kIdentity3, kIdentity3 + 9, item.normal);
    }
    (mat->blended() ? blended : opaque).push_back(item);
  };
  for (const StaticBatch& b : batcher_.batches()) {
    if ((mask & (1 << (b.layer & 31))) == 0) continue;
    if (!frustum.intersects(b.bounds)) {
      // Counts the renderers merged into the batch, so the figures mean the same as for single
      // ones below.
      stats_.culledRenderers += b.sources;
      continue;
    }
    stats_.visibleRenderers += b.sources;
    addItem(b.mesh.get(), b.material.get(), b.bounds, nullptr, 0);
  }

  // The groups (and their vertex memory) stay from frame to frame; a group is found by a short
  // linear search, as a frame has a handful of streamed materials.
  groupsUsed_ = 0;
  // Finds or opens the group for a material, emptied but with its memory kept. The reference holds
  // only until the next call, as emplace_back may move the groups.
  auto groupFor = [&](const Material* material, bool decal) -> StreamGroup& {
    for (size_t i = 0; i < groupsUsed_; ++i)
      if (groups_[i].material == material && groups_[i].decal == decal) return groups_[i];
    if (groupsUsed_ == groups_.size()) groups_.emplace_back();
    StreamGroup& g = groups_[groupsUsed_++];
    g.material = material;
    g.decal = decal;
    g.verts.clear();
    g.indices.clear();
    g.bounds = Aabb{};
    g.sortingOrder = 0;
    return g;
  };
  for (Renderer* r : reg.renderers()) {
    if (!inMask(mask, r->gameObject())) continue;
    // Static meshes are drawn through the batches above; taking them here too would draw them
    // twice.
    if (auto* mr = dynamic_cast<MeshRenderer*>(r); mr && mr->isStatic) continue;
    Aabb wb;
    if (!r->worldBounds(wb)) continue;
    if (!frustum.intersects(wb)) {
      ++stats_.culledRenderers;
      continue;
    }
    ++stats_.visibleRenderers;
    const Material& mat = r->drawMaterial();
    if (r->drawsMesh()) {
      addItem(static_cast<MeshRenderer*>(r)->mesh(), &mat, wb, &r->transform(), r->sortingOrder);
      continue;
    }
    bool decal = dynamic_cast<Decal*>(r) != nullptr;
    StreamGroup& g = groupFor(&mat, decal);
    // A group is drawn as one item, so it takes its highest order: members with 0 and 5 all draw
    // at 5.
    g.sortingOrder = std::max(g.sortingOrder, r->sortingOrder);
    g.bounds.encapsulate(wb);
    r->appendGeometry(view, g.verts, g.indices);
  }
  // Each camera starts again at the first stream mesh, since the triangles are turned towards that
  // camera and the last one's draws are already issued.
  streamsUsed_ = 0;
  // Ordered by (material, decal): a group keeps its stream mesh from frame to frame.
  std::sort(groups_.begin(), groups_.begin() + static_cast<std::ptrdiff_t>(groupsUsed_),
            [](const StreamGroup& a, const StreamGroup& b) {
              return std::less<>{}(a.material, b.material) || (a.material == b.material && a.decal < b.decal);
            });
  for (size_t gi = 0; gi < groupsUsed_; ++gi) {
    StreamGroup& g = groups_[gi];
    if (g.indices.empty()) continue;
    Mesh& m = streamMesh();
    // The group takes the mesh's last geometry back in exchange, to refill next frame.
    m.swapGeometry(g.verts, g.indices);
    DrawItem item;
    item.mesh = &m;
    item.material = g.material;
    item.bounds = g.bounds;
    item.distance = Vector3::distance(g.bounds.center(), view.position);
    item.sortingOrder = g.sortingOrder;
    item.streamed = true;
    std::copy(kIdentity, kIdentity + 16, item.model);
    std::copy(kIdentity3, kIdentity3 + 9, item.normal);
    if (g.decal)
      decals.push_back(item);
    else
      (g.material->blended() ? blended : opaque).push_back(item);
  }

  // Grouping by material lets useMaterial skip repeats; within one material, near items come first
  // so that the depth test rejects hidden pixels behind them.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material != b.material) return a.material < b.material;
    return a.distance < b.distance;
  });
  // Blending needs far items first, but sortingOrder overrides distance: order 0 at 5 m, order 0
  // at 20 m and order 1 at 50 m draw as 20, 5, 50.
  std::sort(blended.begin(), blended.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.distance > b.distance;
  });

  auto drawOne = [&](const DrawItem& it) {
    if (!it.mesh) return;
    useMaterial(*it.material);
    // Set per item, not just in useMaterial: a mesh and a streamed ribbon can share a material,
    // and useMaterial returns early for the second.
    if (it.streamed || it.material->doubleSided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    glUniform4f(standard_.uniform("uFogParams"), it.material->fog ? fogMode : 0.0f, s.fogDensity, s.fogStart,
                s.fogEnd);
    setLights(it.bounds, lights);
    draw(*it.mesh, it.model, it.normal);
  };
  for (const DrawItem& it : opaque) drawOne(it);
  if (!decals.empty()) {
    // Decals lie on the surfaces they mark: pull them towards the camera in depth.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    for (const DrawItem& it : decals) drawOne(it);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  for (const DrawItem& it : blended) drawOne(it);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

// Draws src.colorTex over the whole destination with the post shader. No vertex buffer feeds the
// triangle, so its three corners come from the vertex shader, but core-profile GL still demands a
// bound vertex array.
void SceneRenderer::postPass(FrameTarget& src, unsigned dstFbo, int dw, int dh, bool vignette) {
  glBindFramebuffer(GL_FRAMEBUFFER, dstFbo);
  glViewport(0, 0, dw, dh);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(post_.id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, src.colorTex);
  glUniform1i(post_.uniform("uScene"), 0);
  glUniform1f(post_.uniform("uExposure"), 1.0f);
  glUniform1f(post_.uniform("uVignette"), vignette ? 0.55f : 0.0f);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  stats_.triangles += 1;
  // render enables depth testing once per frame, so the next camera relies on this line.
  glEnable(GL_DEPTH_TEST);
  boundMaterial_ = nullptr;
}

}  // namespace engine
