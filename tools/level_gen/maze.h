// Maze: the text-row labyrinth of one generated level and what the level recipes ask of it.
// A grid of characters (the legend of assets/config/maze_legend.json: '#' wall, '.' floor,
// markers and props), carved as a perfect maze on the odd cells, opened up with rooms and a few
// extra doorways (loops), then read back for distances, dead ends and free cells when the
// recipes place the start, the exit, hostages, enemies, pickups and lamps.
//
// Deterministic everywhere: the random numbers are our own generator (Rng), never the standard
// library's distributions, so the same seed writes the same level with any compiler.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace level_gen {

// splitmix64: small, fast and the same on every platform.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next();
  // A whole number in [0, n); n > 0.
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t state_;
};

struct Cell {
  int c = 0;  // column, east
  int r = 0;  // row, south (row 0 is the north edge)
  bool operator==(const Cell& o) const { return c == o.c && r == o.r; }
  bool operator!=(const Cell& o) const { return !(*this == o); }
};

// A room in cells, both corners included.
struct Room {
  int c0, r0, c1, r1;
  bool contains(Cell x) const { return x.c >= c0 && x.c <= c1 && x.r >= r0 && x.r <= r1; }
  Cell centre() const { return {(c0 + c1) / 2, (r0 + r1) / 2}; }
};

class Maze {
 public:
  static constexpr float kCellSize = 4.0f;

  // A labyrinth of `width` x `height` cells inside a one-cell outer wall.
  Maze(int width, int height, uint64_t seed);

  int columns() const { return static_cast<int>(rows_.front().size()); }
  int rowCount() const { return static_cast<int>(rows_.size()); }
  const std::vector<std::string>& rows() const { return rows_; }
  Rng& rng() { return rng_; }

  // Carving: the perfect maze from `start` (odd cell), then open rooms, then `count` extra
  // doorways in walls whose two sides are at least `minDetour` steps apart.
  void carve(Cell start);
  void openRoom(const Room& room);
  void addLoops(int count, int minDetour);
  // A wall cell made floor by hand (a shortcut); it must lie inside the outer wall.
  void open(Cell x) { set(x, '.'); }

  char at(Cell x) const { return rows_[x.r][x.c]; }
  void set(Cell x, char ch) { rows_[x.r][x.c] = ch; }
  bool inside(Cell x) const { return x.c > 0 && x.r > 0 && x.c < columns() - 1 && x.r < rowCount() - 1; }
  bool walkable(Cell x) const;
  // Floor with nothing on it yet.
  bool plain(Cell x) const { return at(x) == '.'; }
  std::vector<Cell> neighbours(Cell x) const;  // walkable, four directions

  // Steps from `from` to every cell (-1: not reachable), row-major.
  std::vector<int> distances(Cell from) const;
  int distance(const std::vector<int>& d, Cell x) const { return d[x.r * columns() + x.c]; }
  // The cells of a shortest way from `from` to `to`, both included.
  std::vector<Cell> path(Cell from, Cell to) const;
  std::vector<Cell> deadEnds() const;
  std::vector<Cell> floorCells() const;

  // The centre of a cell in metres (x east, z north), as the level builder places it.
  float worldX(Cell x) const { return (x.c + 0.5f) * kCellSize; }
  float worldZ(Cell x) const { return (rowCount() - x.r - 0.5f) * kCellSize; }

  // From the candidates, `count` cells spread as far apart as possible: each next one is the
  // candidate farthest (in steps) from those already taken and from `keepAway`.
  std::vector<Cell> spread(std::vector<Cell> candidates, int count, const std::vector<Cell>& keepAway) const;

  // Work lamps on plain floor, no two within `gap` cells (Chebyshev) of each other or of the
  // cells in `lamps` already placed; walks the cells in a fixed order.
  void sprinkleLamps(int gap, char lamp);

 private:
  std::vector<std::string> rows_;
  Rng rng_;
};

}  // namespace level_gen
