/*
 * Turns text grids into level geometry for navigation tests. The rows are either written by hand
 * or carved by generateLabyrinth, and buildTestMaze makes one floor box and the wall boxes from
 * them. Walls, distance queries and symbol lookups all take their positions from cellCenter, so
 * they agree on where a cell lies. The maze spans from the origin towards positive x and z, with
 * row 0 at the largest z.
 */
#include "nav_test_maze.h"

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace navtest {

using engine::Vector3;

// Rows may differ in length, so the widest one counts; a maze without rows gives 0.
int TestMaze::columnCount() const {
  size_t n = 0;
  for (const auto& r : rows) n = std::max(n, r.size());
  return static_cast<int>(n);
}

Vector3 TestMaze::cellCenter(int column, int row) const {
  // With 3 rows of 4 m cells, cell (0, 0) is centred at (2, 0, 10) and row 2 at z = 2.
  return {(column + 0.5f) * cellSize, 0.0f, (rowCount() - row - 0.5f) * cellSize};
}

float TestMaze::distanceToWall(const Vector3& p) const {
  // A maze without wall cells returns this large value, so isWall is false everywhere in it.
  float best = 1e30f;
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
      if (rows[r][c] != '#') continue;
      Vector3 ctr = cellCenter(c, r);
      float half = cellSize * 0.5f;
      // Clamping each axis at 0 gives the straight distance beside a wall and the diagonal one
      // past its corner. For a 4 m cell centred at (2, 2), the point (7, 8) has dx = 3 and dz = 4,
      // so the distance is 5.
      float dx = std::max(0.0f, std::abs(p.x - ctr.x) - half);
      float dz = std::max(0.0f, std::abs(p.z - ctr.z) - half);
      best = std::min(best, std::sqrt(dx * dx + dz * dz));
    }
  return best;
}

std::optional<Vector3> TestMaze::find(char symbol) const {
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
      if (rows[r][c] == symbol) return cellCenter(c, r);
  return std::nullopt;
}

std::vector<Vector3> TestMaze::floorCells() const {
  std::vector<Vector3> out;
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
      if (rows[r][c] != '#' && rows[r][c] != ' ') out.push_back(cellCenter(c, r));
  return out;
}

engine::GameObject* buildTestMaze(engine::Engine& engine, const TestMaze& maze) {
  engine::GameObject* root = engine.createGameObject("TestMaze");
  float width = maze.columnCount() * maze.cellSize;
  float depth = maze.rowCount() * maze.cellSize;
  engine::GameObject* floor = engine.createGameObject("Floor");
  floor->transform().setParent(&root->transform(), true);
  // The box is 1 m thick, so a centre at -0.5 puts its top at y = 0, where the walls start.
  floor->transform().setPosition({width * 0.5f, -0.5f, depth * 0.5f});
  floor->addComponent<engine::BoxCollider>()->size = {width, 1.0f, depth};
  for (int r = 0; r < maze.rowCount(); ++r)
    for (int c = 0; c < static_cast<int>(maze.rows[r].size()); ++c) {
      if (maze.rows[r][c] != '#') continue;
      engine::GameObject* wall = engine.createGameObject("Wall");
      wall->transform().setParent(&root->transform(), true);
      wall->transform().setPosition(maze.cellCenter(c, r) + Vector3{0, maze.wallHeight * 0.5f, 0});
      wall->addComponent<engine::BoxCollider>()->size = {maze.cellSize, maze.wallHeight, maze.cellSize};
    }
  return root;
}

TestMaze generateLabyrinth(int roomsPerSide, unsigned seed) {
  // Rooms sit at odd rows and columns with a wall cell between neighbours, so 3 rooms per side
  // need a 7 x 7 grid. At least one room is required, as room (0, 0) is opened unconditionally.
  int n = roomsPerSide * 2 + 1;
  std::vector<std::string> rows(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '#'));
  std::mt19937 rng(seed);
  std::vector<std::pair<int, int>> stack{{0, 0}};
  std::vector<char> seen(static_cast<size_t>(roomsPerSide * roomsPerSide), 0);
  seen[0] = 1;
  rows[1][1] = '.';
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    std::vector<std::pair<int, int>> next;
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      int nx = x + dx, ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < roomsPerSide && ny < roomsPerSide &&
          !seen[static_cast<size_t>(ny * roomsPerSide + nx)])
        next.push_back({nx, ny});
    }
    // A dead end steps back to the previous room; the stack empties once no room on it has an
    // unseen neighbour.
    if (next.empty()) {
      stack.pop_back();
      continue;
    }
    auto [nx, ny] = next[rng() % next.size()];
    seen[static_cast<size_t>(ny * roomsPerSide + nx)] = 1;
    // Opens the wall between two neighbours: rooms x = 1 and x = 2 lie in columns 3 and 5, and 1 +
    // 2 + 1 is column 4.
    rows[static_cast<size_t>(y + ny + 1)][static_cast<size_t>(x + nx + 1)] = '.';
    rows[static_cast<size_t>(ny * 2 + 1)][static_cast<size_t>(nx * 2 + 1)] = '.';
    stack.push_back({nx, ny});
  }
  // A few extra openings make loops, as real levels have.
  for (int i = 0; i < roomsPerSide; ++i) {
    int x = 1 + static_cast<int>(rng() % static_cast<unsigned>(n - 2));
    int y = 1 + static_cast<int>(rng() % static_cast<unsigned>(n - 2));
    // An odd sum selects a cell between two rooms; the range 1 to n - 2 leaves the outer wall
    // closed.
    if ((x + y) % 2 == 1) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '.';
  }
  TestMaze maze;
  maze.rows = std::move(rows);
  return maze;
}

}  // namespace navtest
