// The scene loader's "maze" key: reads the maze object of a scene file into a MazeDesc and
// builds it. Format (every key but "rows" optional):
//   "maze": { "rows": ["#####", "#P..#", ...], "cellSize": 4, "wallHeight": 4,
//             "origin": [0, 0, 0], "ceiling": true, "ceilingLayer": 0, "props": true,
//             "materials": { "wall": "...", "stoneWall": "...", "metalWall": "...", "floor": "...",
//                            "ceiling": "...", "crate": "...", "barrel": "...",
//                            "lamp": "...", "emergencyLamp": "..." } }
#include "engine/core/reflection.h"
#include "engine/io/scene_loader.h"
#include "engine/levels/demo_labyrinth.h"
#include "engine/levels/maze_builder.h"
#include "engine/levels/maze_level.h"
#include "engine/levels/nav_geometry_source.h"
#include "engine/render/render_system.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

void handleMaze(Engine& engine, Scene& scene, const nlohmann::json& j, LoadReport& report) {
  if (!j.is_object()) {
    report.error("/maze", "expected an object with \"rows\"");
    return;
  }
  MazeDesc d;
  auto rows = j.find("rows");
  if (rows == j.end() || !rows->is_array() || rows->empty()) {
    report.error("/maze/rows", "expected a non-empty array of text rows");
    return;
  }
  for (size_t i = 0; i < rows->size(); ++i) {
    if (!(*rows)[i].is_string()) {
      report.error("/maze/rows/" + std::to_string(i), "expected a text row");
      return;
    }
    d.rows.push_back((*rows)[i].get<std::string>());
  }
  auto number = [&](const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_number() && it->get<float>() > 0) out = it->get<float>();
    else report.error(std::string("/maze/") + key, "expected a positive number of metres");
  };
  number("cellSize", d.cellSize);
  number("wallHeight", d.wallHeight);
  auto flag = [&](const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_boolean()) out = it->get<bool>();
    else report.error(std::string("/maze/") + key, "expected true or false");
  };
  flag("ceiling", d.ceiling);
  flag("props", d.props);
  if (auto it = j.find("name"); it != j.end() && it->is_string()) d.name = it->get<std::string>();
  if (auto it = j.find("ceilingLayer"); it != j.end()) {
    if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) d.ceilingLayer = it->get<int>();
    else report.error("/maze/ceilingLayer", "expected a layer number 0..31");
  }
  if (auto it = j.find("origin"); it != j.end()) {
    if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() && (*it)[2].is_number())
      d.origin = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    else report.error("/maze/origin", "expected [x, y, z]");
  }
  if (auto it = j.find("materials"); it != j.end()) {
    if (!it->is_object()) {
      report.error("/maze/materials", "expected an object of material paths");
    } else {
      const std::pair<const char*, std::string*> keys[] = {
          {"wall", &d.wallMaterial},       {"stoneWall", &d.stoneWallMaterial},
          {"metalWall", &d.metalWallMaterial}, {"floor", &d.floorMaterial},
          {"ceiling", &d.ceilingMaterial}, {"crate", &d.crateMaterial},
          {"barrel", &d.barrelMaterial},   {"lamp", &d.lampMaterial},
          {"emergencyLamp", &d.emergencyLampMaterial}};
      for (auto& [key, v] : it->items()) {
        bool known = false;
        for (auto& [name, target] : keys) {
          if (key != name) continue;
          known = true;
          if (v.is_string()) *target = v.get<std::string>();
          else report.error("/maze/materials/" + key, "expected a material path");
        }
        if (!known) report.warning("/maze/materials/" + key, "unknown surface (ignored)");
      }
    }
  }
  d.activate = false;  // the loader wakes the scene's objects together
  buildMaze(engine, scene, d);
}

}  // namespace

void registerLevelTypes() {
  registerRenderTypes();
  auto& r = TypeRegistry::instance();
  r.add<MazeLevel, Component>("MazeLevel");
  r.add<NavGeometrySource, Component>("NavGeometrySource");
  r.add<DemoTracer, Behaviour>("DemoTracer");
  SceneLoader::setKeyHandler("maze", &handleMaze);
}

}  // namespace engine
