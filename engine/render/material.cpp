/*
 * Builds materials from JSON text or from code and supplies a grey fallback. Loading goes from
 * load through the AssetDatabase, while loadFile reads a file and hands its text to fromJson,
 * which starts from the default field values and overwrites them key by key. A bad value is logged
 * and its field keeps the default, so one mistake does not cost the rest of the material. The make
 * functions all start from makeLit and then change the mode and its related flags.
 */
#include "engine/render/material.h"

#include "engine/core/log.h"
#include "engine/io/asset_database.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace engine {

using nlohmann::json;

namespace {

// Leaves `out` untouched on failure, which is how a bad colour keeps its default. Array values are
// not clamped, so emission can exceed 1; [2, 1, 0.5] gets alpha 1.
bool readColor(const json& j, Color& out) {
  if (j.is_string()) {
    if (auto c = Color::fromHex(j.get<std::string>())) {
      out = *c;
      return true;
    }
    return false;
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
  for (auto& v : j)
    if (!v.is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
  return true;
}

bool readVec2(const json& j, Vector2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return true;
}

}  // namespace

std::shared_ptr<Material> Material::clone() const {
  auto m = std::make_shared<Material>(*this);
  // The textures stay shared with the source; only the material's own fields become private. A
  // material without a path stays without one, and a copy of a copy gains a second "#copy".
  m->setAssetPath(assetPath().empty() ? std::string() : assetPath() + "#copy");
  return m;
}

std::shared_ptr<Material> Material::fromJson(std::string_view text, const std::string& label) {
  auto m = std::make_shared<Material>();
  // The last argument turns exceptions off, so malformed text comes back as a discarded value and
  // is handled below.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::error("{}: /: expected a JSON object describing a material", label);
    m->texture = Texture::checker();
    return m;
  }
  auto bad = [&](const char* key, const char* expected) {
    Log::error("{}: /{}: expected {}", label, key, expected);
  };
  for (auto& [key, v] : j.items()) {
    if (key == "mode") {
      // A value that is not a string becomes empty text, matches no mode and so reaches the error
      // branch. Lowercasing makes "Lit" and "lit" equal.
      std::string s = v.is_string() ? v.get<std::string>() : "";
      // The unsigned char cast matters: std::tolower is undefined for negative values, which
      // non-ASCII bytes can be where char is signed.
      for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (s == "lit")
        m->mode = MaterialMode::Lit;
      else if (s == "unlit")
        m->mode = MaterialMode::Unlit;
      else if (s == "transparent")
        m->mode = MaterialMode::Transparent;
      else if (s == "additive")
        m->mode = MaterialMode::Additive;
      else
        bad("mode", "\"lit\", \"unlit\", \"transparent\" or \"additive\"");
    } else if (key == "color") {
      if (!readColor(v, m->color)) bad("color", "[r, g, b] or [r, g, b, a] in 0..1, or \"#rrggbb\"");
    } else if (key == "emission") {
      if (!readColor(v, m->emission)) bad("emission", "[r, g, b] in 0..1 (values above 1 glow brighter)");
    } else if (key == "texture") {
      if (v.is_string())
        m->texture = Texture::loadOrChecker(v.get<std::string>());
      else
        bad("texture", "a texture path such as \"textures/wall_concrete.png\"");
    } else if (key == "normalMap") {
      if (!v.is_string()) {
        bad("normalMap", "a texture path such as \"textures/wall_concrete_normal.png\"");
        continue;
      }
      std::string path = v.get<std::string>();
      // The error_code overload of exists reports file system failures as false instead of
      // throwing.
      std::error_code ec;
      // A missing bump map just leaves the surface flat; no checker for data textures.
      if (std::filesystem::exists(AssetDatabase::instance().resolve(path), ec)) {
        m->normalMap = AssetDatabase::instance().load<Texture>(path);
        // Normals are data, not colours. With srgb on, GpuResources would choose GL_SRGB8_ALPHA8
        // and sampling would bend the stored directions through the sRGB curve.
        if (m->normalMap) m->normalMap->srgb = false;
      } else {
        Log::warning("{}: /normalMap: '{}' is missing; the surface stays flat", label, path);
      }
    } else if (key == "normalStrength") {
      if (v.is_number())
        m->normalStrength = std::clamp(v.get<float>(), 0.0f, 4.0f);
      else
        bad("normalStrength", "a number (1 = as painted)");
    } else if (key == "tiling") {
      if (!readVec2(v, m->tiling)) bad("tiling", "[x, y]");
    } else if (key == "offset") {
      if (!readVec2(v, m->offset)) bad("offset", "[x, y]");
    } else if (key == "doubleSided" || key == "fog" || key == "depthWrite") {
      if (!v.is_boolean()) {
        bad(key.c_str(), "true or false");
        continue;
      }
      bool b = v.get<bool>();
      if (key == "doubleSided")
        m->doubleSided = b;
      else if (key == "fog")
        m->fog = b;
      else
        m->depthWrite = b;
    } else if (key == "smoothness" || key == "alphaCutoff") {
      if (!v.is_number()) {
        bad(key.c_str(), "a number from 0 to 1");
        continue;
      }
      float f = std::clamp(v.get<float>(), 0.0f, 1.0f);
      (key == "smoothness" ? m->smoothness : m->alphaCutoff) = f;
    } else if (key != "name" && key != "comment") {
      Log::warning("{}: /{}: unknown material key (ignored)", label, key);
    }
  }
  // Must wait until every key is read: JSON objects iterate here in sorted order, so "depthWrite"
  // is seen before "mode". A blended material ends up false even when the file says true.
  if (m->blended()) m->depthWrite = false;
  return m;
}

// Returns nullptr only when the file cannot be opened; unparsable text still yields fromJson's
// checker material.
std::shared_ptr<Material> Material::loadFile(const std::filesystem::path& file,
                                             const std::string& assetPath) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::error("{}: cannot be read", assetPath);
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return fromJson(ss.str(), assetPath);
}

std::shared_ptr<Material> Material::makeLit(const Color& c, std::shared_ptr<Texture> tex) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->texture = std::move(tex);
  return m;
}

std::shared_ptr<Material> Material::makeUnlit(const Color& c, std::shared_ptr<Texture> tex) {
  auto m = makeLit(c, std::move(tex));
  m->mode = MaterialMode::Unlit;
  return m;
}

std::shared_ptr<Material> Material::makeAdditive(const Color& c, std::shared_ptr<Texture> tex) {
  auto m = makeLit(c, std::move(tex));
  m->mode = MaterialMode::Additive;
  // Set by hand because the blended rule at the end of fromJson does not run for materials made in
  // code.
  m->depthWrite = false;
  m->fog = false;
  return m;
}

std::shared_ptr<Material> Material::makeTransparent(const Color& c, std::shared_ptr<Texture> tex) {
  auto m = makeLit(c, std::move(tex));
  m->mode = MaterialMode::Transparent;
  m->depthWrite = false;
  return m;
}

// Built on the first call and shared by all callers, so changing the result alters every surface
// using it; clone it for a private variant.
std::shared_ptr<Material> Material::defaultLit() {
  static std::shared_ptr<Material> m = [] {
    auto d = makeLit({0.75f, 0.75f, 0.75f, 1});
    d->setAssetPath("builtin/default");
    return d;
  }();
  return m;
}

std::shared_ptr<Material> Material::load(const std::string& assetPath) {
  if (assetPath.empty()) return defaultLit();
  auto m = AssetDatabase::instance().load<Material>(assetPath);
  // Falling back here means callers need no null check.
  return m ? m : defaultLit();
}

}  // namespace engine
