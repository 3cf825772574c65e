/*
 * Answers grid questions about a maze kept as text rows. cellOf classifies a character, and cell
 * puts a bounds check in front of it, so walkability and the marker search rest on the same symbol
 * strings. Row 0 lies at the high z end: cellCenter and worldToCell both flip the row index and
 * must stay in step. Nothing is cached, so a change to the fields shows in the next call.
 */
#include "engine/levels/maze_level.h"

#include <algorithm>
#include <cmath>

namespace engine {

MazeCell MazeLevel::cellOf(char c) const {
  // Void is tested before wall, so a character in both strings is Void. Unlisted characters,
  // markers among them, count as Floor.
  if (voidSymbols.find(c) != std::string::npos) return MazeCell::Void;
  if (wallSymbols.find(c) != std::string::npos) return MazeCell::Wall;
  return MazeCell::Floor;
}

MazeCell MazeLevel::cell(int column, int row) const {
  if (row < 0 || row >= rowCount() || column < 0 ||
      column >= static_cast<int>(rows[static_cast<size_t>(row)].size()))
    return MazeCell::Void;
  return cellOf(at(column, row));
}

int MazeLevel::columnCount() const {
  size_t n = 0;
  for (const auto& r : rows) n = std::max(n, r.size());
  return static_cast<int>(n);
}

char MazeLevel::at(int column, int row) const {
  if (row < 0 || row >= rowCount() || column < 0) return ' ';
  const std::string& r = rows[static_cast<size_t>(row)];
  return column < static_cast<int>(r.size()) ? r[static_cast<size_t>(column)] : ' ';
}

Vector3 MazeLevel::cellCenter(int column, int row) const {
  // With 3 rows, a cellSize of 4 and a zero origin, column 1 of row 0 has its centre at x = 6, z =
  // 10.
  return origin + Vector3{(column + 0.5f) * cellSize, 0.0f, (rowCount() - row - 0.5f) * cellSize};
}

bool MazeLevel::worldToCell(const Vector3& world, int& column, int& row) const {
  if (cellSize <= 0.0f) return false;
  Vector3 local = world - origin;
  // floor, not a bare cast: a local x of -1 with size 4 must give column -1, not 0.
  column = static_cast<int>(std::floor(local.x / cellSize));
  row = rowCount() - 1 - static_cast<int>(std::floor(local.z / cellSize));
  return column >= 0 && column < columnCount() && row >= 0 && row < rowCount();
}

std::vector<MazeMarker> MazeLevel::allMarkers() const {
  std::vector<MazeMarker> out;
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < static_cast<int>(rows[static_cast<size_t>(r)].size()); ++c) {
      char ch = at(c, r);
      if (cellOf(ch) == MazeCell::Floor && floorSymbols.find(ch) == std::string::npos)
        out.push_back({ch, c, r, cellCenter(c, r)});
    }
  return out;
}

std::vector<MazeMarker> MazeLevel::markers(char symbol) const {
  std::vector<MazeMarker> out;
  for (const MazeMarker& m : allMarkers())
    if (m.symbol == symbol) out.push_back(m);
  return out;
}

void MazeLevel::reflect(TypeBuilder<MazeLevel>& t) {
  t.field("rows", &MazeLevel::rows);
  t.field("cellSize", &MazeLevel::cellSize);
  t.field("wallHeight", &MazeLevel::wallHeight);
  t.field("origin", &MazeLevel::origin);
  t.field("wallSymbols", &MazeLevel::wallSymbols);
  t.field("voidSymbols", &MazeLevel::voidSymbols);
  t.field("floorSymbols", &MazeLevel::floorSymbols);
}

}  // namespace engine
