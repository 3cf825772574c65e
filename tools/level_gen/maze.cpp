/*
 * Grows a maze in a grid of characters and answers questions about it by breadth-first search. The
 * constructor leaves solid wall; carving, rooms and loops then turn cells into floor. Carving and
 * loops draw from one generator, so adding or reordering a draw changes whatever is drawn later.
 * Distance tables are snapshots: once a cell changes between wall and floor, they must be computed
 * again.
 */
#include "tools/level_gen/maze.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>

namespace level_gen {

uint64_t Rng::next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

namespace {
// The order (north, east, south, west) is part of the output: carve() picks by index from options
// built in it, and path() breaks ties by it.
constexpr Cell kSteps[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
}

Maze::Maze(int width, int height, uint64_t seed)
    : rows_(static_cast<size_t>(height + 2), std::string(static_cast<size_t>(width + 2), '#')), rng_(seed) {}

bool Maze::walkable(Cell x) const {
  if (x.c < 0 || x.r < 0 || x.c >= columns() || x.r >= rowCount()) return false;
  const char ch = at(x);
  return ch != '#' && ch != '%' && ch != '=' && ch != ' ';
}

std::vector<Cell> Maze::neighbours(Cell x) const {
  std::vector<Cell> out;
  for (const Cell& s : kSteps) {
    Cell n{x.c + s.c, x.r + s.r};
    if (walkable(n)) out.push_back(n);
  }
  return out;
}

// Needs an odd cell inside the outer wall: steps are two cells long, so parity never changes. A
// width of 14 gives 16 columns; the last one carved is 13, and column 14 stays wall.
void Maze::carve(Cell start) {
  // Depth-first carving on the odd cells: each step knocks out the wall between two of them.
  std::vector<Cell> stack{start};
  set(start, '.');
  while (!stack.empty()) {
    Cell here = stack.back();
    std::vector<Cell> options;
    for (const Cell& s : kSteps) {
      Cell next{here.c + 2 * s.c, here.r + 2 * s.r};
      // Still being '#' marks a cell as unvisited, so none is entered twice and no ring forms.
      if (inside(next) && at(next) == '#' && (next.c % 2 == 1) && (next.r % 2 == 1)) options.push_back(next);
    }
    if (options.empty()) {
      stack.pop_back();
      continue;
    }
    Cell next = options[static_cast<size_t>(rng_.below(static_cast<int>(options.size())))];
    set({(here.c + next.c) / 2, (here.r + next.r) / 2}, '.');
    set(next, '.');
    stack.push_back(next);
  }
}

void Maze::openRoom(const Room& room) {
  for (int r = room.r0; r <= room.r1; ++r)
    for (int c = room.c0; c <= room.c1; ++c)
      if (inside({c, r})) set({c, r}, '.');
}

void Maze::addLoops(int count, int minDetour) {
  // Candidate doorways in a fixed order, drawn from at random; each must join two floors whose
  // way round is long, so the loop is worth knowing.
  std::vector<Cell> walls;
  for (int r = 1; r < rowCount() - 1; ++r)
    for (int c = 1; c < columns() - 1; ++c) {
      Cell x{c, r};
      if (at(x) != '#') continue;
      const bool ew =
          walkable({c - 1, r}) && walkable({c + 1, r}) && !walkable({c, r - 1}) && !walkable({c, r + 1});
      const bool ns =
          walkable({c, r - 1}) && walkable({c, r + 1}) && !walkable({c - 1, r}) && !walkable({c + 1, r});
      // Floor on two opposite sides and wall on the other two: a doorway never opens at a corner.
      if (ew || ns) walls.push_back(x);
    }
  int made = 0;
  for (int tries = 0; made < count && tries < 400 && !walls.empty(); ++tries) {
    const size_t i = static_cast<size_t>(rng_.below(static_cast<int>(walls.size())));
    Cell w = walls[i];
    walls.erase(walls.begin() + static_cast<std::ptrdiff_t>(i));
    if (at(w) != '#') continue;
    std::vector<Cell> sides = neighbours(w);
    if (sides.size() != 2) continue;
    // Measured on the grid as it is now, earlier loops included. With minDetour 10, sides 8 steps
    // apart are refused and 12 accepted; sides with no way round give -1 and are refused too.
    if (distance(distances(sides[0]), sides[1]) < minDetour) continue;
    set(w, '.');
    ++made;
  }
}

std::vector<int> Maze::distances(Cell from) const {
  std::vector<int> d(static_cast<size_t>(columns() * rowCount()), -1);
  std::deque<Cell> open{from};
  d[from.r * columns() + from.c] = 0;
  while (!open.empty()) {
    Cell x = open.front();
    open.pop_front();
    for (Cell n : neighbours(x)) {
      int& dn = d[n.r * columns() + n.c];
      if (dn >= 0) continue;
      dn = d[x.r * columns() + x.c] + 1;
      open.push_back(n);
    }
  }
  return d;
}

// Walks downhill on the distances to `to`: a start 3 steps away passes 3, 2, 1, 0 and returns four
// cells. If `to` can't be reached, the result is `from` alone.
std::vector<Cell> Maze::path(Cell from, Cell to) const {
  std::vector<int> d = distances(to);
  std::vector<Cell> out{from};
  Cell x = from;
  while (x != to && distance(d, x) > 0) {
    for (Cell n : neighbours(x))
      if (distance(d, n) == distance(d, x) - 1) {
        x = n;
        break;
      }
    out.push_back(x);
  }
  return out;
}

std::vector<Cell> Maze::deadEnds() const {
  std::vector<Cell> out;
  for (Cell x : floorCells())
    if (neighbours(x).size() == 1) out.push_back(x);
  return out;
}

std::vector<Cell> Maze::floorCells() const {
  std::vector<Cell> out;
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columns(); ++c)
      if (walkable({c, r})) out.push_back({c, r});
  return out;
}

// nearest[i] holds the steps from candidate i to the closest cell taken or kept away from; the
// largest wins, the earliest on a tie. With 4, 9, 9 the second is picked. Returns fewer than count
// when candidates run out.
std::vector<Cell> Maze::spread(std::vector<Cell> candidates, int count,
                               const std::vector<Cell>& keepAway) const {
  std::vector<Cell> taken;
  std::vector<int> nearest(candidates.size(), INT_MAX);
  auto account = [&](Cell from) {
    std::vector<int> d = distances(from);
    for (size_t i = 0; i < candidates.size(); ++i) {
      int di = distance(d, candidates[i]);
      if (di >= 0) nearest[i] = std::min(nearest[i], di);
    }
  };
  for (Cell k : keepAway) account(k);
  while (static_cast<int>(taken.size()) < count && !candidates.empty()) {
    size_t best = 0;
    for (size_t i = 1; i < candidates.size(); ++i)
      if (nearest[i] > nearest[best]) best = i;
    Cell pick = candidates[best];
    taken.push_back(pick);
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(best));
    nearest.erase(nearest.begin() + static_cast<std::ptrdiff_t>(best));
    account(pick);
  }
  return taken;
}

void Maze::sprinkleLamps(int gap, char lamp) {
  std::vector<Cell> lamps;
  for (Cell x : floorCells())
    if (at(x) == 'l' || at(x) == 'r') lamps.push_back(x);
  for (Cell x : floorCells()) {
    if (!plain(x)) continue;
    bool near = false;
    // With gap 4, a lamp in column 5 rules out columns 2 to 8 in rows equally near; column 9 is
    // free.
    for (Cell l : lamps) near = near || (std::abs(l.c - x.c) < gap && std::abs(l.r - x.r) < gap);
    if (near) continue;
    set(x, lamp);
    lamps.push_back(x);
  }
}

}  // namespace level_gen
