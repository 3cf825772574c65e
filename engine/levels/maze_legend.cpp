/*
 * Answers what a labyrinth character means and reads those meanings from a JSON file. Reading
 * starts from the plain legend and replaces just the parts the file gives, then checks that no
 * character has two meanings. The parsing helpers throw a Problem carrying the path of the bad
 * key, and readMazeLegend turns it into a false result with a message. The caller's legend is
 * assigned only after the whole file has passed, so a failed read changes nothing.
 */
#include "engine/levels/maze_legend.h"

#include "engine/core/log.h"
#include "engine/io/asset_database.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace engine {

// Void wins over wall, and every remaining character is floor, including ones the legend never
// mentions. Plain and marked floor aren't told apart here; buildMaze does that with floorSymbols.
MazeCell MazeLegend::cellOf(char c) const {
  if (voidSymbols.find(c) != std::string::npos) return MazeCell::Void;
  if (wallIndex(c) >= 0) return MazeCell::Wall;
  return MazeCell::Floor;
}

// The index doubles as the surface number in buildMaze, so the order of `walls` matters there. If
// a symbol is listed twice, the first entry wins.
int MazeLegend::wallIndex(char c) const {
  for (size_t i = 0; i < walls.size(); ++i)
    if (walls[i].symbol == c) return static_cast<int>(i);
  return -1;
}

// The pointer refers into `props` and is valid only until that vector changes.
const MazeProp* MazeLegend::prop(char c) const {
  for (const MazeProp& p : props)
    if (p.symbol == c) return &p;
  return nullptr;
}

// An explicit marker name comes first, then the prop's surface name, then the prefix with the
// character: an unlisted 'Q' becomes "Marker_Q" in the plain legend.
std::string MazeLegend::markerName(char c) const {
  if (auto it = markers.find(c); it != markers.end()) return it->second;
  if (const MazeProp* p = prop(c)) return p->surface.name;
  return otherMarkerPrefix + c;
}

// Returns a pointer so the caller can overwrite the path in place. Walls are searched first, then
// floor, ceiling and props; if several share a key, only the first is found.
std::string* MazeLegend::materialOf(std::string_view key) {
  for (MazeWall& w : walls)
    if (w.surface.key == key) return &w.surface.material;
  if (floor.key == key) return &floor.material;
  if (ceiling.key == key) return &ceiling.material;
  for (MazeProp& p : props)
    if (p.surface.key == key) return &p.surface.material;
  return nullptr;
}

std::string MazeLegend::wallSymbols() const {
  std::string s;
  for (const MazeWall& w : walls) s += w.symbol;
  return s;
}

namespace {

using nlohmann::json;

// Reading stops at the first problem; the message names the key to fix.
struct Problem {
  std::string what;
};

// The size is counted in bytes, so a character outside ASCII, which takes several bytes in UTF-8,
// is refused.
char symbolOf(const json& j, const std::string& where) {
  if (!j.is_string() || j.get<std::string>().size() != 1)
    throw Problem{where + ": expected a text of one character"};
  return j.get<std::string>()[0];
}

// Only an absent key gives the fallback; a value of the wrong type, null included, is an error.
std::string textOf(const json& j, const char* key, const std::string& where, std::string fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_string()) throw Problem{where + "/" + key + ": expected a text"};
  return it->get<std::string>();
}

float numberOf(const json& j, const char* key, const std::string& where, float fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number()) throw Problem{where + "/" + key + ": expected a number"};
  return it->get<float>();
}

// `s` arrives holding the defaults, and absent keys keep them. Floor and ceiling pass the plain
// legend's surface, but walls and props pass a blank one and so must bring their own name.
MazeSurface surfaceOf(const json& j, const std::string& where, MazeSurface s) {
  if (!j.is_object()) throw Problem{where + ": expected an object"};
  s.key = textOf(j, "key", where, s.key);
  s.name = textOf(j, "name", where, s.name);
  s.tag = textOf(j, "tag", where, s.tag);
  s.material = textOf(j, "material", where, s.material);
  if (s.name.empty()) throw Problem{where + "/name: the objects need a name"};
  return s;
}

MazePropShape shapeOf(const json& j, const std::string& where) {
  const std::string s = textOf(j, "shape", where, "");
  if (s == "boxStack") return MazePropShape::BoxStack;
  if (s == "cylinderPair") return MazePropShape::CylinderPair;
  if (s == "lamp") return MazePropShape::Lamp;
  throw Problem{where + "/shape: expected \"boxStack\", \"cylinderPair\" or \"lamp\""};
}

