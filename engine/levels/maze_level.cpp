#include "engine/levels/maze_level.h"

#include <algorithm>
#include <cmath>

namespace engine {

MazeCell mazeCellOf(char c) {
  switch (c) {
    case ' ': return MazeCell::Void;
    case '#': return MazeCell::ConcreteWall;
    case '%': return MazeCell::StoneWall;
    case '=': return MazeCell::MetalWall;
    default: return MazeCell::Floor;
  }
}

std::string mazeMarkerName(char c) {
  switch (c) {
    case 'P': return "PlayerStart";
    case 'E': return "Exit";
    case 'H': return "Hostage";
    case 'X': return "EnemySpawn";
    case 'A': return "AmmoPickup";
    case '+': return "HealthPickup";
    case 'K': return "Checkpoint";
    case 'W': return "Waypoint";
    case 'c': return "Crate";
    case 'b': return "Barrel";
    case 'l': return "WorkLamp";
    case 'r': return "EmergencyLamp";
    default: return std::string("Marker_") + c;
  }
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
  return origin + Vector3{(column + 0.5f) * cellSize, 0.0f, (rowCount() - row - 0.5f) * cellSize};
}

bool MazeLevel::worldToCell(const Vector3& world, int& column, int& row) const {
  if (cellSize <= 0.0f) return false;
  Vector3 local = world - origin;
  column = static_cast<int>(std::floor(local.x / cellSize));
  row = rowCount() - 1 - static_cast<int>(std::floor(local.z / cellSize));
  return column >= 0 && column < columnCount() && row >= 0 && row < rowCount();
}

std::vector<MazeMarker> MazeLevel::allMarkers() const {
  std::vector<MazeMarker> out;
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < static_cast<int>(rows[static_cast<size_t>(r)].size()); ++c) {
      char ch = at(c, r);
      if (mazeCellOf(ch) == MazeCell::Floor && ch != '.') out.push_back({ch, c, r, cellCenter(c, r)});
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
}

}  // namespace engine
