// Test labyrinths for the navigation tests and benchmarks: text rows ('#' wall, anything else
// floor; the first row is the north edge) become one floor box under the whole map and one
// wall box per '#' cell, with BoxColliders, on a grid of 4 m cells with 4 m walls. Cell
// (column, row) has its centre at ((column + 0.5) * cell, 0, (rows - row - 0.5) * cell), as in
// the level builder.
#pragma once

#include "engine/math/vector3.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace navtest {

struct TestMaze {
  std::vector<std::string> rows;
  float cellSize = 4.0f;
  float wallHeight = 4.0f;

  int rowCount() const { return static_cast<int>(rows.size()); }
  int columnCount() const;
  engine::Vector3 cellCenter(int column, int row) const;
  // Whether the point lies inside a wall cell's footprint.
  bool isWall(const engine::Vector3& p) const { return distanceToWall(p) <= 0.0f; }
  // Horizontal distance from the point to the nearest wall cell's footprint (0 inside one).
  float distanceToWall(const engine::Vector3& p) const;
  // The centre of the first cell holding `symbol`.
  std::optional<engine::Vector3> find(char symbol) const;
  // Centres of every floor cell.
  std::vector<engine::Vector3> floorCells() const;
};

// Builds the maze's colliders into the engine's active scene; returns the root object.
engine::GameObject* buildTestMaze(engine::Engine& engine, const TestMaze& maze);

// A labyrinth of roomsPerSide x roomsPerSide one-cell rooms (a depth-first maze with a few
// extra openings), the same for the same seed: benchmarks and the larger tests use it.
TestMaze generateLabyrinth(int roomsPerSide, unsigned seed);

}  // namespace navtest
