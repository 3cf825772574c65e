// MazeLevel: sits on the root object of a built labyrinth and answers questions about its grid
// — which cell a point is in, whether a cell is walkable, where the markers are — for the game
// (spawning at markers, the minimap, the bot). Its fields are the maze rows and grid, so copies
// and saved scenes carry it. Which characters are walls, nothing and plain floor is copied from
// the legend the labyrinth was built with.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/levels/maze_desc.h"

#include <string>
#include <vector>

namespace engine {

class MazeLevel : public Component {
 public:
  std::vector<std::string> rows;
  float cellSize = 4.0f;
  float wallHeight = 4.0f;
  Vector3 origin;
  std::string wallSymbols = "#";
  std::string voidSymbols = " ";
  std::string floorSymbols = ".";

  int rowCount() const { return static_cast<int>(rows.size()); }
  int columnCount() const;
  // The character at a cell; ' ' outside the map.
  char at(int column, int row) const;
  // Void outside the map.
  MazeCell cell(int column, int row) const;
  MazeCell cellOf(char c) const;
  bool isWalkable(int column, int row) const { return cell(column, row) == MazeCell::Floor; }
  Vector3 cellCenter(int column, int row) const;
  // The cell holding `world` (false outside the map).
  bool worldToCell(const Vector3& world, int& column, int& row) const;
  // Every marker cell with `symbol`, in reading order.
  std::vector<MazeMarker> markers(char symbol) const;
  std::vector<MazeMarker> allMarkers() const;

  static constexpr const char* kTypeName = "MazeLevel";
  static void reflect(TypeBuilder<MazeLevel>& t);
};

}  // namespace engine
