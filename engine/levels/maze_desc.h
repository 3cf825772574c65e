// MazeDesc: what the level builder needs to turn a labyrinth written as text rows into a level —
// the rows, the grid size, wall height and the legend that says what each character is and
// what the builder makes of it (maze_legend.h). Plain data, no JSON: the scene loader's "maze"
// key fills one, and code (tests) can build one directly.
//
// The map is read as seen from above: the first row is the north edge (largest Z), columns run
// west to east (+X). Cell (column, row) has its centre at
//   origin + ((column + 0.5) * cellSize, 0, (rowCount - row - 0.5) * cellSize).
// docs/levels.md has the characters of the game's legend.
#pragma once

#include "engine/levels/maze_legend.h"
#include "engine/math/vector3.h"

#include <string>
#include <vector>

namespace engine {

// The largest labyrinth a level may be, in cells along either side (the game's biggest level is
// 26 x 24). Its navigation mesh bakes in about 2.5 s; twice the side takes four times longer,
// and a few hundred cells a side would keep the loading screen up for minutes.
inline constexpr size_t kMaxMazeCells = 64;

struct MazeDesc {
  std::string name = "Maze";
  std::vector<std::string> rows;
  float cellSize = 4.0f;
  float wallHeight = 4.0f;
  Vector3 origin{0, 0, 0};
  bool ceiling = true;
  int ceilingLayer = 0;  // put the ceiling on a layer the minimap camera leaves out
  int chunkCells = 4;    // geometry is grouped in chunks of chunkCells x chunkCells cells
  bool props = true;     // build the legend's props (false: only their marker objects)
  bool colliders = true;
  // false leaves the objects under construction: the scene loader wakes a whole scene at once,
  // so the labyrinth's components awake together with the scene's other objects.
  bool activate = true;
  MazeLegend legend;  // the plain legend unless set (the scene key reads the project's)
};

// A marker character found in the rows.
struct MazeMarker {
  char symbol = '?';
  int column = 0;
  int row = 0;
  Vector3 position;  // centre of the cell, on the floor
};

}  // namespace engine
