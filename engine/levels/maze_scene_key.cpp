// The scene loader's "maze" key: reads the maze object of a scene file into a MazeDesc and
// builds it. Format (every key but "rows" optional):
//   "maze": { "rows": ["#####", "#P..#", ...], "cellSize": 4, "wallHeight": 4,
//             "origin": [0, 0, 0], "ceiling": true, "ceilingLayer": 0, "props": true,
//             "legend": "config/maze_legend.json",
//             "materials": { "<surface or prop key of the legend>": "materials/...", ... } }
// The legend (what each character means) is the project's, config/maze_legend.json, unless
// "legend" names another file.
#include "engine/core/reflection.h"
#include "engine/io/asset_database.h"
#include "engine/io/scene_loader.h"
#include "engine/levels/demo_tracer.h"
#include "engine/levels/maze_builder.h"
#include "engine/levels/maze_level.h"
#include "engine/levels/nav_geometry_source.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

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
  // Checked before anything is built: a huge maze would take minutes and gigabytes to mesh and
  // to bake its navigation, with the game frozen on the loading screen all the while.
  size_t widest = 0;
  for (size_t i = 0; i < rows->size(); ++i) {
    if (!(*rows)[i].is_string()) {
      report.error("/maze/rows/" + std::to_string(i), "expected a text row");
      return;
    }
    widest = std::max(widest, (*rows)[i].get_ref<const std::string&>().size());
  }
  if (rows->size() > kMaxMazeCells || widest > kMaxMazeCells) {
    report.error("/maze/rows",
                 fmt::format("the maze is {} x {} cells; a level may be at most {} x {} (split a "
                             "larger one into several levels)",
                             widest, rows->size(), kMaxMazeCells, kMaxMazeCells));
    return;
  }
  for (const auto& row : *rows) d.rows.push_back(row.get<std::string>());
  auto number = [&](const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_number() && it->get<float>() > 0)
      out = it->get<float>();
    else
      report.error(std::string("/maze/") + key, "expected a positive number of metres");
  };
  number("cellSize", d.cellSize);
  number("wallHeight", d.wallHeight);
  auto flag = [&](const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_boolean())
      out = it->get<bool>();
    else
      report.error(std::string("/maze/") + key, "expected true or false");
  };
  flag("ceiling", d.ceiling);
  flag("props", d.props);
  if (auto it = j.find("name"); it != j.end() && it->is_string()) d.name = it->get<std::string>();
  if (auto it = j.find("ceilingLayer"); it != j.end()) {
    if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32)
      d.ceilingLayer = it->get<int>();
    else
      report.error("/maze/ceilingLayer", "expected a layer number 0..31");
  }
  if (auto it = j.find("origin"); it != j.end()) {
    if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() &&
        (*it)[2].is_number())
      d.origin = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    else
      report.error("/maze/origin", "expected [x, y, z]");
  }
  if (auto it = j.find("legend"); it != j.end()) {
    std::string error;
    if (!it->is_string())
      report.error("/maze/legend", "expected the path of a legend file");
    else if (!readMazeLegend(AssetDatabase::instance().resolve(it->get<std::string>()), d.legend, &error))
      report.error("/maze/legend", error + " (the project's legend is used)");
    if (!it->is_string() || !error.empty()) d.legend = loadMazeLegend();
  } else {
    d.legend = loadMazeLegend();
  }
  if (auto it = j.find("materials"); it != j.end()) {
    if (!it->is_object()) {
      report.error("/maze/materials", "expected an object of material paths");
    } else {
      for (auto& [key, v] : it->items()) {
        std::string* target = d.legend.materialOf(key);
        if (!target)
          report.warning("/maze/materials/" + key, "unknown surface (ignored)");
        else if (v.is_string())
          *target = v.get<std::string>();
        else
          report.error("/maze/materials/" + key, "expected a material path");
      }
    }
  }
  d.activate = false;  // the loader wakes the scene's objects together
  buildMaze(engine, scene, d);
}

}  // namespace

void registerLevelTypes() {
  registerRenderTypes();
  registerPhysicsTypes();
  auto& r = TypeRegistry::instance();
  r.add<MazeLevel, Component>();
  r.add<NavGeometrySource, Component>();
  r.add<DemoTracer, Behaviour>();
  SceneLoader::setKeyHandler("maze", &handleMaze);
}

}  // namespace engine
