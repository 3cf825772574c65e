/*
 * Holds the recipes for the generated levels and turns a recipe into a scene. build carves a
 * seeded maze, opens rooms and loops, then claims cells in turn for the exit, shortcuts, hostages,
 * checkpoints, pickups, props, lamps and enemies. Each pass writes marker characters into the maze
 * or adds to `reserved`, so later passes depend on what the earlier ones took. Once all cells are
 * chosen, the temporary markers are turned back into floor and the JSON objects are written. The
 * random draws come from the maze's own generator, so reordering them changes the levels.
 */
#include "tools/level_gen/levels.h"

#include <algorithm>

namespace level_gen {
namespace {

// For positive n: 12 gives 11 and 15 stays 15.
int oddAtMost(int n) { return n % 2 == 1 ? n : n - 1; }

// Degrees about the vertical that turn +Z (north) towards the step from `a` to `b`.
double yawTowards(Cell a, Cell b) {
  // Rows are numbered from the north, so a smaller row means yaw 0. The row is tested first; the
  // result is meant for neighbouring cells, and two equal cells would fall through to 270.
  if (b.r < a.r) return 0;
  if (b.c > a.c) return 90;
  if (b.r > a.r) return 180;
  return 270;
}

bool inAnyRoom(const std::vector<Room>& rooms, Cell x) {
  for (const Room& r : rooms)
    if (r.contains(x)) return true;
  return false;
}

// A wall cell worth opening, with the floor on both sides. `detour` is the walking distance
// between the two sides while the wall is still closed.
struct Shortcut {
  Cell near;  // the side nearer the start
  Cell wall;  // the opened wall cell
  Cell far;
  int detour;
};

// Walls between two floors that are a long way apart on foot, longest detour first; opening one
// makes a shortcut.
std::vector<Shortcut> shortcuts(const Maze& m, const std::vector<int>& fromStart, int minDetour,
                                const std::vector<Room>& rooms) {
  std::vector<Shortcut> out;
  // Starting two cells in keeps the floor cells on both sides of the wall off the outer border.
  for (int r = 2; r < m.rowCount() - 2; ++r)
    for (int c = 2; c < m.columns() - 2; ++c) {
      Cell w{c, r};
      if (m.at(w) != '#') continue;
      Cell a{c - 1, r}, b{c + 1, r};
      // The wall must separate exactly one opposite pair: floor to the west and east with none to
      // the north and south, or the reverse. Corners and junctions are refused, so the opening is
      // a straight passage with walls beside it.
      const bool ew = m.walkable(a) && m.walkable(b) && !m.walkable({c, r - 1}) && !m.walkable({c, r + 1});
      if (!ew) {
        a = {c, r - 1};
        b = {c, r + 1};
        if (!(m.walkable(a) && m.walkable(b) && !m.walkable({c - 1, r}) && !m.walkable({c + 1, r}))) continue;
      }
      if (!m.plain(a) || !m.plain(b) || inAnyRoom(rooms, a) || inAnyRoom(rooms, b)) continue;
      if (m.neighbours(a).size() != 2 || m.neighbours(b).size() != 2) continue;  // corridors, not crossings
      // Searches the maze again from `a` for each candidate, so the cheap tests above come first.
      const int detour = m.distance(m.distances(a), b);
      if (detour < minDetour) continue;
      // Puts the side nearer the start first; build places the switch on it and turns the gate
      // away from it.
      if (m.distance(fromStart, a) > m.distance(fromStart, b)) std::swap(a, b);
      out.push_back({a, w, b, detour});
    }
  // Stable, so walls with equal detours keep their row-by-row order and the same maze gives the
  // same choice.
  std::stable_sort(out.begin(), out.end(),
                   [](const Shortcut& x, const Shortcut& y) { return x.detour > y.detour; });
  return out;
}

// Counts steps along rows and columns: (5,5) and (6,6) are 2 apart and touch, (5,5) and (7,6) are
// 3 apart and do not.
bool touches(Cell a, Cell b) { return std::abs(a.c - b.c) + std::abs(a.r - b.r) <= 2; }

// Adds a room's bounds in metres to a spawner's fields, at 4 m per cell. Columns 5 to 7 give x
// from 21 to 31. Rows count down from the north while z grows towards it, so the rows are flipped:
// in a maze of 14 rows, rows 3 to 5 give z from 33 to 43.
Json rectangle(Json fields, const Room& room, const Maze& m) {
  // The spawners draw whole metres from bottom-left to upper-right (upper excluded), one metre
  // in from the room's walls.
  fields["bottomLeft_xLine"] = room.c0 * 4 + 1;
  fields["upperRight_xLine"] = (room.c1 + 1) * 4 - 1;
  fields["bottomLeft_zLine"] = (m.rowCount() - room.r1 - 1) * 4 + 1;
  fields["upperRight_zLine"] = (m.rowCount() - room.r0) * 4 - 1;
  return fields;
}

}  // namespace

// Built once, on the first call. The order of `rooms` carries meaning for build: the first is
// where the enemy ring and the respawning enemy go, the second takes the hostage wave, and the
// last is the exit hall if exitHall is set. So each recipe needs at least one room, two with a
// wave, and two music tracks.
const std::vector<Recipe>& recipes() {
  static const std::vector<Recipe> list = [] {
    std::vector<Recipe> v;
    const Look coldGrey{{0.27, 0.31, 0.4}, 0.72, {0.04, 0.045, 0.055}, 0.032, 0.25};

    Recipe l2;
    l2.level = 2, l2.width = 14, l2.height = 12, l2.seed = 2002, l2.timerSeconds = 480;
    l2.rooms = {{5, 3, 7, 5}, {9, 7, 11, 9}};
    l2.loops = 4, l2.look = coldGrey, l2.lampGap = 4;
    // Two hostages are placed in dead ends and the wave brings two more.
    l2.ranged = 3, l2.melee = 4, l2.wave = HostageWave::Two;
    l2.ammo = 2, l2.healing = 2;
    l2.music = {"audio/music_level_1.ogg", "audio/music_level_2.ogg"};
    l2.title = "Bone Yard";
    v.push_back(l2);

    Recipe l3;
    l3.level = 3, l3.width = 16, l3.height = 16, l3.seed = 3103, l3.timerSeconds = 540;
    l3.rooms = {{7, 7, 9, 9}, {11, 3, 13, 5}};
    l3.loops = 3, l3.minDetour = 14, l3.look = {{0.25, 0.28, 0.36}, 0.65, {0.035, 0.04, 0.05}, 0.036, 0.2};
    l3.lampGap = 4, l3.ranged = 3, l3.melee = 2, l3.soldiers = 5;
    l3.ammo = 3, l3.healing = 2;
    l3.music = {"audio/music_level_2.ogg", "audio/music_level_3.ogg"};
    l3.title = "Firing Lines";
    v.push_back(l3);

    Recipe l4;
    l4.level = 4, l4.width = 18, l4.height = 16, l4.seed = 4004, l4.timerSeconds = 600;
    l4.rooms = {{7, 5, 11, 9}, {13, 11, 15, 13}};
    l4.loops = 5, l4.look = coldGrey, l4.lampGap = 4;
    l4.ranged = 2, l4.melee = 3, l4.soldiers = 3, l4.deathRing = true, l4.powerUps = true;
    l4.ammo = 3, l4.healing = 3;
    l4.music = {"audio/music_level_1.ogg", "audio/music_level_3.ogg"};
    l4.title = "The Ring";
    v.push_back(l4);

    Recipe l5;
    l5.level = 5, l5.width = 20, l5.height = 18, l5.seed = 5005, l5.timerSeconds = 600;
    l5.rooms = {{9, 7, 11, 9}, {15, 3, 17, 5}};
    l5.loops = 4, l5.look = {{0.26, 0.3, 0.38}, 0.7, {0.04, 0.045, 0.055}, 0.034, 0.22};
    // Asks for up to three shortcuts: two with switches and one with the gate.
    l5.lampGap = 4, l5.ranged = 2, l5.melee = 3, l5.soldiers = 3, l5.switches = 2, l5.gate = true;
    l5.ammo = 3, l5.healing = 3;
    l5.music = {"audio/music_level_2.ogg", "audio/music_level_1.ogg"};
    l5.title = "Sinking Walls";
    v.push_back(l5);

    Recipe l6;
    l6.level = 6, l6.width = 22, l6.height = 20, l6.seed = 6006, l6.timerSeconds = 660;
    l6.rooms = {{9, 9, 13, 11}, {3, 13, 7, 17}};
    l6.loops = 5, l6.look = {{0.24, 0.27, 0.35}, 0.62, {0.035, 0.04, 0.05}, 0.04, 0.2};
    l6.lampGap = 4, l6.ranged = 2, l6.melee = 3, l6.soldiers = 3;
    l6.randomDrops = true, l6.respawner = true;
    l6.ammo = 4, l6.healing = 3;
    l6.music = {"audio/music_level_3.ogg", "audio/music_level_2.ogg"};
    l6.title = "Drop Zone";
    v.push_back(l6);

    Recipe l7;
    l7.level = 7, l7.width = 24, l7.height = 22, l7.seed = 7007, l7.timerSeconds = 720;
    l7.rooms = {{11, 9, 13, 11}, {17, 3, 21, 5}};
    l7.loops = 5, l7.look = {{0.16, 0.18, 0.25}, 0.38, {0.02, 0.022, 0.03}, 0.065, 0.08};
    // With a wave of four, no hostage is placed in a dead end, so the radar list starts empty.
    l7.lampGap = 6, l7.ranged = 2, l7.melee = 2, l7.soldiers = 9, l7.wave = HostageWave::Four;
    l7.ammo = 4, l7.healing = 4;
    l7.music = {"audio/music_level_3.ogg", "audio/music_level_1.ogg"};
    l7.title = "Blackout";
    v.push_back(l7);

    Recipe l8;
    l8.level = 8, l8.width = 26, l8.height = 24, l8.seed = 8008, l8.timerSeconds = 720;
    l8.rooms = {{11, 11, 15, 13}, {5, 5, 9, 7}, {3, 17, 7, 21}, {21, 1, 25, 3}};
    // An index into rooms, counted from 0: the third room gets the enemy drops, which leaves the
    // second to the wave and the fourth to the exit hall.
    l8.dropRoom = 2;
    l8.loops = 6, l8.look = {{0.22, 0.25, 0.33}, 0.55, {0.03, 0.034, 0.045}, 0.045, 0.16};
    l8.lampGap = 5, l8.ranged = 3, l8.melee = 3, l8.soldiers = 5, l8.wave = HostageWave::Two;
    l8.deathRing = true, l8.powerUps = true, l8.switches = 1, l8.gate = true;
    l8.randomDrops = true, l8.respawner = true, l8.exitHall = true;
    l8.ammo = 4, l8.healing = 4;
    l8.music = {"audio/music_level_1.ogg", "audio/music_level_3.ogg"};
    l8.title = "The Great Door";
    v.push_back(l8);
    return v;
  }();
  return list;
}

BuiltLevel build(const Recipe& rc) {
  // The seed fixes the maze and the draws made below, so a recipe yields the same level each time.
  // An extra draw shifts all that follow it.
  Maze m(rc.width, rc.height, rc.seed);
  const Cell start{1, oddAtMost(rc.height)};
  m.carve(start);

  // An even width or height leaves a spare column or row by the outer wall: open some of it as
  // one-cell niches, dead ends worth a look (and a spray mark).
  const Room* hall = rc.exitHall ? &rc.rooms.back() : nullptr;
  // The random draw comes before the room test, so a cell inside a room also uses one up; swapping
  // the two tests would change the levels. Rooms are not opened yet, hence the check against the
  // recipe's rectangles.
  if (rc.width % 2 == 0)
    for (int r = 1; r <= rc.height; r += 2)
      if (m.plain({rc.width - 1, r}) && m.rng().below(2) == 0 && !inAnyRoom(rc.rooms, {rc.width - 1, r}))
        m.open({rc.width, r});
  // Starts at column 3, so the start cell in column 1 gets no niche beside it.
  if (rc.height % 2 == 0)
    for (int c = 3; c <= rc.width; c += 2)
      if (m.plain({c, rc.height - 1}) && m.rng().below(2) == 0 && !inAnyRoom(rc.rooms, {c, rc.height - 1}))
        m.open({c, rc.height});
  for (const Room& room : rc.rooms) m.openRoom(room);
  m.addLoops(rc.loops, rc.minDetour);

  // Measured after the rooms and loops but before any shortcut is opened, and not refreshed. All
  // "far from the start" tests below therefore mean the long way round.
  std::vector<int> fromStart = m.distances(start);
  // Cells that later passes should stay away from; it grows as the level fills up.
  std::vector<Cell> reserved{start};

  // The exit: the farthest dead end, or the back of the exit hall.
  Cell exitCell{};
  double exitYaw = 0;
  // In a hall, the exit takes the corner at the last column and the northern row, facing south.
  if (hall) {
    exitCell = {hall->c1, hall->r0};
    exitYaw = 180;
  } else {
    // Starting at -1 lets a dead end at any distance win, and on a tie the first one found stays.
    int best = -1;
    for (Cell d : m.deadEnds())
      if (m.distance(fromStart, d) > best && !inAnyRoom(rc.rooms, d))
        best = m.distance(fromStart, d), exitCell = d;
    // A dead end has a single open neighbour, so the exit faces its only way in.
    exitYaw = yawTowards(exitCell, m.neighbours(exitCell).front());
  }
  m.set(exitCell, 'E');
  m.set(start, 'P');
  reserved.push_back(exitCell);
  // Taken before the shortcuts open, so the checkpoints chosen from it lie on the route that needs
  // no device.
  std::vector<Cell> toExit = m.path(start, exitCell);

  // Shortcuts: floor switches lower a wall across one for a while; the gate guards another that
  // opens for whoever comes from the start's side. The level never needs them.
  std::vector<Shortcut> cuts;
  {
    std::vector<Shortcut> all = shortcuts(m, fromStart, 12, rc.rooms);
    for (const Shortcut& s : all) {
      // The list runs from the longest detour down, so the best walls are taken first. There may
      // be fewer cuts than asked for if too few walls qualify or they lie too close together.
      if (static_cast<int>(cuts.size()) >= rc.switches + (rc.gate ? 1 : 0)) break;
      bool clear = true;
      for (const Shortcut& t : cuts) clear = clear && !touches(s.wall, t.wall);
      for (Cell r : reserved) clear = clear && !touches(s.wall, r);
      if (!clear) continue;
      cuts.push_back(s);
    }
    // Opened in a separate pass, after the choice is made.
    for (const Shortcut& s : cuts) {
      m.open(s.wall);
      m.set(s.near, 'S');  // kept free (the marker names the device's cell)
      m.set(s.wall, 'G');
      reserved.push_back(s.near);
      reserved.push_back(s.wall);
    }
  }

  // Hostages in dead ends far apart; a wave waits in the second room.
  const int placed = rc.wave == HostageWave::None ? 4 : rc.wave == HostageWave::Two ? 2 : 0;
  // `placed` is 4 without a wave, 2 with a wave of two and 0 with a wave of four, so placed and
  // spawned hostages add up to four. Later code counts hostageCells, not `placed`, so a shorter
  // list is still numbered correctly.
  std::vector<Cell> ends;
  for (Cell d : m.deadEnds())
    if (m.plain(d) && !inAnyRoom(rc.rooms, d) && m.distance(fromStart, d) >= 4) ends.push_back(d);
  std::vector<Cell> hostageCells = m.spread(ends, placed, {start, exitCell});
  for (Cell h : hostageCells)
    m.set(h, 'h'), reserved.push_back(h);  // a plain marker: the hostage is the prefab

  // Checkpoints a third and two thirds of the way to the exit.
  std::vector<Cell> checkpoints;
  for (int k = 1; k <= 2; ++k) {
    // With a path of 30 cells the search starts at index 10, then at 20, and moves on towards the
    // exit past cells already in use.
    size_t i = toExit.size() * static_cast<size_t>(k) / 3;
    while (i + 1 < toExit.size() && !m.plain(toExit[i])) ++i;
    // If the search ran out of plain cells, this checkpoint is dropped, so the list can be shorter
    // than two.
    if (m.plain(toExit[i]))
      checkpoints.push_back(toExit[i]), m.set(toExit[i], 'K'), reserved.push_back(toExit[i]);
  }

  // Pickups in the other dead ends, then props in what is left.
  std::vector<Cell> free;
  for (Cell d : m.deadEnds())
    if (m.plain(d) && !inAnyRoom(rc.rooms, d) && m.distance(fromStart, d) >= 3) free.push_back(d);
  std::vector<Cell> keep = reserved;
  std::vector<Cell> pickupCells = m.spread(free, rc.ammo + rc.healing, keep);
  for (Cell p : pickupCells) m.set(p, 'A');  // replaced by '.' below: the pickup is a prefab
  int prop = 0;
  // About one in three of the plain dead ends gets a prop, alternating 'c' and 'b'. The counter
  // moves only when a prop is placed, so skipped cells do not break the alternation.
  for (Cell d : m.deadEnds())
    if (m.plain(d) && !inAnyRoom(rc.rooms, d) && m.rng().below(3) == 0) m.set(d, (prop++ % 2) ? 'b' : 'c');
  {
    const Room& land = rc.rooms.front();
    // Three corners of the first room; the one at the last column and northern row is left free.
    const Cell corners[] = {{land.c0, land.r0}, {land.c1, land.r1}, {land.c0, land.r1}};
    int i = 0;
    for (Cell x : corners)
      if (m.plain(x)) m.set(x, (i++ % 2) ? 'b' : 'c');
  }

  // Red lamps on the last steps to the exit, then work lamps spread over the rest.
  for (size_t i = 2; i <= 3 && i < toExit.size(); ++i)
    if (m.plain(toExit[toExit.size() - 1 - i])) m.set(toExit[toExit.size() - 1 - i], 'r');
  // The corner diagonally opposite the exit cell.
  if (hall) m.set({hall->c0, hall->r1}, 'r');
  // Runs after the other markers are set. A lamp cell still counts as open floor for the enemies
  // below.
  m.sprinkleLamps(rc.lampGap, 'l');

  // Enemies on open floor away from the start, spread over the level; not in the wave room.
  std::vector<Cell> open;
  for (Cell x : m.floorCells()) {
    const char ch = m.at(x);
    // Cells with other markers drop out here, as do dead ends, which have one neighbour. The
    // second room is kept clear whether or not the recipe has a wave; the drop room only when
    // drops are on.
    if ((ch == '.' || ch == 'l') && m.distance(fromStart, x) >= 6 && m.neighbours(x).size() >= 2 &&
        !(rc.rooms.size() > 1 && rc.rooms[1].contains(x)) &&
        !(rc.randomDrops && rc.rooms[static_cast<size_t>(rc.dropRoom)].contains(x)) &&
        !(hall && hall->contains(x)))
      open.push_back(x);
  }
  const int enemies = rc.ranged + rc.melee + rc.soldiers;
  std::vector<Cell> enemyCells = m.spread(open, enemies, reserved);

  // Patrol points for the melee enemies: crossings spread over the level and the rooms' centres.
  std::vector<Cell> crossings;
  for (Cell x : m.floorCells())
    if (m.neighbours(x).size() >= 3 && !inAnyRoom(rc.rooms, x)) crossings.push_back(x);
  std::vector<Cell> patrol = m.spread(crossings, 8, {start});
  // `hall` points into rc.rooms, so comparing addresses finds it; this works only because the loop
  // takes each room by reference.
  for (const Room& room : rc.rooms)
    if (&room != hall) patrol.push_back(room.centre());

  auto spot = [&](Cell x, double yaw = 0) { return Spot{m.worldX(x), m.worldZ(x), yaw}; };
  // Faces the first open neighbour, so the cell must have at least one.
  auto facingOpen = [&](Cell x) { return yawTowards(x, m.neighbours(x).front()); };

  // The rows as shipped: the pickups' cells are plain floor, shortcut cells too.
  for (Cell p : pickupCells) m.set(p, '.');
  // Has to come after the last placement pass and before m.rows() is read for the scene. The wall
  // cell is written as floor because the device itself blocks it.
  for (const Shortcut& s : cuts) m.set(s.near, '.'), m.set(s.wall, '.');

  const int index = kFirstLevelIndex + rc.level - 1;
  // Level 8 leads to the victory scene, the others to the next level.
  const int next = rc.level == 8 ? kVictoryIndex : index + 1;
  Json objects = Json::array();
  objects.push_back(renderSettings(rc.look));
  objects.push_back(coldFill(rc.look));
  objects.push_back(audioManager());
  objects.push_back(musicSource());
  objects.push_back(musicZone("Music Zone Start", spot(start), 4, 4, rc.music[0]));
  // The second track needs the later checkpoint, so it is left out if only one was found.
  if (checkpoints.size() > 1)
    objects.push_back(musicZone("Music Zone Deep", spot(checkpoints[1]), 4, 4, rc.music[1]));

  const Cell firstStep = m.neighbours(start).front();
  objects.push_back(playerRig(spot(start, yawTowards(start, firstStep))));
  objects.push_back(healthHud());
  objects.push_back(gameOverScreen(index, kGameOverIndex));
  objects.push_back(loadingScreen());
  objects.push_back(levelTimer(rc.timerSeconds));
  objects.push_back(pauseMenu(kMenuIndex));

  // The HUD and the hostages share these ids ("hostage1", "hostage2" and so on), so both must be
  // built from this list.
  std::vector<std::string> radar;
  for (size_t i = 0; i < hostageCells.size(); ++i) radar.push_back("hostage" + std::to_string(i + 1));
  objects.push_back(missionHud(radar));
  for (size_t i = 0; i < hostageCells.size(); ++i)
    objects.push_back(hostage(radar[i], i % 2 == 0, spot(hostageCells[i], facingOpen(hostageCells[i])),
                              static_cast<int>(i) + 1));

  if (rc.wave != HostageWave::None) {
    const Room& room = rc.rooms[1];
    const Spot centre = spot(room.centre());
    // Numbering goes on after the placed hostages: with two placed, the wave's are 3 and 4.
    const int first = static_cast<int>(hostageCells.size()) + 1;
    const int count = rc.wave == HostageWave::Two ? 2 : 4;
    // The flag alternates with i, so templates 1 and 3 are of one kind and 2 and 4 of the other,
    // matching the Purple and Red fields that refer to them below.
    for (int i = 0; i < count; ++i)
      objects.push_back(hostage("template" + std::to_string(i + 1), i % 2 == 0, centre, first + i, false));
    Json spawner{{"id", "hostagewave"},
                 {"name", "HostageSpawn"},
                 {"transform", Json{{"position", {centre.x, 0, centre.z}}}}};
    // Both kinds start disabled; the trigger below refers to the spawner by its id, "hostagewave".
    Json fields;
    if (rc.wave == HostageWave::Two) {
      fields = Json{{"type", "Hostage2Spawn"},
                    {"enabled", false},
                    {"PurpleHostage_Count", {{"ref", "template1"}}},
                    {"RedHostage_Count", {{"ref", "template2"}}},
                    {"minimapHostageMarkers", {{"ref", "mhud/mhud"}}},
                    {"yPos", 0.0}};
    } else {
      fields = Json{{"type", "HostageSpawn"},
                    {"enabled", false},
                    {"Hostage_Purple", {{"ref", "template1"}}},
                    {"Hostage_Purple_2", {{"ref", "template3"}}},
                    {"Hostage_Red", {{"ref", "template2"}}},
                    {"Hostage_Red_2", {{"ref", "template4"}}},
                    {"minimapHostageMarkers", {{"ref", "mhud/mhud"}}},
                    {"yPos", 0.0}};
    }
    spawner["components"] = Json::array({rectangle(fields, room, m)});
    objects.push_back(spawner);
    // One metre less than the room: three cells give 3 * 4 - 1 = 11 m, so the box ends half a
    // metre inside each side and a player in the corridor does not touch it.
    const double sx = (room.c1 - room.c0 + 1) * 4 - 1, sz = (room.r1 - room.r0 + 1) * 4 - 1;
    objects.push_back(Json{
        {"name", "Hostage Wave Trigger"},
        {"transform", Json{{"position", {centre.x, 2.0, centre.z}}}},
        {"components", Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {sx, 4, sz}}},
                                    Json{{"type", rc.wave == HostageWave::Two ? "HostageSpawnTrigger"
                                                                              : "Hostage4SpawnTrigger"},
                                         {"hostageSpawn", {{"ref", "hostagewave"}}}}})}});
  }

  objects.push_back(exitTrigger(spot(exitCell, exitYaw), next));
  objects.push_back(routeGuide(spot(exitCell)));
  if (hall) {
    // The door stands in the hall's middle column, on the north edge of its northern row: 2.0 is
    // half a cell, less 0.45 m.
    const Cell mid{(hall->c0 + hall->c1) / 2, hall->r0};
    objects.push_back(exitDoor(Spot{m.worldX(mid), m.worldZ(mid) + 2.0 - 0.45, 0}));
  }

  for (size_t i = 0; i < pickupCells.size(); ++i) {
    // Alternates ammo and healing until one kind runs out, then gives the rest to the other. With
    // 3 ammo and 2 healing, the order is ammo, healing, ammo, healing, ammo.
    const bool ammo = i % 2 == 0 ? static_cast<int>(i / 2) < rc.ammo : static_cast<int>(i / 2) >= rc.healing;
    objects.push_back(ammo ? ammoPickup("ammo" + std::to_string(i + 1), spot(pickupCells[i]))
                           : healingPickup("heal" + std::to_string(i + 1), spot(pickupCells[i])));
  }
  const char* checkpointNames[] = {"Checkpoint Early", "Checkpoint Late"};
  for (size_t i = 0; i < checkpoints.size(); ++i)
    objects.push_back(checkpoint(checkpointNames[i], spot(checkpoints[i])));

  // Landmark lights: the first room teal, the wave room violet, the others (drop room, exit
  // hall) amber.
  const double teal[3] = {0.2, 0.85, 0.75}, violet[3] = {0.65, 0.35, 1.0}, amber[3] = {1.0, 0.62, 0.28};
  for (size_t i = 0; i < rc.rooms.size(); ++i) {
    const Spot c = spot(rc.rooms[i].centre());
    const double* shade = i == 0 ? teal : i == 1 ? violet : amber;
    objects.push_back(pointLight("Landmark Light " + std::to_string(i + 1), c.x, 3.4, c.z, shade, 2.6, 13));
  }

  // The ring and the drops also spawn the melee prefab, so they need way points even without
  // placed melee enemies. The respawning enemy is ranged and does not count.
  if (rc.melee > 0 || rc.deathRing || rc.randomDrops) {
    std::vector<Spot> points;
    for (Cell p : patrol) points.push_back(spot(p));
    objects.push_back(wayPoints(points));
  }

  // Shared by the three calls below, so each kind goes on from the next unused cell. If there are
  // too few cells, the ranged enemies, placed last, are the first to go short.
  int made = 0;
  auto place = [&](EnemyKind kind, int count, const char* prefix) {
    for (int i = 0; i < count && made < static_cast<int>(enemyCells.size()); ++i, ++made) {
      const Cell x = enemyCells[static_cast<size_t>(made)];
      objects.push_back(enemy(kind, std::string(prefix) + std::to_string(i + 1), spot(x, facingOpen(x))));
    }
  };
  place(EnemyKind::Soldier, rc.soldiers, "soldier");
  place(EnemyKind::Melee, rc.melee, "melee");
  place(EnemyKind::Ranged, rc.ranged, "ranged");

  // Devices on the shortcuts: switches first, the gate on the last one.
  for (size_t i = 0; i < cuts.size(); ++i) {
    const Shortcut& s = cuts[i];
    // The gate takes the last cut even when fewer were found than asked for: with two switches and
    // a gate but only two cuts, one switch is dropped.
    if (rc.gate && i + 1 == cuts.size())
      objects.push_back(gate("gate", spot(s.wall, yawTowards(s.wall, s.far))));
    else
      objects.push_back(
          floorSwitch("switch" + std::to_string(i + 1), spot(s.near, yawTowards(s.near, s.wall)), 20));
  }

  const Json playerTransform{{"ref", kPlayer}};
  if (rc.deathRing) {
    const Spot centre = spot(rc.rooms.front().centre());
    // Starts disabled; the trigger at the first checkpoint refers to it by the id "ring". The
    // upper boundary is the maze's full size in metres.
    Json ring{{"type", "EnemySpawner_DeathSpawn"},
              {"enabled", false},
              {"playerTransform", playerTransform},
              {"enemyPrefabs", {enemyPrefab(EnemyKind::Melee), enemyPrefab(EnemyKind::Ranged)}},
              {"powerUpPrefabs",
               rc.powerUps ? Json{"prefabs/mission/ammo_pickup.json", "prefabs/mission/healing_pickup.json"}
                           : Json::array()},
              {"spawnInterval", 3.0},
              {"spawnRadius", 16.0},
              {"minSpawnDistance", 12.0},
              {"spawnHeight", 0.0},
              {"spawnBoundaryLowerL", {0, 0, 0}},
              {"spawnBoundaryUpperR", {m.columns() * 4, 0, m.rowCount() * 4}},
              {"boundaryBuffer", 4.0},
              {"minEnemies", 2},
              {"maxEnemies", 4}};
    objects.push_back(Json{{"id", "ring"},
                           {"name", "Enemy Ring"},
                           {"transform", Json{{"position", {centre.x, 0, centre.z}}}},
                           {"components", Json::array({ring})}});
    const Spot trigger = spot(checkpoints.front());
    objects.push_back(
        Json{{"name", "Enemy Ring Trigger"},
             {"transform", Json{{"position", {trigger.x, 2.0, trigger.z}}}},
             {"components",
              Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {4, 4, 4}}},
                           Json{{"type", "EnemySpawnTrigger"}, {"randomEnemies", {{"ref", "ring"}}}}})}});
  }
  if (rc.randomDrops) {
    const Room& room = rc.rooms[static_cast<size_t>(rc.dropRoom)];
    const Spot centre = spot(room.centre());
    // Unlike the ring, this has no trigger and is not disabled.
    Json drops{{"type", "RandomEnemies"},
               {"enemy_Skeleton", enemyPrefab(EnemyKind::Melee)},
               {"enemy_M_Skeleton", enemyPrefab(EnemyKind::Ranged)},
               {"yPos", 0.0},
               {"Min_Number", 2},
               {"Max_Number", 4}};
    objects.push_back(Json{{"name", "Enemy Drops"},
                           {"transform", Json{{"position", {centre.x, 0, centre.z}}}},
                           {"components", Json::array({rectangle(drops, room, m)})}});
  }
  if (rc.respawner) {
    const Room& room = rc.rooms.front();
    const Spot centre = spot(room.centre());
    Json again{{"type", "RespawnEnemies"}, {"enemyPrefab", enemyPrefab(EnemyKind::Ranged)}, {"yPos", 0.0}};
    objects.push_back(Json{{"name", "Respawning Enemy"},
                           {"transform", Json{{"position", {centre.x, 0, centre.z}}}},
                           {"components", Json::array({rectangle(again, room, m)})}});
  }

  Json materials{
      {"wall", rc.level == 3 || rc.level == 7 ? "materials/wall_stone.json" : "materials/wall_concrete.json"},
      {"floor", rc.level >= 6 ? "materials/floor_concrete.json" : "materials/floor_tiles.json"}};
  // The cell size must agree with the 4 used above for room bounds, trigger sizes and the ring's
  // boundary.
  Json scene{{"name", "Level" + std::to_string(rc.level)},
             {"maze", Json{{"rows", m.rows()}, {"cellSize", 4}, {"wallHeight", 4}, {"materials", materials}}},
             {"objects", objects}};
  return {"scenes/level" + std::to_string(rc.level) + ".json", scene};
}

}  // namespace level_gen
