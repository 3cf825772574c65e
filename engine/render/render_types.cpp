// Registration of the render module's component types and asset loaders.
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/io/asset_database.h"
#include "engine/render/camera.h"
#include "engine/render/decal.h"
#include "engine/render/gltf_import.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace engine {

namespace {

// Shares of the target's size, not pixels: x = 0.5 on a target 960 pixels wide starts the viewport
// at pixel 480.
void describeViewport(StructBuilder<ViewportRect>& b) {
  b.field("x", &ViewportRect::x);
  b.field("y", &ViewportRect::y);
  b.field("width", &ViewportRect::width);
  b.field("height", &ViewportRect::height);
}

// Reads a render texture's size from JSON and falls back to 256x256 on bad input, so it never
// returns null. Both sizes are needed: {"width": 512} alone gives 256x256, not 512x256.
std::shared_ptr<RenderTexture> loadRenderTexture(const std::filesystem::path& file, const std::string& path) {
  // {"width": 256, "height": 256}
  std::ifstream in(file);
  // With exceptions off, a missing or malformed file gives a discarded value, which is no object
  // and so fails the checks below.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  int w = 256, h = 256;
  // True for a key holding an integer above zero; 512.0 and "512" both fail the integer test.
  auto positive = [&](const char* key) {
    auto it = j.is_object() ? j.find(key) : j.end();
    return it != j.end() && it->is_number_integer() && it->get<int>() > 0;
  };
  if (positive("width") && positive("height")) {
    w = j["width"].get<int>();
    h = j["height"].get<int>();
  } else {
    Log::error("{}: /: expected {{\"width\": W, \"height\": H}} with positive sizes; using 256x256", path);
  }
  return std::make_shared<RenderTexture>(w, h);
}

}  // namespace

void registerRenderTypes() {
  auto& r = TypeRegistry::instance();
  r.structure<ViewportRect>("ViewportRect", &describeViewport);
  r.add<MeshFilter, Component>();
  r.add<Renderer, Behaviour>();
  r.add<MeshRenderer, Renderer>();
  r.add<SpriteRenderer, Renderer>();
  r.add<LineRenderer, Renderer>();
  r.add<TrailRenderer, Renderer>();
  r.add<ParticleSystem, Renderer>();
  r.add<Decal, Renderer>();
  r.add<Camera, Behaviour>();
  r.add<Light, Behaviour>();
  r.add<RenderSettings, Component>();

  auto& db = AssetDatabase::instance();
  db.registerLoader<Material>(&Material::loadFile);
  // A texture field may name a render texture (".json"): a camera and the RawImage showing its
  // picture then share one target, which is how a scene wires up a minimap without code.
  db.registerLoader<Texture>(
      [](const std::filesystem::path& f, const std::string& path) -> std::shared_ptr<Texture> {
        // Asking the database instead of calling loadRenderTexture is what makes that sharing
        // work: a direct call would make a new target for each request.
        if (f.extension() == ".json") return AssetDatabase::instance().load<RenderTexture>(path);
        return Texture::loadFile(f);
      });
  db.registerLoader<RenderTexture>(&loadRenderTexture);
  db.registerLoader<Mesh>(
      [](const std::filesystem::path& f, const std::string& path) -> std::shared_ptr<Mesh> {
        // Built-in meshes are matched by asset path before the glTF importer is tried, so the path
        // of a built-in never reaches the importer.
        if (auto builtin = Primitives::byAssetPath(path)) return builtin;
        return importGltf(f);
      });
  Primitives::registerAssets();
}

}  // namespace engine
