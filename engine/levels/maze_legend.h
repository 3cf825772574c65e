// MazeLegend: what each character of a labyrinth's rows means — nothing, plain floor, which
// kind of wall, a marker and the name of its object, or a prop (crates, barrels, lamps) — and
// the names, tags and materials of what the level builder makes from it. The builder knows no
// game names: the game's legend is data, assets/config/maze_legend.json (loadMazeLegend), and a
// scene's "maze" key may name another legend file and override its materials. A legend built
// in code starts as the plain one: '#' walls, '.' floor, ' ' nothing, every other character a
// marker named "Marker_<c>", no tags. Plain data; the builder, the scene key and tests use it.
#pragma once

#include "engine/math/color.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Cell kinds after reading the characters.
enum class MazeCell { Void, Floor, Wall };

// One kind of built surface: its chunk objects are named "<name> x,z" and carry `tag`.
struct MazeSurface {
  std::string key;  // what a scene's "materials" object calls it ("wall", "floor", ...)
  std::string name;
  std::string tag;       // empty: untagged
  std::string material;  // empty: the default lit material
};

struct MazeWall {
  char symbol = '#';
  MazeSurface surface;
};

// How a prop character is built, on its floor cell.
enum class MazePropShape {
  BoxStack,      // a cube a little off the centre, sometimes a smaller one on top
  CylinderPair,  // a cylinder, sometimes a second one beside it
  Lamp,          // a glowing fixture under the ceiling and a point light below it
};

struct MazeProp {
  char symbol = '?';
  MazePropShape shape = MazePropShape::BoxStack;
  MazeSurface surface;  // name of its objects (also its marker name), tag, material
  // Lamps only: the light.
  Color lightColor{1, 1, 1, 1};
  float intensity = 1.0f;
  float range = 10.0f;
  float flicker = 0.0f;
};

struct MazeLegend {
  std::string voidSymbols = " ";
  std::string floorSymbols =
      ".";  // plain floor; any other character that is not a wall is a marked floor cell
  std::vector<MazeWall> walls = {{'#', {"wall", "Walls", "", ""}}};
  MazeSurface floor{"floor", "Floor", "", ""};
  MazeSurface ceiling{"ceiling", "Ceiling", "", ""};
  std::map<char, std::string> markers;  // marker object names by character
  std::string otherMarkerPrefix = "Marker_";
  std::vector<MazeProp> props;

  MazeCell cellOf(char c) const;
  // The wall kind of `c` (its index in `walls`), or -1.
  int wallIndex(char c) const;
  const MazeProp* prop(char c) const;
  // The name of the object made for a marked floor cell.
  std::string markerName(char c) const;
  // The material path of the surface or prop a scene calls `key`, or nullptr.
  std::string* materialOf(std::string_view key);
  std::string wallSymbols() const;
};

// Reads a legend file (the format is in docs/levels.md). False with `error` saying what to fix
// when the file is missing or wrong; `legend` is then left as it was.
bool readMazeLegend(const std::filesystem::path& file, MazeLegend& legend, std::string* error);

// The project's legend, assets/config/maze_legend.json; the plain legend (logged) when that
// file cannot be read.
inline constexpr const char* kMazeLegendAsset = "config/maze_legend.json";
MazeLegend loadMazeLegend(const std::string& assetPath = kMazeLegendAsset);

}  // namespace engine
