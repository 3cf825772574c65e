// Material: how a surface looks — its mode (lit by the scene's lights, unlit, alpha-blended
// transparent, or additive glow), base colour, texture, emission, and texture tiling/offset.
// Materials are JSON assets under assets/materials/ (format in docs/rendering.md), loaded once
// through the AssetDatabase and shared; game code that wants a private tint makes a copy with
// clone(). The renderer batches static geometry by material, so share materials where you can.
#pragma once

#include "engine/core/reflection.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/texture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class MaterialMode { Lit, Unlit, Transparent, Additive };

template <>
struct EnumNames<MaterialMode> {
  static const std::vector<std::string>* names() {
    static const std::vector<std::string> n{"Lit", "Unlit", "Transparent", "Additive"};
    return &n;
  }
};

class Material : public AssetBase {
 public:
  MaterialMode mode = MaterialMode::Lit;
  Color color = Color::white();
  std::shared_ptr<Texture> texture;    // empty: plain colour
  std::shared_ptr<Texture> normalMap;  // tangent-space bumps (green = up the texture); optional
  float normalStrength = 1.0f;
  Color emission = Color::black();  // added after lighting; alpha ignored
  Vector2 tiling{1, 1};
  Vector2 offset{0, 0};
  bool doubleSided = false;
  float smoothness = 0.15f;  // 0 matte .. 1 glossy highlight
  float alphaCutoff = 0.0f;  // > 0: pixels with alpha below it are cut (lit and unlit)
  bool fog = true;           // additive glows often look better without fog
  bool depthWrite = true;    // transparent and additive never write depth

  bool blended() const { return mode == MaterialMode::Transparent || mode == MaterialMode::Additive; }
  std::shared_ptr<Material> clone() const;

  // Parses a material JSON text; `label` names the file in errors. Never nullptr: a broken
  // file gives a lit material with the checker texture.
  static std::shared_ptr<Material> fromJson(std::string_view text, const std::string& label);
  static std::shared_ptr<Material> loadFile(const std::filesystem::path& file, const std::string& assetPath);
  // Shorthands for materials made in code.
  static std::shared_ptr<Material> makeLit(const Color& c, std::shared_ptr<Texture> tex = nullptr);
  static std::shared_ptr<Material> makeUnlit(const Color& c, std::shared_ptr<Texture> tex = nullptr);
  static std::shared_ptr<Material> makeAdditive(const Color& c, std::shared_ptr<Texture> tex = nullptr);
  static std::shared_ptr<Material> makeTransparent(const Color& c, std::shared_ptr<Texture> tex = nullptr);
  // The material used when a renderer has none: plain light grey, lit.
  static std::shared_ptr<Material> defaultLit();
  // Loads "materials/x.json" through the AssetDatabase, or the default material with a warning.
  static std::shared_ptr<Material> load(const std::string& assetPath);
};

}  // namespace engine
