#include "tools/anim_gen/arms_clips.h"

#include <cmath>
#include <string>

namespace anim_gen {
namespace {

constexpr double kTau = 6.283185307179586;

// The first-person arms rig (see assets/anim/README.md): Arms carries the whole view model,
// Gun/Slide is the pistol slide or the rifle bolt, Gun/Magazine the magazine, Gun/MuzzleFlash the
// flash (shown by the shot itself, never keyed here), LeftArm the support arm that fetches a fresh magazine.
const Vec3 kArmsRest{0, 0, 0};
const Vec3 kLeftArmRest{-0.12, -0.08, 0};
const Vec3 kSlideRest{0, 0.04, 0};
const Vec3 kMagazineRest{0, -0.06, 0.05};

struct Gun {
  const char* name;     // "pistol", "rifle", "sniper"
  double shotInterval;  // the shoot loop: one kick per shot
  double kick;          // metres back per shot
  double climb;         // degrees the muzzle rises per shot
  double fullReload;    // the automatic reload of an empty magazine
  double manualReload;  // the manual reload
  double shotReload;    // the bolt cycle after a shot (and the reload's second phase)
  double scopeDrop;     // how far the arms sink out of sight once scoped (sniper), else 0
};

const Gun kGuns[] = {
    {"pistol", 1.0 / 2.2, 0.035, 7, 3.2, 2.0, 0.6, 0},
    {"rifle", 0.1, 0.02, 2.5, 0.5, 2.0, 0.6, 0},
    {"sniper", 0.3, 0.06, 9, 2.0, 2.0, 2.0, 0.5},
};

std::string clipPath(const Gun& g, const std::string& name) {
  return std::string("anim/arms/") + g.name + "_" + name + ".clip.json";
}

Vec3 add(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

// Rest pose of every animated part, so any two arms clips blend cleanly.
void rest(ClipBuilder& c, bool arms = true, bool slide = true, bool magazine = true, bool left = true,
          bool flash = true) {
  if (arms) {
    c.keyed("Arms", "position", {{0, kArmsRest}});
    c.keyed("Arms", "rotation", {{0, {0, 0, 0}}});
  }
  if (slide) c.keyed("Arms/Gun/Slide", "position", {{0, kSlideRest}});
  if (magazine) {
    c.keyed("Arms/Gun/Magazine", "position", {{0, kMagazineRest}});
    c.active("Arms/Gun/Magazine", {{0, true}});
  }
  if (left) c.keyed("Arms/LeftArm", "position", {{0, kLeftArmRest}});
  (void)flash;  // the shot itself shows the flash (GunFlash), so no clip keys it
}

Json idle(double length, double sway, double bob) {
  ClipBuilder c(length, true);
  c.position(
      "Arms",
      [=](double t) {
        double p = kTau * t / length;
        return Vec3{sway * std::sin(p), bob * std::sin(2 * p), 0};
      },
      16);
  c.rotation(
      "Arms",
      [=](double t) {
        double p = kTau * t / length;
        return Vec3{sway * 40 * std::sin(2 * p), sway * 60 * std::sin(p), 0};
      },
      16);
  rest(c, false);
  return c.json();
}

Json run() {
  const double length = 0.66;
  ClipBuilder c(length, true);
  // Gun turned in across the body and lowered while sprinting.
  c.position(
      "Arms",
      [=](double t) {
        double p = kTau * t / length;
        return Vec3{-0.04 + 0.02 * std::sin(p), -0.06 + 0.02 * std::sin(2 * p), -0.03};
      },
      16);
  c.rotation(
      "Arms",
      [=](double t) {
        double p = kTau * t / length;
        return Vec3{18 + 3 * std::sin(2 * p), -35 + 4 * std::sin(p), 10};
      },
      16);
  rest(c, false);
  return c.json();
}

Json shoot(const Gun& g) {
  const double L = g.shotInterval;
  const double hit = std::min(0.03, L * 0.25);
  ClipBuilder c(L, true);
  c.keyed("Arms", "position", {{0, kArmsRest}, {hit, {0, 0.004, -g.kick}}, {L, kArmsRest}});
  c.keyed("Arms", "rotation", {{0, {0, 0, 0}}, {hit, {-g.climb, 0, 0}}, {L, {0, 0, 0}}});
  c.keyed("Arms/Gun/Slide", "position",
          {{0, kSlideRest}, {hit, add(kSlideRest, {0, 0, -0.04})}, {L * 0.7, kSlideRest}});
  rest(c, false, false, true, true, false);
  return c.json();
}

// A magazine change: arms tilt, the old magazine drops away, the left arm brings a new one.
// `rack` adds pulling the slide or bolt at the end (an empty magazine leaves it open).
Json reload(double L, bool rack) {
  ClipBuilder c(L, false);
  const double out = L * 0.25, fetch = L * 0.45, in = L * 0.65, done = rack ? L * 0.8 : L * 0.85;
  c.keyed("Arms", "rotation",
          {{0, {0, 0, 0}}, {L * 0.15, {12, -10, 25}}, {done, {12, -10, 25}}, {L, {0, 0, 0}}}, "smooth");
  c.keyed("Arms", "position",
          {{0, kArmsRest}, {L * 0.15, {0, -0.04, 0}}, {done, {0, -0.04, 0}}, {L, kArmsRest}}, "smooth");
  c.keyed("Arms/Gun/Magazine", "position",
          {{0, kMagazineRest},
           {out * 0.8, kMagazineRest},
           {out, add(kMagazineRest, {0, -0.3, 0})},
           {fetch, add(kMagazineRest, {0, -0.3, 0})},
           {in, kMagazineRest},
           {L, kMagazineRest}});
  c.active("Arms/Gun/Magazine", {{0, true}, {out, false}, {fetch, true}});
  c.keyed("Arms/LeftArm", "position",
          {{0, kLeftArmRest},
           {out, add(kLeftArmRest, {0, -0.25, -0.05})},
           {fetch, add(kLeftArmRest, {0, -0.25, -0.05})},
           {in, add(kLeftArmRest, {0.05, 0.0, 0.05})},
           {L, kLeftArmRest}},
          "smooth");
  if (rack)
    c.keyed("Arms/Gun/Slide", "position",
            {{0, kSlideRest},
             {done, kSlideRest},
             {done + (L - done) * 0.4, add(kSlideRest, {0, 0, -0.05})},
             {L, kSlideRest}});
  else
    c.keyed("Arms/Gun/Slide", "position", {{0, kSlideRest}});
  return c.json();
}

// Working the bolt after a shot.
Json shotReload(double L) {
  ClipBuilder c(L, false);
  const double a = std::min(0.1, L * 0.2), b = L * 0.45, d = L * 0.7;
  c.keyed("Arms", "rotation", {{0, {0, 0, 0}}, {a, {6, 0, 12}}, {d, {6, 0, 12}}, {L, {0, 0, 0}}}, "smooth");
  c.keyed("Arms", "position", {{0, kArmsRest}, {a, {0, -0.02, 0}}, {d, {0, -0.02, 0}}, {L, kArmsRest}},
          "smooth");
  c.keyed("Arms/Gun/Slide", "position",
          {{0, kSlideRest}, {a, kSlideRest}, {b, add(kSlideRest, {0, 0, -0.08})}, {d, kSlideRest}});
  rest(c, false, false, true, true);
  return c.json();
}

// Raising the sights to the eye; a scoped sniper then sinks the arms out of view behind the
// scope overlay.
Json scope(const Gun& g) {
  const double L = 0.3;
  ClipBuilder c(L, false);
  Vec3 sights{-0.12, 0.03, 0.05};
  std::vector<std::pair<double, Vec3>> pos{{0, kArmsRest}, {0.2, sights}};
  if (g.scopeDrop > 0)
    pos.push_back({L, add(sights, {0, -g.scopeDrop, 0})});
  else
    pos.push_back({L, sights});
  c.keyed("Arms", "position", pos, "smooth");
  c.keyed("Arms", "rotation", {{0, {0, 0, 0}}, {0.2, {0, 0, 0}}});
  rest(c, false);
  return c.json();
}

Json death() {
  ClipBuilder c(1.0, false);
  c.keyed("Arms", "position", {{0, kArmsRest}, {1.0, {0.05, -0.6, -0.1}}}, "smooth");
  c.keyed("Arms", "rotation", {{0, {0, 0, 0}}, {1.0, {45, 10, 30}}}, "smooth");
  rest(c, false);
  return c.json();
}

// The training range's projectile rig: a reload whose events drive the rig's reload state and
// its sounds; the burst rifle's reload and shots call the reload sound manager and the casing
// ejector.
Json rigReload() {
  ClipBuilder c(2.0, false);
  c.keyed("Arms", "rotation", {{0, {0, 0, 0}}, {0.3, {12, -10, 25}}, {1.7, {12, -10, 25}}, {2.0, {0, 0, 0}}},
          "smooth");
  c.keyed("Arms/Gun/Magazine", "position",
          {{0, kMagazineRest},
           {0.4, add(kMagazineRest, {0, -0.3, 0})},
           {0.9, add(kMagazineRest, {0, -0.3, 0})},
           {1.2, kMagazineRest}});
  c.keyed("Arms/Gun/Slide", "position",
          {{0, kSlideRest}, {1.5, kSlideRest}, {1.6, add(kSlideRest, {0, 0, -0.05})}, {1.8, kSlideRest}});
  c.event(0.4, "MagOut").event(1.2, "MagIn").event(1.6, "ReleaseStock").event(2.0, "WeaponReloaded");
  return c.json();
}

Json burstReload(double L, bool empty) {
  Json j = reload(L, empty);
  Json events = Json::array();
  auto ev = [&](double t, const char* f) {
    Json e = Json::object();
    e["time"] = round4(t);
    e["function"] = f;
    events.push_back(e);
  };
  ev(L * 0.25, "Mag_Out");
  ev(L * 0.65, "Mag_In");
  if (empty) ev(L * 0.88, "release_Stock");
  j["events"] = events;
  return j;
}

Json burstShoot() {
  Gun burst{"burst", 0.12, 0.02, 2.5, 0, 0, 0, 0};
  Json j = shoot(burst);
  Json events = Json::array();
  for (const char* f : {"bullet_casing", "bullet_Shells"}) {
    Json e = Json::object();
    e["time"] = 0.02;
    e["function"] = f;
    events.push_back(e);
  }
  j["events"] = events;
  return j;
}

}  // namespace

void addArms(FileSet& files) {
  for (const Gun& g : kGuns) {
    files[clipPath(g, "idle")] = idle(2.0, 0.003, 0.003);
    files[clipPath(g, "walk")] = idle(1.0, 0.012, 0.01);
    files[clipPath(g, "run")] = run();
    files[clipPath(g, "shoot")] = shoot(g);
    files[clipPath(g, "manual_reload")] = reload(g.manualReload, false);
    files[clipPath(g, "auto_reload")] = reload(g.fullReload, true);
    files[clipPath(g, "shot_reload")] = shotReload(g.shotReload);
    files[clipPath(g, "scope")] = scope(g);
    files[clipPath(g, "death")] = death();
  }
  files["anim/arms/rig_reload.clip.json"] = rigReload();
  files["anim/arms/burst_shoot.clip.json"] = burstShoot();
  files["anim/arms/burst_manual_reload.clip.json"] = burstReload(2.0, false);
  files["anim/arms/burst_reload.clip.json"] = burstReload(2.6, true);
}

}  // namespace anim_gen