MazeLegend legendOf(const json& j) {
  if (!j.is_object()) throw Problem{"expected an object"};
  MazeLegend l;
  if (auto it = j.find("void"); it != j.end()) {
    if (!it->is_string()) throw Problem{"/void: expected a text of characters"};
    l.voidSymbols = it->get<std::string>();
  }
  if (auto it = j.find("floor"); it != j.end()) {
    l.floor = surfaceOf(*it, "/floor", l.floor);
    l.floorSymbols = textOf(*it, "symbols", "/floor", l.floorSymbols);
  }
  if (auto it = j.find("ceiling"); it != j.end()) l.ceiling = surfaceOf(*it, "/ceiling", l.ceiling);
  if (auto it = j.find("walls"); it != j.end()) {
    if (!it->is_array() || it->empty()) throw Problem{"/walls: expected a non-empty array"};
    // The file's walls replace the plain one instead of joining it. If '#' isn't listed again, it
    // is no longer a wall.
    l.walls.clear();
    for (size_t i = 0; i < it->size(); ++i) {
      const std::string where = "/walls/" + std::to_string(i);
      const json& w = (*it)[i];
      if (!w.is_object() || !w.contains("symbol"))
        throw Problem{where + ": expected an object with \"symbol\""};
      l.walls.push_back({symbolOf(w["symbol"], where + "/symbol"), surfaceOf(w, where, {})});
    }
  }
  if (auto it = j.find("markers"); it != j.end()) {
    if (!it->is_object()) throw Problem{"/markers: expected an object of character: name"};
    for (auto& [key, value] : it->items()) {
      const std::string where = "/markers/" + key;
      if (key.size() != 1) throw Problem{where + ": a marker is one character"};
      if (!value.is_string() || value.get<std::string>().empty()) throw Problem{where + ": expected a name"};
      // Keys are single characters here, as checked above, so the first byte is the whole symbol.
      l.markers[key[0]] = value.get<std::string>();
    }
  }
  l.otherMarkerPrefix = textOf(j, "otherMarkerPrefix", "", l.otherMarkerPrefix);
  if (auto it = j.find("props"); it != j.end()) {
    if (!it->is_array()) throw Problem{"/props: expected an array"};
    for (size_t i = 0; i < it->size(); ++i) {
      const std::string where = "/props/" + std::to_string(i);
      const json& p = (*it)[i];
      if (!p.is_object() || !p.contains("symbol"))
        throw Problem{where + ": expected an object with \"symbol\""};
      MazeProp prop;
      prop.symbol = symbolOf(p["symbol"], where + "/symbol");
      prop.shape = shapeOf(p, where);
      prop.surface = surfaceOf(p, where, {});
      // All four components are required when the key is present; without it the prop keeps its
      // white default.
      if (auto c = p.find("lightColor"); c != p.end()) {
        if (!c->is_array() || c->size() != 4 ||
            !std::all_of(c->begin(), c->end(), [](const json& v) { return v.is_number(); }))
          throw Problem{where + "/lightColor: expected [r, g, b, a]"};
        prop.lightColor = {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(),
                           (*c)[3].get<float>()};
      }
      prop.intensity = numberOf(p, "intensity", where, prop.intensity);
      prop.range = numberOf(p, "range", where, prop.range);
      prop.flicker = numberOf(p, "flicker", where, prop.flicker);
      l.props.push_back(std::move(prop));
    }
  }
  // A character can mean one thing only.
  std::string seen;
  // Also catches a character repeated within one list. Since markers and props both claim, a prop
  // in a file can't have a marker entry too; its surface name serves as its marker name.
  auto claim = [&](char c, const std::string& where) {
    if (seen.find(c) != std::string::npos)
      throw Problem{where + ": '" + std::string(1, c) + "' already means something else"};
    seen += c;
  };
  // Runs after everything is read, so untouched defaults take part. A file that makes '.' a wall
  // without changing the floor's symbols fails at /walls, because '.' is still plain floor.
  for (char c : l.voidSymbols) claim(c, "/void");
  for (char c : l.floorSymbols) claim(c, "/floor/symbols");
  for (const MazeWall& w : l.walls) claim(w.symbol, "/walls");
  for (const auto& [c, name] : l.markers) claim(c, "/markers");
  for (const MazeProp& p : l.props) claim(p.symbol, "/props");
  return l;
}

}  // namespace

bool readMazeLegend(const std::filesystem::path& file, MazeLegend& legend, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = file.string() + ": " + what;
    return false;
  };
  std::ifstream in(file);
  if (!in) return fail("cannot be read");
  // The last argument turns off parse exceptions; malformed text gives a discarded value, tested
  // next.
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded()) return fail("is not valid JSON");
  try {
    // legendOf builds a separate object, so a throw leaves `legend` as it was.
    legend = legendOf(j);
  } catch (const Problem& p) {
    return fail(p.what);
  }
  return true;
}

// Always returns a usable legend: a failed read leaves the plain one untouched, and the reason is
// logged as a warning.
MazeLegend loadMazeLegend(const std::string& assetPath) {
  MazeLegend legend;
  std::string error;
  if (!readMazeLegend(AssetDatabase::instance().resolve(assetPath), legend, &error))
    Log::warning("Labyrinths are built with the plain legend ('#' walls, '.' floor): {}", error);
  return legend;
}

}  // namespace engine
