/*
 * Builds the state machines that choose which clip plays for gun arms, enemies, the hostage, the
 * player, devices and menus. Small helpers form clip paths and extra state fields; each builder
 * function declares parameters, states and transitions and returns finished JSON, which
 * addControllers stores under its asset path. Transitions are written as from, to, conditions,
 * exit time and duration, with -1 for no exit time, and keep their order in the output. No
 * controller here names a default state; each lists its resting state first.
 */
#include "tools/anim_gen/controllers.h"

#include "tools/anim_gen/humanoid_clips.h"

#include <cmath>
#include <string>
#include <vector>

namespace anim_gen {
namespace {

std::string humanoid(const std::string& clip) { return "anim/humanoid/" + clip + ".clip.json"; }
std::string device(const std::string& clip) { return "anim/devices/" + clip + ".clip.json"; }
std::string ui(const std::string& clip) { return "anim/ui/" + clip + ".clip.json"; }

// Sets the flag on the state, not in the clip's own file.
Json loop(bool on) {
  Json j = Json::object();
  j["loop"] = on;
  return j;
}

// A walk or run state that plays at "Speed" (m/s) over the clip's own ground speed, so the
// planted foot keeps pace with the ground at any speed.
Json gaitSpeed(double clipGroundSpeed, Json extra = Json::object()) {
  // Stores the reciprocal, to be multiplied by Speed: a clip that covers 1.6 m/s gives 0.625, so
  // at 3.2 m/s it plays at twice its rate. The ground speed must not be zero. Fields already in
  // `extra`, such as behaviours, are kept.
  extra["speed"] = std::round(1e4 / clipGroundSpeed) / 1e4;
  extra["speedParameter"] = "Speed";
  return extra;
}

// Wraps one behaviour as extra fields for state(). The settings sit beside the type, inside a list
// of one: {"behaviours": [{"type": "IdleBehaviour", "chaseRange": 10}]}.
Json behaviour(const std::string& type, Json fields = Json::object()) {
  Json b = Json::object();
  b["type"] = type;
  for (auto it = fields.begin(); it != fields.end(); ++it) b[it.key()] = it.value();
  Json extra = Json::object();
  extra["behaviours"] = Json::array({b});
  return extra;
}

// The arms of the gun in hand. "isRunning" is true while the player is NOT sprinting (it mirrors
// the walker's m_IsWalking), so sprinting is isWalking above 0.1 with isRunning false.
Json fpArms(const std::string& gun) {
  auto clip = [&](const char* name) { return "anim/arms/" + gun + "_" + name + ".clip.json"; };
  ControllerBuilder c;
  c.parameter("isWalking", "float", 0.0)
      .parameter("isRunning", "bool", true)
      .parameter("isShooting", "bool", false)
      .parameter("isReloading", "bool", false)
      .parameter("normalReloading", "bool", false)
      .parameter("shotReloading", "bool", false)
      .parameter("isScoped", "bool", false)
      .parameter("FPS_Death", "trigger");
  // Reload is the automatic reload, driven by isReloading; the manual one has its own state,
  // driven by normalReloading.
  c.state("Idle", clip("idle"))
      .state("Walk", clip("walk"))
      .state("Run", clip("run"))
      .state("Shoot", clip("shoot"))
      .state("Reload", clip("auto_reload"))
      .state("ManualReload", clip("manual_reload"))
      .state("ShotReload", clip("shot_reload"))
      .state("Scope", clip("scope"))
      .state("Death", clip("death"));
  // Death can cut in from any state, and no transition below leads out of it.
  c.transition({"any", "Death", {trigger("FPS_Death")}, -1, 0.1});
  // Shoot is in this list so that the scope, a reload or the bolt cycle can break off firing.
  // Scope is not: it goes to Idle once isScoped clears, and only from there can a reload flag
  // raised meanwhile take effect.
  for (const char* from : {"Idle", "Walk", "Run", "Shoot"}) {
    c.transition({from, "Scope", {isTrue("isScoped")}, -1, 0.1});
    c.transition({from, "Reload", {isTrue("isReloading")}, -1, 0.15});
    c.transition({from, "ManualReload", {isTrue("normalReloading")}, -1, 0.15});
    c.transition({from, "ShotReload", {isTrue("shotReloading")}, -1, 0.1});
  }
  for (const char* from : {"Idle", "Walk", "Run"})
    c.transition({from, "Shoot", {isTrue("isShooting")}, -1, 0.05});
  c.transition({"Idle", "Run", {greater("isWalking", 0.1), isFalse("isRunning")}, -1, 0.2});
  c.transition({"Idle", "Walk", {greater("isWalking", 0.1), isTrue("isRunning")}, -1, 0.2});
  // Walk is entered only above 0.1, so isRunning alone decides the step up to Run.
  c.transition({"Walk", "Run", {isFalse("isRunning")}, -1, 0.2});
  c.transition({"Walk", "Idle", {less("isWalking", 0.1)}, -1, 0.25});
  c.transition({"Run", "Walk", {greater("isWalking", 0.1), isTrue("isRunning")}, -1, 0.2});
  c.transition({"Run", "Idle", {less("isWalking", 0.1)}, -1, 0.25});
  c.transition({"Shoot", "Idle", {isFalse("isShooting")}, -1, 0.1});
  // Goes straight from the automatic reload to the bolt cycle instead of through Idle. It is
  // listed ahead of the way to Idle for the case where isReloading clears while shotReloading is
  // set.
  c.transition({"Reload", "ShotReload", {isTrue("shotReloading")}, -1, 0.05});
  c.transition({"Reload", "Idle", {isFalse("isReloading")}, -1, 0.2});
  c.transition({"ManualReload", "Idle", {isFalse("normalReloading")}, -1, 0.2});
  c.transition({"ShotReload", "Idle", {isFalse("shotReloading")}, -1, 0.15});
  c.transition({"Scope", "Idle", {isFalse("isScoped")}, -1, 0.15});
  return c.json();
}

// The animation-state melee enemy: the game's state behaviours steer it and set the bools.
Json meleeEnemy() {
  // Attacking can be entered only from Following, so isAttacking has no effect in Idle or Walking.
  // Once it is chasing, the enemy moves between Following and Attacking; no transition leads back
  // to the calmer states.
  ControllerBuilder c;
  c.parameter("isPetrolling", "bool", false)
      .parameter("isRunning", "bool", false)
      .parameter("isAttacking", "bool", false)
      .parameter("Speed", "float", 0.0);
  Json idle = behaviour("IdleBehaviour", Json{{"chaseRange", 10}});
  // The behaviour goes in as `extra`, so the state ends up with behaviours, speed and
  // speedParameter together.
  Json walking =
      gaitSpeed(humanoidWalkGroundSpeed(), behaviour("walkingBehaviour", Json{{"chaseRange", 10}}));
  Json following = gaitSpeed(humanoidRunGroundSpeed(), behaviour("followingBehaviour"));
  c.state("Idle", humanoid("skeleton_idle"), idle)
      .state("Walking", humanoid("skeleton_walk"), walking)
      .state("Following", humanoid("skeleton_run"), following)
      .state("Attacking", humanoid("skeleton_attack"), behaviour("attackingBehaviour"));
  c.transition({"Idle", "Following", {isTrue("isRunning")}, -1, 0.2});
  c.transition({"Idle", "Walking", {isTrue("isPetrolling")}, -1, 0.25});
  c.transition({"Walking", "Following", {isTrue("isRunning")}, -1, 0.2});
  c.transition({"Walking", "Idle", {isFalse("isPetrolling")}, -1, 0.25});
  c.transition({"Following", "Attacking", {isTrue("isAttacking")}, -1, 0.15});
  c.transition({"Attacking", "Following", {isFalse("isAttacking")}, -1, 0.2});
  return c.json();
}

// The patrol-chase-attack enemy. Its component only ever sets the bools true, so the states
// follow the strongest one: attacking over chasing over patrolling.
Json enemyAi() {
  ControllerBuilder c;
  c.parameter("ispetrolling", "bool", false)
      .parameter("isRunning", "bool", false)
      .parameter("isAttacking", "bool", false)
      .parameter("Damage", "trigger")
      .parameter("Death", "trigger");
  // Attack loops because no bool leads out of it; it has to repeat until a trigger cuts in.
  c.state("Idle", humanoid("idle"))
      .state("Patrol", humanoid("walk"))
      .state("Chase", humanoid("run"))
      .state("Attack", humanoid("attack"), loop(true))
      .state("Hurt", humanoid("hurt"))
      .state("Dead", humanoid("death"));
  c.transition({"any", "Dead", {trigger("Death")}, -1, 0.1});
  c.transition({"any", "Hurt", {trigger("Damage")}, -1, 0.05});
  // These steps climb and none comes down. Idle lists Attack, then Chase, then Patrol, so the
  // strongest comes first when several bools are set.
  for (const char* from : {"Idle", "Patrol", "Chase"})
    c.transition({from, "Attack", {isTrue("isAttacking")}, -1, 0.15});
  for (const char* from : {"Idle", "Patrol"}) c.transition({from, "Chase", {isTrue("isRunning")}, -1, 0.2});
  c.transition({"Idle", "Patrol", {isTrue("ispetrolling")}, -1, 0.25});
  // With no conditions, the exit time alone ends Hurt. From Idle, the bools that are still set
  // lead the enemy up again.
  c.transition({"Hurt", "Idle", {}, 1.0, 0.1});
  return c.json();
}

// Soldiers fire from cover ("isFiring"); when they also carry the detection enemy's movement and
// attack components, those drive "Speed" (m/s) and "isAttacking" on the same controller.
Json soldier() {
  ControllerBuilder c;
  c.parameter("isFiring", "bool", false)
      .parameter("Damage", "trigger")
      .parameter("Speed", "float", 0.0)
      .parameter("isAttacking", "bool", false);
  c.state("Aim", humanoid("aim"))
      .state("Walk", humanoid("walk"), gaitSpeed(humanoidWalkGroundSpeed()))
      .state("Run", humanoid("run"), gaitSpeed(humanoidRunGroundSpeed()))
      .state("Fire", humanoid("soldier_fire"))
      .state("Hurt", humanoid("hurt"));
  c.transition({"any", "Hurt", {trigger("Damage")}, -1, 0.05});
  // Two transitions with one condition each make an "or": either flag starts Fire. The way out
  // below holds both conditions in one transition, so Fire lasts until both flags are false.
  // Merging these two would demand both flags before firing.
  for (const char* from : {"Aim", "Walk", "Run"}) {
    c.transition({from, "Fire", {isTrue("isFiring")}, -1, 0.05});
    c.transition({from, "Fire", {isTrue("isAttacking")}, -1, 0.05});
  }
  // At Speed 4 this test and the 0.1 test below both hold, so the order matters to a player that
  // takes the first match: Run has to come before Walk.
  c.transition({"Aim", "Run", {greater("Speed", 3)}, -1, 0.2});
  c.transition({"Aim", "Walk", {greater("Speed", 0.1)}, -1, 0.2});
  c.transition({"Walk", "Run", {greater("Speed", 3)}, -1, 0.2});
  c.transition({"Walk", "Aim", {less("Speed", 0.1)}, -1, 0.25});
  c.transition({"Run", "Walk", {less("Speed", 3)}, -1, 0.2});
  c.transition({"Fire", "Aim", {isFalse("isFiring"), isFalse("isAttacking")}, -1, 0.1});
  c.transition({"Hurt", "Aim", {}, 1.0, 0.15});
  return c.json();
}

// The detection enemy that walks to the player: "Speed" is its agent's speed in m/s.
Json rangedEnemy() {
  // Uses the soldier's thresholds of 3 and 0.1, but the gaits carry no speed fields: Speed picks
  // the state and does not scale the clip.
  ControllerBuilder c;
  c.parameter("Speed", "float", 0.0).parameter("isAttacking", "bool", false);
  c.state("Idle", humanoid("idle"))
      .state("Walk", humanoid("walk"))
      .state("Run", humanoid("run"))
      .state("Attack", humanoid("ranged_attack"));
  for (const char* from : {"Idle", "Walk", "Run"})
    c.transition({from, "Attack", {isTrue("isAttacking")}, -1, 0.15});
  c.transition({"Idle", "Run", {greater("Speed", 3)}, -1, 0.2});
  c.transition({"Idle", "Walk", {greater("Speed", 0.1)}, -1, 0.2});
  c.transition({"Walk", "Run", {greater("Speed", 3)}, -1, 0.2});
  c.transition({"Walk", "Idle", {less("Speed", 0.1)}, -1, 0.25});
  c.transition({"Run", "Walk", {less("Speed", 3)}, -1, 0.2});
  c.transition({"Attack", "Idle", {isFalse("isAttacking")}, -1, 0.2});
  return c.json();
}

// A hostage waits sitting with hands tied; "ReadyToStand" gets it up; then it follows the
// player, "Speed" being the character motor's speed in m/s.
Json hostage() {
  ControllerBuilder c;
  c.parameter("ReadyToStand", "trigger").parameter("Speed", "float", 0.0);
  c.state("Sitting", humanoid("sit"))
      .state("StandingUp", humanoid("stand_up"))
      .state("Idle", humanoid("idle"))
      .state("Walk", humanoid("walk"))
      .state("Run", humanoid("run"));
  // Nothing leads back to Sitting, so the hostage gets up once.
  c.transition({"Sitting", "StandingUp", {trigger("ReadyToStand")}, -1, 0.2});
  // StandingUp does not test Speed, so walking cannot begin until the exit time has brought the
  // hostage to Idle.
  c.transition({"StandingUp", "Idle", {}, 1.0, 0.2});
  // Run starts above 2.5 here, against 3 for the soldier and the ranged enemy. The step down from
  // Run uses the same number, so change them together.
  c.transition({"Idle", "Run", {greater("Speed", 2.5)}, -1, 0.2});
  c.transition({"Idle", "Walk", {greater("Speed", 0.1)}, -1, 0.2});
  c.transition({"Walk", "Run", {greater("Speed", 2.5)}, -1, 0.2});
  c.transition({"Walk", "Idle", {less("Speed", 0.1)}, -1, 0.25});
  c.transition({"Run", "Walk", {less("Speed", 2.5)}, -1, 0.2});
  return c.json();
}

// The training range's third-person walker and its aim camera.
Json walker() {
  ControllerBuilder c;
  c.parameter("horizInput", "float", 0.0)
      .parameter("verInput", "float", 0.0)
      .parameter("Walking", "bool", false)
      .parameter("Running", "bool", false)
      .parameter("Crouching", "bool", false)
      .parameter("Aiming", "bool", false);
  c.state("Idle", humanoid("idle"))
      .state("Walk", humanoid("walker_walk"))
      .state("Run", humanoid("walker_run"))
      .state("Crouch", humanoid("crouch"))
      .state("Aim", humanoid("aim"));
  // Together these loops make Idle list Crouch, Run, Walk and then Aim. Crouch itself leads only
  // to Idle, so going from a crouch to a run takes two steps.
  for (const char* from : {"Idle", "Walk", "Run", "Aim"})
    c.transition({from, "Crouch", {isTrue("Crouching")}, -1, 0.2});
  for (const char* from : {"Idle", "Walk", "Aim"}) c.transition({from, "Run", {isTrue("Running")}, -1, 0.2});
  for (const char* from : {"Idle", "Aim"}) c.transition({from, "Walk", {isTrue("Walking")}, -1, 0.2});
  c.transition({"Idle", "Aim", {isTrue("Aiming")}, -1, 0.15});
  c.transition({"Aim", "Idle", {isFalse("Aiming")}, -1, 0.15});
  c.transition({"Walk", "Idle", {isFalse("Walking")}, -1, 0.25});
  // Stays ahead of the step to Idle, whose single condition also holds when Walking is true; the
  // narrower test has to come first.
  c.transition({"Run", "Walk", {isFalse("Running"), isTrue("Walking")}, -1, 0.2});
  c.transition({"Run", "Idle", {isFalse("Running")}, -1, 0.25});
  c.transition({"Crouch", "Idle", {isFalse("Crouching")}, -1, 0.25});
  return c.json();
}

// A trigger starts the reload and the exit time ends it, so nothing has to report that it is over.
// Idle shares its clip with the rifle's arms.
Json projectileRig() {
  ControllerBuilder c;
  c.parameter("Reloading", "trigger");
  c.state("Idle", "anim/arms/rifle_idle.clip.json").state("Reload", "anim/arms/rig_reload.clip.json");
  c.transition({"Idle", "Reload", {trigger("Reloading")}, -1, 0.1});
  c.transition({"Reload", "Idle", {}, 1.0, 0.2});
  return c.json();
}

// A smaller fpArms with the same bool names, without walking, scope, bolt cycle or death. Either
// reload can break off Shoot and lasts while its bool stays true.
Json burstRig() {
  ControllerBuilder c;
  c.parameter("isShooting", "bool", false)
      .parameter("isReloading", "bool", false)
      .parameter("normalReloading", "bool", false);
  c.state("Idle", "anim/arms/rifle_idle.clip.json")
      .state("Shoot", "anim/arms/burst_shoot.clip.json")
      .state("Reload", "anim/arms/burst_reload.clip.json")
      .state("ManualReload", "anim/arms/burst_manual_reload.clip.json");
  for (const char* from : {"Idle", "Shoot"}) {
    c.transition({from, "Reload", {isTrue("isReloading")}, -1, 0.15});
    c.transition({from, "ManualReload", {isTrue("normalReloading")}, -1, 0.15});
  }
  c.transition({"Idle", "Shoot", {isTrue("isShooting")}, -1, 0.05});
  c.transition({"Shoot", "Idle", {isFalse("isShooting")}, -1, 0.1});
  c.transition({"Reload", "Idle", {isFalse("isReloading")}, -1, 0.2});
  c.transition({"ManualReload", "Idle", {isFalse("normalReloading")}, -1, 0.2});
  return c.json();
}

// Alive has an empty clip name, which state() leaves out, so it only waits for the trigger. Dead
// has no way out.
Json playerDeath() {
  ControllerBuilder c;
  c.parameter("Player_Death", "trigger");
  c.state("Alive", "").state("Dead", "anim/player/death.clip.json");
  c.transition({"Alive", "Dead", {trigger("Player_Death")}, -1, 0.0});
  return c.json();
}

// A device moving between two rest poses, each way pulled by a trigger.
Json twoWay(const std::string& down, const std::string& up, const std::string& restUp,
            const std::string& moving, const std::string& restDown, const std::string& returning) {
  ControllerBuilder c;
  c.parameter(down, "trigger").parameter(up, "trigger");
  // The clip arguments follow the cycle: rest up, going down, rest down, going up. Each trigger is
  // tested only in the rest pose it leaves, so a movement reaches its exit time before the other
  // way can begin.
  c.state("Up", device(restUp))
      .state("GoingDown", device(moving))
      .state("Down", device(restDown))
      .state("GoingUp", device(returning));
  // A duration of 0 means no blending, so the moving clips have to start and end on the rest poses
  // or the device would jump.
  c.transition({"Up", "GoingDown", {trigger(down)}, -1, 0});
  c.transition({"GoingDown", "Down", {}, 1.0, 0});
  c.transition({"Down", "GoingUp", {trigger(up)}, -1, 0});
  c.transition({"GoingUp", "Up", {}, 1.0, 0});
  return c.json();
}

// The one-way counterpart of twoWay: no transition leads back to Closed, and the trigger is tested
// only there.
Json oneWay(const std::string& triggerName, const std::string& closed, const std::string& opening,
            const std::string& open) {
  ControllerBuilder c;
  c.parameter(triggerName, "trigger");
  c.state("Closed", device(closed)).state("Opening", device(opening)).state("Open", device(open));
  c.transition({"Closed", "Opening", {trigger(triggerName)}, -1, 0});
  c.transition({"Opening", "Open", {}, 1.0, 0});
  return c.json();
}

// Pause is a bool, so the panel can turn round halfway: In and Out lead straight to each other,
// with a 0.1 blend because neither clip need be at its end. Changes to or from a rest pose use 0.
Json pausePanel() {
  ControllerBuilder c;
  c.parameter("Pause", "bool", false);
  c.state("Hidden", ui("pause_hidden"))
      .state("In", ui("pause_in"))
      .state("Shown", ui("pause_shown"))
      .state("Out", ui("pause_out"));
  c.transition({"Hidden", "In", {isTrue("Pause")}, -1, 0});
  c.transition({"In", "Out", {isFalse("Pause")}, -1, 0.1});
  c.transition({"In", "Shown", {}, 1.0, 0});
  c.transition({"Shown", "Out", {isFalse("Pause")}, -1, 0});
  c.transition({"Out", "In", {isTrue("Pause")}, -1, 0.1});
  c.transition({"Out", "Hidden", {}, 1.0, 0});
  return c.json();
}

// Swaps between two looks with no moving state in between.
Json pauseButton() {
  ControllerBuilder c;
  c.parameter("Pause", "bool", false);
  c.state("Running", ui("pause_button_running")).state("Paused", ui("pause_button_paused"));
  c.transition({"Running", "Paused", {isTrue("Pause")}, -1, 0});
  c.transition({"Paused", "Running", {isFalse("Pause")}, -1, 0});
  return c.json();
}

// The main menu plays its tweens by state name; nothing returns from them (each holds its end).
Json mainMenu() {
  ControllerBuilder c;
  // The states are reached by name alone, so renaming one breaks whatever plays it. With no
  // parameters or transitions, those two lists are written empty.
  c.state("Idle", "")
      .state("buttonTweenAnims_on", ui("menu_buttons_on"))
      .state("buttonTweenAnims_off", ui("menu_buttons_off"))
      .state("OptTweenAnim_on", ui("menu_options_on"))
      .state("OptTweenAnim_off", ui("menu_options_off"));
  return c.json();
}

}  // namespace

// A path already in `files` is overwritten. The map sorts by path, so the order of these lines
// does not affect the result.
void addControllers(FileSet& files) {
  // One design serves three guns: "pistol" gives anim/fp_pistol.controller.json with clips such as
  // anim/arms/pistol_idle.clip.json, so each gun needs all nine clips.
  for (const char* gun : {"pistol", "rifle", "sniper"})
    files[std::string("anim/fp_") + gun + ".controller.json"] = fpArms(gun);
  files["anim/melee_enemy.controller.json"] = meleeEnemy();
  files["anim/enemy_ai.controller.json"] = enemyAi();
  files["anim/soldier.controller.json"] = soldier();
  files["anim/ranged_enemy.controller.json"] = rangedEnemy();
  files["anim/hostage.controller.json"] = hostage();
  files["anim/walker.controller.json"] = walker();
  files["anim/rig_projectile_arms.controller.json"] = projectileRig();
  files["anim/rig_burst_arms.controller.json"] = burstRig();
  files["anim/player_death.controller.json"] = playerDeath();
  files["anim/floor_switch.controller.json"] =
      twoWay("Switch_Down", "Switch_Up", "switch_up", "switch_pressing", "switch_down", "switch_releasing");
  files["anim/sinking_wall.controller.json"] =
      twoWay("Wall_Down", "Wall_Up", "wall_up", "wall_sinking", "wall_down", "wall_rising");
  files["anim/gate.controller.json"] = oneWay("OpenGate", "gate_closed", "gate_opening", "gate_open");
  files["anim/exit_door.controller.json"] = oneWay("DoorOpen", "door_closed", "door_opening", "door_open");
  files["anim/door_key.controller.json"] = oneWay("DoorKey", "key_locked", "key_turning", "key_unlocked");
  files["anim/pause_panel.controller.json"] = pausePanel();
  files["anim/pause_button.controller.json"] = pauseButton();
  files["anim/main_menu.controller.json"] = mainMenu();

  // The player's death: the view drops to the floor and rolls.
  ClipBuilder death(1.2, false);
  // The height falls by 1.4, from 0.8 to -0.6. The last key times repeat the clip's length of 1.2,
  // so change them together.
  death.keyed("Camera", "position", {{0, {0, 0.8, 0}}, {1.2, {0, -0.6, 0}}}, "smooth")
      .keyed("Camera", "rotation", {{0, {0, 0, 0}}, {1.2, {-20, 0, 75}}}, "smooth");
  // playerDeath() names this same path for its Dead state.
  files["anim/player/death.clip.json"] = death.json();
}

}  // namespace anim_gen
