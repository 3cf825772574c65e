// MazeDesc: what the level builder needs to turn a labyrinth written as text rows into a level —
// the rows, the grid size, wall height and the materials of each surface. Plain data, no JSON:
// the scene loader's "maze" key fills one, and code (tests, the demo) can build one directly.
//
// The map is read as seen from above: the first row is the north edge (largest Z), columns run
// west to east (+X). Cell (column, row) has its centre at
//   origin + ((column + 0.5) * cellSize, 0, (rowCount - row - 0.5) * cellSize).
// Characters (docs/levels.md has the full guide):
//   '#' concrete wall   '%' stone wall   '=' metal-panel wall (tagged "Metal")
//   '.' floor           ' ' nothing (outside the level; no geometry, no faces towards it)
//   markers, all on a floor cell: 'P' player start, 'E' exit, 'H' hostage, 'X' enemy spawn,
//   'A' ammo pickup, '+' health pickup, 'K' checkpoint, 'W' waypoint; any other character is a
//   floor cell with a custom marker of that character.
//   props and lights, also on floor: 'c' wooden crate, 'b' barrel, 'l' amber work lamp,
//   'r' red emergency lamp.
#pragma once

#include "engine/math/vector3.h"

#include <string>
#include <vector>

namespace engine {

struct MazeDesc {
  std::string name = "Maze";
  std::vector<std::string> rows;
  float cellSize = 4.0f;
  float wallHeight = 4.0f;
  Vector3 origin{0, 0, 0};
  bool ceiling = true;
  int ceilingLayer = 0;  // put the ceiling on a layer the minimap camera leaves out
  int chunkCells = 4;    // geometry is grouped in chunks of chunkCells x chunkCells cells
  bool props = true;     // build crates, barrels and lamps from their characters
  bool colliders = true;
  // false leaves the objects under construction: the scene loader wakes a whole scene at once,
  // so the labyrinth's components awake together with the scene's other objects.
  bool activate = true;
  std::string wallMaterial = "materials/wall_concrete.json";
  std::string stoneWallMaterial = "materials/wall_stone.json";
  std::string metalWallMaterial = "materials/metal_panel.json";
  std::string floorMaterial = "materials/floor_tiles.json";
  std::string ceilingMaterial = "materials/ceiling.json";
  std::string crateMaterial = "materials/wood_crate.json";
  std::string barrelMaterial = "materials/barrel.json";
  std::string lampMaterial = "materials/lamp_amber.json";
  std::string emergencyLampMaterial = "materials/lamp_red.json";
};

// A marker character found in the rows.
struct MazeMarker {
  char symbol = '?';
  int column = 0;
  int row = 0;
  Vector3 position;  // centre of the cell, on the floor
};

// Cell kinds after reading the characters.
enum class MazeCell { Void, Floor, ConcreteWall, StoneWall, MetalWall };

MazeCell mazeCellOf(char c);
inline bool isMazeWall(MazeCell c) {
  return c == MazeCell::ConcreteWall || c == MazeCell::StoneWall || c == MazeCell::MetalWall;
}
// Name of the marker object for a character ("PlayerStart", "Exit", ... or "Marker_<c>").
std::string mazeMarkerName(char c);

}  // namespace engine
