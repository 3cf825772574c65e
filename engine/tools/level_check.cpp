/*
 * Checks whether a level can be played and reports the result as a list of OK and FAIL lines.
 * LevelCheck::run() loads the scene while capturing its log, then hands the warnings and errors to
 * check(), where a Checker inspects the active scene. The rules map roles such as exit or hostage
 * to object names, tags and component types, and come from built-in defaults that a JSON file can
 * override key by key. Walking checks start from the player start's point on the navigation mesh,
 * so they depend on both a start and a baked mesh.
 */
#include "engine/tools/level_check.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/io/asset_database.h"
#include "engine/levels/maze_level.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_path.h"
#include "engine/tools/scene_argument.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>

namespace engine {
namespace {

using nlohmann::json;

bool listed(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// One match among names, tags or types is enough. An untagged object is kept away from the tag
// list, so an empty string in that list cannot match it.
bool plays(const GameObject& go, const LevelCheckRole& role) {
  if (listed(role.names, go.name()) || (!go.tag().empty() && listed(role.tags, go.tag()))) return true;
  if (role.types.empty()) return false;
  for (const auto& c : go.components()) {
    if (!c) continue;
    // Climbs the base types, so a role that lists a base class also accepts components derived
    // from it.
    for (const TypeInfo* t = TypeRegistry::instance().typeOf(*c); t; t = t->base)
      if (listed(role.types, t->name)) return true;
  }
  return false;
}

// Objects playing the role, outermost only: a hostage's hit boxes are not more hostages.
std::vector<GameObject*> find(Engine& engine, const LevelCheckRole& role) {
  std::vector<GameObject*> out;
  if (role.empty()) return out;
  for (GameObject* go : engine.liveObjects(true)) {
    if (!go || !plays(*go, role)) continue;
    bool inner = false;
    // Looks through the whole parent chain, not just the direct parent: in Hostage > Body >
    // Hostage only the outer one is kept, although Body plays no role.
    for (const GameObject* p = go->parentObject(); p && !inner; p = p->parentObject())
      inner = plays(*p, role);
    if (!inner) out.push_back(go);
  }
  return out;
}

std::string describeRole(const LevelCheckRole& role) {
  auto join = [](const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
  };
  std::vector<std::string> parts;
  if (!role.names.empty()) parts.push_back("names " + join(role.names));
  if (!role.tags.empty()) parts.push_back("tags " + join(role.tags));
  if (!role.types.empty()) parts.push_back("types " + join(role.types));
  return parts.empty() ? "nothing configured" : join(parts);
}

// Reads an optional list of strings. A missing key gives an empty list silently, a non-array gives
// an empty list with a warning, and a non-string element is skipped while its neighbours are kept.
std::vector<std::string> strings(const json& j, const char* key, const std::string& where,
                                 const std::filesystem::path& file) {
  std::vector<std::string> out;
  if (!j.contains(key)) return out;
  const json& v = j[key];
  if (!v.is_array()) {
    Log::warning("{}: {}.{} must be an array of strings; ignored", file.string(), where, key);
    return out;
  }
  for (const json& s : v) {
    if (s.is_string())
      out.push_back(s.get<std::string>());
    else
      Log::warning("{}: {}.{} holds a non-string; ignored", file.string(), where, key);
  }
  return out;
}

// Returns a pointer into the component itself, or null when the type is unknown, the field is
// missing or it is not an int. Callers rely on null to tell "no such field" from a stored 0.
const int* intField(const Component& c, const std::string& name) {
  const TypeInfo* t = TypeRegistry::instance().typeOf(c);
  const FieldInfo* f = t ? t->findField(name) : nullptr;
  if (!f || !f->type || f->type->kind != FieldKind::Int) return nullptr;
  // address() is given a non-const pointer, hence the cast; the value is only read through the
  // const result.
  return static_cast<const int*>(f->address(const_cast<Component*>(&c)));
}

// The fewest hostages an area's spawners bring; 0 for an area that only switches one on.
int spawnerCount(const GameObject& go, const std::vector<LevelCheckSpawner>& spawners) {
  int total = 0;
  for (const auto& c : go.components()) {
    if (!c) continue;
    const TypeInfo* t = TypeRegistry::instance().typeOf(*c);
    for (const LevelCheckSpawner& s : spawners) {
      // Compares the exact type name, unlike plays(), so a component derived from a listed spawner
      // type is not counted.
      if (!t || t->name != s.type) continue;
      int waves = 1;
      if (!s.wavesField.empty()) {
        const int* w = intField(*c, s.wavesField);
        // A wave field that cannot be read counts as one wave, and a negative one as none. With
        // perWave 2 and a field holding 3, this spawner adds 6.
        waves = w ? std::max(0, *w) : 1;
      }
      total += s.perWave * waves;
    }
  }
  return total;
}

// The first component holding any of the fields decides, so component order outranks the order of
// the names. An area without such a field counts as one hostage. Negative values are returned as
// they are; run() clamps them to 0.
int spawnCount(const GameObject& go, const std::vector<std::string>& fields) {
  for (const auto& c : go.components()) {
    if (!c) continue;
    for (const std::string& name : fields)
      if (const int* count = intField(*c, name)) return *count;
  }
  return 1;
}

// Holds references to the engine and the rules, so it must not outlive either. check() uses it as
// a temporary within a single expression.
class Checker {
 public:
  Checker(Engine& engine, const LevelCheckRules& rules) : engine_(engine), rules_(rules) {
    maze_ = engine.findObjectOfType<MazeLevel>(true);
  }

  // Prefers the maze cell, which is easier to find in a grid level, and falls back to world
  // coordinates when there is no maze or the position lies outside its cells.
  std::string where(const GameObject& go) const {
    const Vector3 p = go.transform().position();
    int column = 0, row = 0;
    if (maze_ && maze_->worldToCell(p, column, row))
      return fmt::format("'{}' at cell ({}, {})", go.name(), column, row);
    return fmt::format("'{}' at ({:.1f}, {:.1f}, {:.1f})", go.name(), p.x, p.y, p.z);
  }

  // Returns the nearby point on the mesh rather than the object's own position, or nothing when
  // there is no mesh within onMeshDistance.
  std::optional<Vector3> onMesh(const GameObject& go) const {
    auto hit = NavMesh::samplePosition(go.transform().position(), rules_.onMeshDistance, NavMesh::AllAreas);
    if (!hit) return std::nullopt;
    return hit->position;
  }

  // `from` should already be a point on the mesh, as run() gets it from onMesh(). Only a Complete
  // path counts; a path that ends short of the target is treated as unreachable.
  bool reachable(const Vector3& from, const GameObject& go) const {
    auto to = onMesh(go);
    if (!to) return false;
    NavMeshPath path;
    return NavMesh::calculatePath(from, *to, NavMesh::AllAreas, path) &&
           path.status() == NavMeshPathStatus::Complete;
  }

  // Every check adds at least one line even when an earlier one failed, so a single run shows all
  // the problems. The order of the lines is fixed: player start, exit, hostages, reachable, enemy
  // spawns, loader.
  LevelCheckResult run(const std::vector<std::string>& loaderProblems) {
    LevelCheckResult r;
    r.level = engine_.activeScene().name();
    auto line = [&](bool ok, const char* check, std::string detail) {
      r.lines.push_back({ok, check, std::move(detail)});
    };

    std::vector<GameObject*> starts = find(engine_, rules_.playerStart);
    GameObject* start = starts.empty() ? nullptr : starts.front();
    // The named start marker wins over the player object itself when a level has both.
    for (GameObject* s : starts)
      if (listed(rules_.playerStart.names, s->name())) {
        // Without a name match the first object found stays, for example one that matched only by
        // its tag.
        start = s;
        break;
      }
    if (start)
      line(true, "player start", where(*start));
    else
      line(false, "player start",
           fmt::format("none found (looked for {})", describeRole(rules_.playerStart)));

    std::vector<GameObject*> exits = find(engine_, rules_.exit);
    if (!exits.empty())
      line(true, "exit", where(*exits.front()));
    else
      line(false, "exit", fmt::format("none found (looked for {})", describeRole(rules_.exit)));

    // Inactive hostages are the templates spawners copy; the spawners count those.
    std::vector<GameObject*> hostages = find(engine_, rules_.hostage);
    std::erase_if(hostages, [](const GameObject* h) { return !h->activeInHierarchy(); });
    std::vector<GameObject*> areas = find(engine_, rules_.hostageSpawn);
    int spawnable = 0;
    for (GameObject* a : areas)
      spawnable += rules_.hostageSpawners.empty()
                       ? std::max(0, spawnCount(*a, rules_.hostageSpawnCountFields))
                       : spawnerCount(*a, rules_.hostageSpawners);
    // Two placed hostages and two areas bringing 3 and 1 give 2 + 4 = 6, which is compared with
    // minimumHostages.
    const int total = static_cast<int>(hostages.size()) + spawnable;
    line(total >= rules_.minimumHostages, "hostages",
         fmt::format("{} placed, {} spawnable in {} area(s); at least {} needed", hostages.size(), spawnable,
                     areas.size(), rules_.minimumHostages));

    const bool meshReady = NavMesh::isReady();
    // Stays empty when there is no start, no mesh, or no mesh close enough to the start; the
    // branches below tell these cases apart.
    std::optional<Vector3> from = start && meshReady ? onMesh(*start) : std::nullopt;
    struct Target {
      const char* kind;
      std::vector<GameObject*> objects;
    };
    // `hostages` has already lost its inactive templates here, so those are not tested for
    // reachability. The kind text goes in front of the object in a failure line.
    const Target targets[] = {{"hostage", hostages},
                              {"hostage-spawn area", areas},
                              {"pickup", find(engine_, rules_.pickup)},
                              {"switch", find(engine_, rules_.switches)},
                              {"exit", exits}};
    // Tested before `from`, which is also empty without a mesh; the other order would blame the
    // player start for a missing mesh.
    if (!meshReady) {
      line(false, "reachable", "the level has no navigation mesh (no static floor was baked)");
    } else if (!from) {
      line(false, "reachable",
           start ? fmt::format("the player start {} is not on the navigation mesh", where(*start))
                 : std::string("nothing to walk from without a player start"));
    } else {
      int checked = 0;
      std::vector<std::string> unreachable;
      for (const Target& t : targets) {
        for (GameObject* go : t.objects) {
          ++checked;
          // Failures are collected first, so the report has either one OK line with the total or
          // one FAIL line per object.
          if (!reachable(*from, *go)) unreachable.push_back(fmt::format("{} {}", t.kind, where(*go)));
        }
      }
      if (unreachable.empty()) {
        line(true, "reachable",
             fmt::format("all {} hostages, areas, pickups, switches and exits from the start", checked));
      } else {
        for (const std::string& u : unreachable)
          line(false, "reachable", u + " cannot be reached from the start");
      }
    }

    std::vector<GameObject*> spawns = find(engine_, rules_.enemySpawn);
    // Without a mesh every enemy spawn lands in this list. A level with no enemy spawns leaves it
    // empty and gets an OK line that says 0.
    std::vector<std::string> off;
    for (GameObject* s : spawns)
      if (!meshReady || !onMesh(*s)) off.push_back(where(*s));
    if (off.empty()) line(true, "enemy spawns", fmt::format("{} on the navigation mesh", spawns.size()));
    for (const std::string& o : off) line(false, "enemy spawns", o + " is not on the navigation mesh");

    if (loaderProblems.empty())
      line(true, "loader", "no warnings");
    else
      line(false, "loader",
           fmt::format("{} warning(s) or error(s) while loading; first: {}", loaderProblems.size(),
                       loaderProblems.front()));
    return r;
  }

 private:
  Engine& engine_;
  const LevelCheckRules& rules_;
  MazeLevel* maze_ = nullptr;
};

}  // namespace

// The status is padded to six characters so that the check names line up: "OK" gets four spaces
// and "FAIL" two.
std::string LevelCheckLine::text() const {
  return fmt::format("{:<6}{}: {}", ok ? "OK" : "FAIL", check, detail);
}

// all_of() is true for an empty range, so the emptiness test keeps a result without any lines from
// passing.
bool LevelCheckResult::passed() const {
  return !lines.empty() &&
         std::all_of(lines.begin(), lines.end(), [](const LevelCheckLine& l) { return l.ok; });
}

std::string LevelCheckResult::report() const {
  std::string s = fmt::format("level check: {}\n", level);
  int failed = 0;
  for (const LevelCheckLine& l : lines) {
    s += l.text() + "\n";
    failed += l.ok ? 0 : 1;
  }
  // Has to agree with passed(): a result without lines is a FAIL here too, printed as "0 of 0
  // lines failed".
  if (failed == 0 && !lines.empty())
    s += "verdict: PASS\n";
  else
    s += fmt::format("verdict: FAIL ({} of {} lines failed)\n", failed, lines.size());
  return s;
}

// Each brace triple is names, tags, types, in the same order load() fills them. Switches, for
// example, are found only by the name "Switch".
LevelCheckRules LevelCheckRules::defaults() {
  LevelCheckRules r;
  r.playerStart = {{"PlayerStart"}, {"Player"}, {}};
  r.exit = {{"Exit"}, {"Exit"}, {}};
  r.hostage = {{"Hostage"}, {"Hostage"}, {}};
  r.hostageSpawn = {{"HostageSpawn"}, {}, {}};
  r.pickup = {{"AmmoPickup", "HealthPickup"}, {}, {}};
  r.switches = {{"Switch"}, {}, {}};
  r.enemySpawn = {{"EnemySpawn"}, {}, {}};
  r.hostageSpawnCountFields = {"count"};
  return r;
}

// Starts from the defaults and replaces only what the file gives. An unreadable file or one that
// is not a JSON object leaves them all in place, with a warning, so the caller always gets usable
// rules.
LevelCheckRules LevelCheckRules::load(const std::filesystem::path& file) {
  LevelCheckRules r = defaults();
  std::ifstream in(file);
  if (!in) {
    Log::warning("Level check: cannot read {}; using the built-in rules", file.string());
    return r;
  }
  // The false turns off exceptions: malformed text comes back as a discarded value, which the next
  // test catches.
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::warning("Level check: {} is not a JSON object; using the built-in rules", file.string());
    return r;
  }
  auto role = [&](const char* key, LevelCheckRole& out) {
    if (!j.contains(key)) return;
    const json& v = j[key];
    if (!v.is_object()) {
      Log::warning("{}: \"{}\" must be an object with \"names\", \"tags\" and \"types\"; default kept",
                   file.string(), key);
      return;
    }
    // A role is replaced as a whole, not merged. {"exit": {"names": ["Door"]}} also drops the
    // default tag "Exit", because the missing lists become empty.
    out = {strings(v, "names", key, file), strings(v, "tags", key, file), strings(v, "types", key, file)};
  };
  role("playerStart", r.playerStart);
  role("exit", r.exit);
  role("hostage", r.hostage);
  role("hostageSpawn", r.hostageSpawn);
  role("pickup", r.pickup);
  role("switch", r.switches);
  role("enemySpawn", r.enemySpawn);
  if (j.contains("hostageSpawners")) {
    const json& v = j["hostageSpawners"];
    r.hostageSpawners.clear();
    // A value that is not an array is swapped for an empty one, so the loop does nothing and the
    // warning after it explains why.
    for (const json& e : v.is_array() ? v : json::array()) {
      // The fallbacks passed to value() have the right types, so an entry with only "type" is
      // accepted as one hostage in one wave. A wrong type must be caught here, since the typed
      // value() calls below would throw on it.
      if (!e.is_object() || !e.contains("type") || !e["type"].is_string() ||
          !e.value("perWave", json(1)).is_number_integer() || !e.value("wavesField", json("")).is_string()) {
        Log::warning(
            "{}: every \"hostageSpawners\" entry needs a \"type\" text, a whole \"perWave\" and a "
            "\"wavesField\" text; {} left out",
            file.string(), e.dump());
        continue;
      }
      r.hostageSpawners.push_back(
          {e["type"].get<std::string>(), e.value("perWave", 1), e.value("wavesField", "")});
    }
    if (!v.is_array())
      Log::warning("{}: \"hostageSpawners\" must be a list; no spawners are counted", file.string());
  }
  if (j.contains("hostageSpawnCountFields"))
    r.hostageSpawnCountFields = strings(j, "hostageSpawnCountFields", "(top)", file);
  if (j.contains("minimumHostages")) {
    if (j["minimumHostages"].is_number_integer())
      r.minimumHostages = j["minimumHostages"].get<int>();
    else
      Log::warning("{}: \"minimumHostages\" must be a whole number; {} kept", file.string(),
                   r.minimumHostages);
  }
  if (j.contains("onMeshDistance")) {
    // Zero is refused along with negative numbers, since it would leave onMesh() no distance to
    // search.
    if (j["onMeshDistance"].is_number() && j["onMeshDistance"].get<double>() > 0)
      r.onMeshDistance = j["onMeshDistance"].get<float>();
    else
      Log::warning("{}: \"onMeshDistance\" must be a positive number of metres; {} kept", file.string(),
                   r.onMeshDistance);
  }
  return r;
}

// Works on whatever scene is active, so the level must be loaded first. loaderProblems affects
// only the final "loader" line.
LevelCheckResult LevelCheck::check(Engine& engine, const LevelCheckRules& rules,
                                   const std::vector<std::string>& loaderProblems) {
  return Checker(engine, rules).run(loaderProblems);
}

// A scene that is not found or does not load yields a result with a single failed "load" line, so
// passed() is false without the other checks having run.
LevelCheckResult LevelCheck::run(Engine& engine, const std::string& sceneArgument,
                                 const LevelCheckRules& rules) {
  SceneArgument scene =
      SceneArgument::resolve(sceneArgument, engine.scenes(), AssetDatabase::instance().root());
  if (!scene.found) {
    LevelCheckResult r;
    r.level = sceneArgument;
    r.lines.push_back({false, "load", scene.notFoundMessage(sceneArgument)});
    return r;
  }
  std::vector<std::string> problems;
  bool loaded = false;
  {
    // The capture lives only in this block, so messages logged by the checks themselves are not
    // taken for loading problems. The texts are copied out because they are needed after it is
    // gone.
    LogCapture capture;
    loaded = engine.scenes().loadSceneNow(scene.target);
    for (const LogLine& l : capture.lines())
      if (l.level != LogLevel::Info) problems.push_back(l.text);
  }
  if (!loaded) {
    LevelCheckResult r;
    r.level = sceneArgument;
    // The first captured warning or error serves as the reason; the general sentence is used only
    // when the load failed without logging one.
    r.lines.push_back(
        {false, "load", problems.empty() ? std::string("the scene could not be loaded") : problems.front()});
    return r;
  }
  return check(engine, rules, problems);
}

}  // namespace engine
