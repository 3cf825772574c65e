#include "tools/anim_gen/device_clips.h"

#include <string>

namespace anim_gen {
namespace {

// Each device animates named children, never its own root, so the level designer's placement of
// the device is never overwritten.
const Vec3 kPlateUp{0, 0.05, 0}, kPlateDown{0, 0, 0};
const Vec3 kWallUp{0, 2, 0}, kWallDown{0, -2.1, 0};
const Vec3 kGateClosed{0, 0, 0}, kGateOpen{0, 3.6, 0};
// Menus animate scale, which means the same in any interface unit; hidden is nearly 0 (a zero
// scale cannot be undone by inverse transforms).
const Vec3 kHidden{0.01, 0.01, 0.01}, kShown{1, 1, 1};

Json pose(const std::string& path, const char* property, const Vec3& v) {
  ClipBuilder c(0, false);
  c.keyed(path, property, {{0, v}});
  return c.json();
}

Json move(const std::string& path, const char* property, const Vec3& from, const Vec3& to, double seconds) {
  ClipBuilder c(seconds, false);
  c.keyed(path, property, {{0, from}, {seconds, to}}, "smooth");
  return c.json();
}

}  // namespace

void addDevices(FileSet& files) {
  files["anim/devices/switch_up.clip.json"] = pose("Plate", "position", kPlateUp);
  files["anim/devices/switch_pressing.clip.json"] = move("Plate", "position", kPlateUp, kPlateDown, 0.3);
  files["anim/devices/switch_down.clip.json"] = pose("Plate", "position", kPlateDown);
  files["anim/devices/switch_releasing.clip.json"] = move("Plate", "position", kPlateDown, kPlateUp, 0.3);

  files["anim/devices/wall_up.clip.json"] = pose("Wall", "position", kWallUp);
  files["anim/devices/wall_sinking.clip.json"] = move("Wall", "position", kWallUp, kWallDown, 2.0);
  files["anim/devices/wall_down.clip.json"] = pose("Wall", "position", kWallDown);
  files["anim/devices/wall_rising.clip.json"] = move("Wall", "position", kWallDown, kWallUp, 2.0);

  files["anim/devices/gate_closed.clip.json"] = pose("Gate", "position", kGateClosed);
  files["anim/devices/gate_opening.clip.json"] = move("Gate", "position", kGateClosed, kGateOpen, 1.5);
  files["anim/devices/gate_open.clip.json"] = pose("Gate", "position", kGateOpen);

  {
    ClipBuilder closed(0, false);
    closed.keyed("LeftDoor", "rotation", {{0, {0, 0, 0}}}).keyed("RightDoor", "rotation", {{0, {0, 0, 0}}});
    files["anim/devices/door_closed.clip.json"] = closed.json();
    ClipBuilder opening(2.5, false);
    opening.keyed("LeftDoor", "rotation", {{0, {0, 0, 0}}, {2.5, {0, -100, 0}}}, "smooth")
        .keyed("RightDoor", "rotation", {{0, {0, 0, 0}}, {2.5, {0, 100, 0}}}, "smooth");
    files["anim/devices/door_opening.clip.json"] = opening.json();
    ClipBuilder open(0, false);
    open.keyed("LeftDoor", "rotation", {{0, {0, -100, 0}}})
        .keyed("RightDoor", "rotation", {{0, {0, 100, 0}}});
    files["anim/devices/door_open.clip.json"] = open.json();
  }
  {
    ClipBuilder locked(0, false);
    locked.keyed("Key", "rotation", {{0, {0, 0, 0}}}).keyed("Key", "position", {{0, {0, 0, 0}}});
    files["anim/devices/key_locked.clip.json"] = locked.json();
    ClipBuilder turning(0.8, false);
    turning.keyed("Key", "position", {{0, {0, 0, 0}}, {0.3, {0, 0, 0.05}}, {0.8, {0, 0, 0.05}}}, "smooth")
        .keyed("Key", "rotation", {{0, {0, 0, 0}}, {0.3, {0, 0, 0}}, {0.8, {0, 0, 90}}}, "smooth");
    files["anim/devices/key_turning.clip.json"] = turning.json();
    ClipBuilder unlocked(0, false);
    unlocked.keyed("Key", "rotation", {{0, {0, 0, 90}}}).keyed("Key", "position", {{0, {0, 0, 0.05}}});
    files["anim/devices/key_unlocked.clip.json"] = unlocked.json();
  }

  // The pause menu panel. The menu waits one second before it stops time; the tween takes 0.9 s
  // so that it has finished by then even though it starts a frame after the "Pause" bool.
  files["anim/ui/pause_hidden.clip.json"] = pose("", "scale", kHidden);
  files["anim/ui/pause_in.clip.json"] = move("", "scale", kHidden, kShown, 0.9);
  files["anim/ui/pause_shown.clip.json"] = pose("", "scale", kShown);
  files["anim/ui/pause_out.clip.json"] = move("", "scale", kShown, kHidden, 0.9);
  // The on-screen pause button shows a pause or a play icon, with a small press.
  for (bool paused : {false, true}) {
    ClipBuilder c(0.2, false);
    c.keyed("", "scale", {{0, kShown}, {0.08, {0.85, 0.85, 0.85}}, {0.2, kShown}}, "smooth");
    c.active("PauseIcon", {{0, !paused}}).active("PlayIcon", {{0, paused}});
    files[paused ? "anim/ui/pause_button_paused.clip.json" : "anim/ui/pause_button_running.clip.json"] =
        c.json();
  }
  // The main menu's panel tweens, played by state name.
  files["anim/ui/menu_buttons_on.clip.json"] = move("Buttons", "scale", kHidden, kShown, 0.35);
  files["anim/ui/menu_buttons_off.clip.json"] = move("Buttons", "scale", kShown, kHidden, 0.35);
  files["anim/ui/menu_options_on.clip.json"] = move("Options", "scale", kHidden, kShown, 0.35);
  files["anim/ui/menu_options_off.clip.json"] = move("Options", "scale", kShown, kHidden, 0.35);
}

}  // namespace anim_gen
