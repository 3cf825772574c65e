/*
 * Builds the JSON objects a level scene is put together from, either as instances of a prefab with
 * overrides or as objects spelled out with their components. The functions keep no state and write
 * no file; they are tied together by ids. Many parts carry a fixed id, and others point at it
 * through refTo(), so parts that refer to each other belong in the same scene, and a part with a
 * fixed id belongs there once. Renaming an id means changing each reference to it, including paths
 * that begin with it.
 */
#include "tools/level_gen/scene_parts.h"

namespace level_gen {
namespace {

Json vec3(double x, double y, double z) { return Json::array({x, y, z}); }
// Takes three channels and adds an alpha of 1; the array must hold at least three values, since
// its length is not checked.
Json colour(const double c[3]) { return Json::array({c[0], c[1], c[2], 1}); }
// The id is not checked here: a misspelt one still gives well-formed JSON, so compare it with the
// part that declares it.
Json refTo(const std::string& id) { return Json{{"ref", id}}; }

// Only the yaw turns the object; pitch and roll stay 0. Height is separate from the spot because
// nearly everything stands at floor level, y 0.
Json transformAt(const Spot& at, double y = 0.0) {
  return Json{{"position", vec3(at.x, y, at.z)}, {"rotation", vec3(0, at.yaw, 0)}};
}

Json triggerBox(double sx, double sy, double sz) {
  return Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", vec3(sx, sy, sz)}};
}

}  // namespace

Json renderSettings(const Look& look) {
  return Json{{"id", "settings"},
              {"name", "RenderSettings"},
              {"components", Json::array({Json{{"type", "RenderSettings"},
                                               {"ambientColor", colour(look.ambient)},
                                               {"ambientIntensity", look.ambientIntensity},
                                               {"fogMode", "ExponentialSquared"},
                                               {"fogColor", colour(look.fog)},
                                               {"fogDensity", look.fogDensity}}})}};
}

// A directional light has no meaningful position, so only a rotation is given. The colour is
// fixed; the look sets just the strength.
Json coldFill(const Look& look) {
  const double cold[3] = {0.62, 0.7, 0.85};
  return Json{{"id", "fill"},
              {"name", "Cold Fill"},
              {"transform", Json{{"rotation", vec3(55, -30, 0)}}},
              {"components", Json::array({Json{{"type", "Light"},
                                               {"lightType", "Directional"},
                                               {"color", colour(cold)},
                                               {"intensity", look.fillIntensity}}})}};
}

// Refers to itself: "audio" is this object's own id, so sfxSource is the AudioSource beside the
// manager. The "music" reference needs musicSource() in the scene.
Json audioManager() {
  return Json{
      {"id", "audio"},
      {"name", "AudioManager"},
      {"components", Json::array({Json{{"type", "AudioSource"}, {"playOnAwake", false}, {"volume", 0.35}},
                                  Json{{"type", "AudioManager"},
                                       {"sfxSource", refTo("audio")},
                                       {"bgmAS", Json::array({refTo("music")})},
                                       {"sfxAS", Json::array({refTo("audio"), refTo(kPlayer)})}}})}};
}

Json musicSource() {
  return Json{
      {"id", "music"},
      {"name", "BG Music"},
      {"components",
       Json::array({Json{{"type", "AudioSource"}, {"playOnAwake", false}, {"loop", true}, {"volume", 0.12}},
                    Json{{"type", "BG_MusicManager"}, {"musicSource", refTo("music")}}})}};
}

// The centre at y 2 with a height of 4 makes the zone reach from the floor to y 4. The sizes are
// full widths, so 8 reaches 4 m to each side. The spot's yaw is not used: the box stays aligned
// with the axes.
Json musicZone(const std::string& name, const Spot& at, double sizeX, double sizeZ, const std::string& clip) {
  return Json{{"name", name},
              {"transform", Json{{"position", vec3(at.x, 2.0, at.z)}}},
              {"components", Json::array({triggerBox(sizeX, 4, sizeZ),
                                          Json{{"type", "Trigger_PlaySong"}, {"Music", clip}}})}};
}

// The references are paths that start at an instance id: "over" comes from gameOverScreen() and
// "hud" from healthHud(), so the rig needs both in its scene.
Json playerRig(const Spot& at) {
  return Json{{"id", "player"},
              {"prefab", "prefabs/player_rig.json"},
              {"transform", transformAt(at)},
              {"overrides", Json{{"Player:PlayerManager",
                                  Json{{"respawnSystem", refTo("over/GameOverScreen")},
                                       {"healthBar", refTo("hud/HealthHUD/HealthBar")},
                                       {"deathbloodSplatter", refTo("hud/HealthHUD/DeathBlood")},
                                       {"hitbloodSplatter_Image", refTo("hud/HealthHUD/BloodOverlay")},
                                       {"hit_Image", refTo("hud/HealthHUD/HitFlash")}}}}}};
}

Json healthHud() { return Json{{"prefab", "prefabs/ui/health_hud.json"}, {"id", "hud"}}; }

// Both arguments are build indices of the same type, so swapping them compiles without complaint.
Json gameOverScreen(int respawnIndex, int gameOverIndex) {
  return Json{{"prefab", "prefabs/ui/game_over_screen.json"},
              {"id", "over"},
              {"overrides", Json{{"RespawningSystem", Json{{"RespawnsceneIndex", respawnIndex},
                                                           {"OversceneIndex", gameOverIndex}}}}}};
}

Json loadingScreen() { return Json{{"prefab", "prefabs/ui/loading_screen.json"}, {"id", "loading"}}; }

Json levelTimer(int seconds) {
  return Json{
      {"prefab", "prefabs/ui/level_timer.json"},
      {"id", "timer"},
      {"overrides", Json{{"WinningTimer", Json{{"mainTimer", seconds}, {"playerManager", refTo(kPlayer)}}}}}};
}

// The timer reference goes through the id "timer", so this menu depends on levelTimer() being in
// the scene.
Json pauseMenu(int menuIndex) {
  return Json{
      {"prefab", "prefabs/ui/pause_menu.json"},
      {"id", "pause"},
      {"overrides",
       Json{{"PauseSystem", Json{{"sceneIndex", menuIndex}, {"winningTimer", refTo("timer/LevelTimer")}}},
            {"Load_SaveScript", Json{{"Player", refTo(kPlayer)}}}}}};
}

Json missionHud(const std::vector<std::string>& hostageIds) {
  // Starting from an array keeps an empty list of hostages as [] instead of null. The ids keep the
  // caller's order.
  Json list = Json::array();
  for (const auto& id : hostageIds) list.push_back(refTo(id));
  return Json{{"prefab", "prefabs/ui/mission_hud.json"},
              {"id", "mhud"},
              {"overrides", Json{{"HostageRadar", Json{{"hostages", list}}},
                                 {"MinimapCamera:MinimapFollow", Json{{"target", refTo(kPlayer)}}}}}};
}

// Needs the player, routeGuide() and missionHud() in the scene. The icon number is pasted onto the
// path, so 2 refers to "mhud/mhud/HostageIcons/Icon2" and must match an icon that exists there.
Json hostage(const std::string& id, bool purple, const Spot& at, int icon, bool active) {
  Json h{{"prefab", purple ? "prefabs/mission/hostage_purple.json" : "prefabs/mission/hostage_red.json"},
         {"id", id},
         {"transform", transformAt(at)},
         {"overrides",
          Json{{"HostageDetect",
                Json{{"gameBuy", refTo("player/rig/HUD")},
                     {"routeManager", refTo("route")},
                     {"Hostage_Detect_img", refTo("mhud/mhud/HostageIcons/Icon" + std::to_string(icon))},
                     {"hostageText", refTo("mhud/mhud/MessagePanel/Text")},
                     {"hostagePanel", refTo("mhud/mhud/MessagePanel")}}},
               {"HostageAIDetection", Json{{"target", refTo(kPlayer)}}}}}};
  // The key is written only for a hostage that starts switched off; otherwise it is left out.
  if (!active) h["active"] = false;
  return h;
}

Json exitTrigger(const Spot& at, int nextIndex) {
  return Json{{"prefab", "prefabs/mission/exit.json"},
              {"id", "exit"},
              {"transform", transformAt(at)},
              {"overrides", Json{{"levelTrigger", Json{{"index", nextIndex}}}}}};
}

// Pass the same spot as to exitTrigger(): the box stands here, while the path's destination is the
// object with id "exit". The box is raised by half its height, so it spans y 0 to 3, and 3.6 m
// leaves 0.2 m free on each side of a 4 m cell. The line uses world space, so its points are not
// shifted by this object's position.
Json routeGuide(const Spot& exit) {
  // Written out by hand because colour() would force the alpha to 1.
  const Json green = Json::array({0.3, 1, 0.6, 0.9});
  return Json{{"id", "route"},
              {"name", "Route Guide"},
              {"transform", Json{{"position", vec3(exit.x, 0, exit.z)}}},
              {"components", Json::array({Json{{"type", "BoxCollider"},
                                               {"isTrigger", true},
                                               {"size", vec3(3.6, 3, 3.6)},
                                               {"center", vec3(0, 1.5, 0)}},
                                          Json{{"type", "LineRenderer"},
                                               {"material", "materials/route_line.json"},
                                               {"useWorldSpace", true},
                                               {"startWidth", 0.3},
                                               {"endWidth", 0.3},
                                               {"startColor", green},
                                               {"endColor", green}},
                                          Json{{"type", "PathFinding"},
                                               {"player", refTo(kPlayer)},
                                               {"destination", refTo("exit")},
                                               {"lineRenderer", refTo("route")}}})}};
}

Json ammoPickup(const std::string& id, const Spot& at) {
  return Json{{"prefab", "prefabs/mission/ammo_pickup.json"}, {"id", id}, {"transform", transformAt(at)}};
}

Json healingPickup(const std::string& id, const Spot& at) {
  return Json{{"prefab", "prefabs/mission/healing_pickup.json"}, {"id", id}, {"transform", transformAt(at)}};
}

// The root sits at y 2 so that the 4 m trigger starts at the floor. The mark is its child, so
// -1.98 puts it at y 0.02; being 0.02 thick, it spans 0.01 to 0.03 and does not share a plane with
// a floor at 0. Moving the root's height means correcting the child's too.
Json checkpoint(const std::string& name, const Spot& at) {
  return Json{
      {"name", name},
      {"transform", Json{{"position", vec3(at.x, 2.0, at.z)}}},
      {"components", Json::array({triggerBox(4, 4, 4), Json{{"type", "LoadedSaving"}}})},
      {"children", Json::array({Json{
                       {"name", "Floor Mark"},
                       {"transform", Json{{"position", vec3(0, -1.98, 0)}, {"scale", vec3(2.6, 0.02, 2.6)}}},
                       {"components", Json::array({Json{{"type", "MeshFilter"}, {"mesh", "builtin/cube"}},
                                                   Json{{"type", "MeshRenderer"},
                                                        {"material", "materials/glow_amber.json"}}})}}})}};
}

Json pointLight(const std::string& name, double x, double y, double z, const double c[3], double intensity,
                double range) {
  return Json{{"name", name},
              {"transform", Json{{"position", vec3(x, y, z)}}},
              {"components", Json::array({Json{{"type", "Light"},
                                               {"lightType", "Point"},
                                               {"color", colour(c)},
                                               {"intensity", intensity},
                                               {"range", range}}})}};
}

// There is no default label, so a compiler that checks switches can warn when a new kind has no
// case.
const char* enemyPrefab(EnemyKind kind) {
  switch (kind) {
    case EnemyKind::Ranged:
      return "prefabs/enemies/ranged_enemy.json";
    case EnemyKind::Melee:
      return "prefabs/enemies/melee_enemy.json";
    case EnemyKind::Soldier:
      return "prefabs/enemies/soldier.json";
  }
  return "";
}

Json enemy(EnemyKind kind, const std::string& id, const Spot& at) {
  // The soldier's agent carries a base offset: its root stands above the floor.
  Json e{{"prefab", enemyPrefab(kind)},
         {"id", id},
         {"transform", transformAt(at, kind == EnemyKind::Soldier ? 1.35 : 0.0)}};
  // The limits are far beyond a level's size (16 columns of 4 m are 64 m, against a distance of
  // 1000), so distance within the maze does not reach them. Ranged enemies get no overrides.
  if (kind != EnemyKind::Ranged)
    e["overrides"] = Json{{"EnemyAutoDespawn", Json{{"maxIdleTime", 100000}, {"maxDistance", 1000}}}};
  return e;
}

// Numbering starts at 1 and follows the order of the points. The parent has no transform of its
// own, so the children's positions can be given as world coordinates; yaw is dropped.
Json wayPoints(const std::vector<Spot>& points) {
  Json children = Json::array();
  int i = 0;
  for (const Spot& p : points)
    children.push_back(Json{{"name", "WayPoint " + std::to_string(++i)},
                            {"transform", Json{{"position", vec3(p.x, 0, p.z)}}}});
  return Json{{"id", "waypoints"}, {"name", "WayPoints"}, {"tag", "WayPoints"}, {"children", children}};
}

Json floorSwitch(const std::string& id, const Spot& at, int closeSeconds) {
  return Json{{"prefab", "prefabs/devices/floor_switch.json"},
              {"id", id},
              {"transform", transformAt(at)},
              {"overrides", Json{{"DoorTriggerOpen", Json{{"Close_timer", closeSeconds}}}}}};
}

Json gate(const std::string& id, const Spot& at) {
  return Json{{"prefab", "prefabs/devices/gate.json"}, {"id", id}, {"transform", transformAt(at)}};
}

// The id is fixed, so a scene has room for one such door, whereas gates and switches take theirs
// from the caller.
Json exitDoor(const Spot& at) {
  return Json{
      {"prefab", "prefabs/devices/exit_door.json"}, {"id", "greatdoor"}, {"transform", transformAt(at)}};
}

}  // namespace level_gen
