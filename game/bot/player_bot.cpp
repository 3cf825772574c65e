/*
 * Plays a level by feeding keys, mouse movement and clicks into the input system, and fills a
 * report on how the run ended. Each lateUpdate first takes up a new player manager, then checks
 * for an end, then handles either the game-over screen or a frame of play. A frame of play looks
 * for enemies and pickups, chooses a goal and its route, turns the view, walks, and last throws or
 * shoots. Those steps share foes_, route_, the door state and timestamps in game time, so their
 * order matters.
 */
#include "game/bot/player_bot.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/rect_transform.h"
#include "game/bot/bot_aim.h"
#include "game/enemies/enemies_health.h"
#include "game/enemies/enemy_damage.h"
#include "game/mission/ammo_reward.h"
#include "game/mission/door_trigger_open.h"
#include "game/mission/gate_opening.h"
#include "game/mission/healing_reward.h"
#include "game/mission/hostage4_spawn_trigger.h"
#include "game/mission/hostage_detect.h"
#include "game/mission/hostage_radar.h"
#include "game/mission/hostage_spawn_trigger.h"
#include "game/mission/level_trigger.h"
#include "game/mission/mission_summary.h"
#include "game/mission/path_finding.h"
#include "game/mission/winning_timer.h"
#include "game/player/character_movement.h"
#include "game/player/player_manager.h"
#include "game/player/players_lives.h"
#include "game/player/respawning_system.h"
#include "game/shop/in_game_buy.h"
#include "game/weapons/grenade_throw.h"
#include "game/weapons/gun_script.h"
#include "game/weapons/pistol_gun_script.h"
#include "game/weapons/sniper_gun_script.h"
#include "game/weapons/weapon_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

using engine::Key;
using engine::Vector3;

namespace {

// How the bot sees and moves; chosen by playing the levels.
constexpr float kSightRange = 40.0f;        // metres a ray from the camera looks for enemies
constexpr float kPickupSightRange = 25.0f;  // metres within which a pickup is noticed
constexpr float kHalfFieldOfView = 65.0f;   // degrees off the view an enemy is still seen
// Nearness only lifts the field-of-view test; the ray to the enemy must still be free.
constexpr float kHearingRange = 7.0f;       // metres within which an enemy in reach is noticed anywhere
constexpr float kLowHealth = 50.0f;
constexpr float kAimHeight = 1.15f;  // metres above an enemy's feet when it has no body collider
constexpr float kReplanSeconds = 1.0f;
constexpr float kDeadClickDelay = 1.0f;  // unscaled seconds on the game-over screen before a click
// Unscaled seconds to wait for the next scene after the exit is taken.
constexpr float kExitSettleSeconds = 5.0f;
constexpr float kSwitchMemory = 25.0f;  // seconds a stepped-on switch keeps its wall down, near enough
// The view ignores the player's own layer; everything else (walls, crates, hostages) blocks it.
constexpr int kSightMask = engine::Physics::kDefaultRaycastLayers & ~(1 << 8);

// A common picture of the three gun classes, so that the shooting and goal code need not tell them
// apart. The defaults describe a gun that is not there: no rounds and present false.
struct GunView {
  int ammo = 0;
  int reserve = 0;
  int magazine = 1;
  float range = 20.0f;
  bool reloading = false;
  bool present = false;
};

// The gun's field names need care: currentAmmo is what is loaded, magazine_Size is the reserve and
// maxAmmo is what a full magazine holds.
template <class G>
GunView viewOf(G* gun) {
  GunView v;
  if (!gun) return v;
  v.present = true;
  v.ammo = gun->currentAmmo;
  v.reserve = gun->magazine_Size;
  v.magazine = std::max(1, gun->maxAmmo);
  v.range = gun->range;
  v.reloading = gun->isReloading;
  return v;
}

// Index 1 is the rifle, 2 the sniper, and any other value the pistol, the same numbering as
// WeaponController::currentWeaponIndex.
GunView gunView(const WeaponController* wc, int index) {
  if (!wc) return {};
  if (index == 1) return viewOf(wc->rifle.get());
  if (index == 2) return viewOf(wc->sniper.get());
  return viewOf(wc->pistol.get());
}

// Lets a hit on a limb's collider be matched to the enemy it belongs to, by comparing the topmost
// ancestors.
engine::GameObject* rootOf(engine::GameObject* go) {
  if (!go) return nullptr;
  engine::Transform* t = &go->transform();
  while (t->parent()) t = t->parent();
  return &t->gameObject();
}

// EnemiesHealth decides alone when it is present. An object with neither health component counts
// as not alive, so it never becomes a foe.
bool alive(engine::GameObject& enemy) {
  if (auto* h = enemy.getComponent<EnemiesHealth>()) return !h->isDead && h->enemyHP > 0;
  if (auto* d = enemy.getComponent<EnemyDamage>()) return !d->isDead && d->enemyHP > 0;
  return false;
}

// Where to shoot an enemy: the middle of its body colliders, or a point at chest height.
Vector3 aimPointOf(engine::GameObject& enemy) {
  Vector3 sum;
  int n = 0;
  for (auto* c : enemy.getComponentsInChildren<engine::Collider>()) {
    // Triggers are not part of the body and would pull the mean away from it. Two colliders
    // centred at heights 0.6 and 1.6 give an aim height of 1.1.
    if (c->isTrigger || !c->isRegistered()) continue;
    sum += c->worldCenter();
    ++n;
  }
  if (n > 0) return sum / static_cast<float>(n);
  return enemy.transform().position() + Vector3{0.0f, kAimHeight, 0.0f};
}

Vector3 flat(Vector3 v) {
  v.y = 0.0f;
  return v;
}

}  // namespace

PlayerBot& PlayerBot::install(engine::Engine& engine, BotConfig config) {
  engine::GameObject* go = engine.createGameObject("PlayerBot");
  // The run outlives its scene: a respawn reloads the level, and the exit leads to another one.
  engine.dontDestroyOnLoad(*go);
  auto* bot = go->addComponent<PlayerBot>();
  bot->config_ = config;
  bot->report_.seed = config.seed;
  // The generator drives the coin toss in unstick, so the same seed repeats the same sequence of
  // sides. Seed 0 gives 17.
  bot->rng_.seed(static_cast<uint32_t>(config.seed * 2654435761u + 17u));
  bot->input_ = engine.system<engine::InputSystem>();
  return *bot;
}

void PlayerBot::reflect(engine::TypeBuilder<PlayerBot>& t) {
  t.field("goal", &PlayerBot::goal)
      .field("rescued", &PlayerBot::rescued)
      .field("kills", &PlayerBot::kills)
      .field("deaths", &PlayerBot::deaths)
      .field("gameTime", &PlayerBot::gameTime)
      .field("timeLeft", &PlayerBot::timeLeft);
}

// Until an input system is found nothing happens, and neither clock advances.
void PlayerBot::lateUpdate() {
  if (finished_) return;
  if (!input_) input_ = engine::Engine::require().system<engine::InputSystem>();
  if (!input_) return;
  gameTime += engine::Time::deltaTime();
  unscaledTime_ += engine::Time::unscaledDeltaTime();

  PlayerManager* manager = PlayerManager::Instance.get().get();
  // A reloaded level brings a new PlayerManager, so a changed pointer is how a respawn is noticed.
  if (manager && manager != manager_.get()) enterLevel(*manager);
  // Comes before the test of manager_, because leaving the level must be noticed even when no
  // player exists.
  if (checkEnd()) return;
  if (!manager_) return;  // between scenes
  // Counted here, before the dead-or-playing split, so the blow that kills counts too.
  lostThisFrame_ = std::max(0.0f, lastHealth_ - manager_->currentPlayerHealth);
  // Healing gives a negative difference, which counts as zero: 80 to 65 adds 15, and 65 to 100
  // adds nothing.
  damageTaken_ += lostThisFrame_;
  lastHealth_ = manager_->currentPlayerHealth;
  if (PlayerManager::isGameOver) {
    whileDead();
    return;
  }
  // Being alive again arms whileDead to count the next death.
  wasDead_ = false;
  play();
}

// The first call fixes which level is being played and the time limit; later calls carry the kills
// over. Both then drop what belonged to the old scene: remembered pickups, foes, route and held
// keys.
void PlayerBot::enterLevel(PlayerManager& manager) {
  engine::Scene& scene = engine::Engine::require().activeScene();
  // Both are tested because a scene outside the build list has no index but does have a name.
  if (levelIndex_ < 0 && levelName_.empty()) {
    levelIndex_ = scene.buildIndex();
    levelName_ = scene.name();
    report_.level = levelIndex_ >= 0 ? std::to_string(levelIndex_) : levelName_;
    float timer = 0.0f;
    if (auto* t = engine::findObjectOfType<WinningTimer>()) timer = t->mainTimer;
    // A configured limit wins. Otherwise a level timer of 300 s gives 360 s, and a level without a
    // timer gets 600 s.
    limit_ = config_.timeLimit > 0.0f ? config_.timeLimit : (timer > 0.0f ? timer + 60.0f : 600.0f);
    engine::Log::info("Bot: playing '{}' with seed {} (limit {:.0f} s of game time)", levelName_,
                      config_.seed, limit_);
  } else {
    killsBefore_ += levelKills_;  // a respawn reloads the level and its kill counter
  }
  levelKills_ = 0;
  manager_ = &manager;
  ammoSeen_.clear();
  healSeen_.clear();
  foes_.clear();
  route_.clear();
  stuck_.reset();
  stuckCount_ = 0;
  // Far enough in the past that the one-second replan wait has already run out.
  lastPlan_ = -100.0f;
  goalName_.clear();
  // Taken from the new player, so that a difference between the two players' health is not counted
  // as damage.
  lastHealth_ = manager.currentPlayerHealth;
  releaseAll();
}

// True means that this frame must not be played, either because the run is over or because the
// exit is taken and the next scene is awaited. The exit is tested before the scene comparison,
// since otherwise the scene that follows a won level would be reported as a death.
bool PlayerBot::checkEnd() {
  engine::Engine& engine = engine::Engine::require();
  const engine::Scene& scene = engine.activeScene();
  // Once the exit is taken the next level may already hold a new player manager: the figures
  // stay those of the level the bot finished.
  if (manager_ && !exitTaken_) {
    rescued = manager_->Hostages;
    if (auto* shop = engine::findObjectOfType<InGameBUY>()) levelKills_ = shop->killed_Count;
    if (auto* t = engine::findObjectOfType<WinningTimer>()) {
      levelTimeLeft_ = timeLeft = std::max(0.0f, t->timer);
      // doOnce is read as the level timer having run out.
      if (t->doOnce && !exitTaken_) {
        finish(bot::BotOutcome::Timeout);
        return true;
      }
    }
  }
  // Three kills before a respawn and two after it give five.
  kills = killsBefore_ + levelKills_;

  // A recorded mission summary is the sign that the exit was taken. The rescue count comes from it
  // because the player manager is no longer consulted from here on.
  if (!exitTaken_ && lastMissionSummary.get().recorded) {
    exitTaken_ = true;
    exitTakenAt_ = unscaledTime_;
    rescued = lastMissionSummary.get().hostages;
    releaseAll();
    goal = "leaving";
  }
  if (exitTaken_) {
    // The next scene has started (or the loading screen is taking its time).
    bool left = scene.buildIndex() != levelIndex_ || scene.name() != levelName_;
    // Unscaled time keeps this wait running when game time stands still.
    if (left || unscaledTime_ - exitTakenAt_ > kExitSettleSeconds) {
      finish(bot::BotOutcome::Exit);
      return true;
    }
    return true;
  }
  // Before the first level is entered levelName_ is empty, and there is no level to have left.
  if (!levelName_.empty() && (scene.buildIndex() != levelIndex_ || scene.name() != levelName_)) {
    finish(bot::BotOutcome::Dead);  // the game-over scene, or any scene but the level
    return true;
  }
  // The second limit ends a run whose game time is stopped or slowed: with a limit of 360 s it
  // strikes after 780 s of unscaled time.
  if (gameTime > limit_ || unscaledTime_ > limit_ * 2.0f + 60.0f) {
    finish(bot::BotOutcome::Timeout);
    return true;
  }
  return false;
}

// Keys are released first, because lateUpdate does nothing once finished_ is set and would leave
// them held. The reported time and damage cover the whole run, all lives included.
void PlayerBot::finish(bot::BotOutcome outcome) {
  releaseAll();
  finished_ = true;
  goal = std::string(bot::outcomeName(outcome));
  report_.result = outcome;
  report_.rescued = rescued;
  report_.kills = kills;
  report_.deaths = deaths;
  report_.time = gameTime;
  report_.timeLeft = levelTimeLeft_;
  report_.damage = damageTaken_;
}

// Runs every frame while the player is dead; the first such frame counts the death and lets go of
// the keys.
void PlayerBot::whileDead() {
  if (!wasDead_) {
    wasDead_ = true;
    ++deaths;
    deadSince_ = unscaledTime_;
    releaseAll();
    goal = "dead";
  }
  // Clicks stay at least a second apart, so one that had no effect is simply tried again.
  if (unscaledTime_ - deadSince_ < kDeadClickDelay || unscaledTime_ - lastClick_ < 1.0f) return;
  auto* lives = engine::findObjectOfType<PlayersLives>();
  auto* respawn = engine::findObjectOfType<RespawningSystem>();
  // The screen may not be up yet; another attempt follows next frame.
  if (!lives || !respawn || !respawn->gameOverUI || !respawn->gameOverUI->activeInHierarchy()) return;
  engine::GameObject* button = lives->respawnOver.get();
  if (!button || !button->activeInHierarchy()) {
    finish(bot::BotOutcome::Dead);  // no lives left: the screen offers only giving up
    return;
  }
  clickAt(*button);
  lastClick_ = unscaledTime_;
}

void PlayerBot::play() {
  PlayerManager& manager = *manager_;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::Transform& body = manager.transform();
  const Vector3 pos = body.position();
  const Vector3 camPos = camera->transform().position();
  const float now = gameTime;

  // Hits are felt even when their source is out of sight.
  if (lostThisFrame_ > 0.5f) {
    // The direction behind is fixed at the first hit of a series. While hits follow within 2.5 s
    // of each other it stays the same; taking it anew from the turning body would keep the bot
    // spinning.
    if (now - lastFoeTime_ > 1.0f && now - hurtAt_ > 2.5f) backYaw_ = bot::yawOf(body.forward()) + 180.0f;
    hurtAt_ = now;
  }

  look(camPos);
  // Standing within 0.7 m counts as stepping on a switch. Noted before chooseGoal, since doorStep
  // acts on the time in this same frame.
  for (auto* sw : engine::findObjectsOfType<DoorTriggerOpen>())
    if (bot::flatDistance(pos, sw->transform().position()) < 0.7f) switchUsedAt_ = now;
  // Points into foes_, which look refills, so it holds for this frame only.
  const Foe* foe = nullptr;
  for (const Foe& f : foes_)
    if (!foe || f.distance < foe->distance) foe = &f;
  if (foe) {
    lastFoeAim_ = foe->aim;
    lastFoeTime_ = now;
  }

  chooseGoal(pos);
  // next passes the corners already reached, and arrived depends on the index it leaves.
  Vector3 target = route_.next(pos);
  Vector3 moveDir = flat(target - pos).normalized();
  // A route can end short of its goal, so the last stretch heads straight for the goal point.
  if (route_.arrived(pos, 0.35f)) moveDir = flat(goalPoint_ - pos).normalized();
  const auto* wc = manager.getComponent<WeaponController>();
  const GunView gun = gunView(wc, WeaponController::currentWeaponIndex);

  bool moving = moveDir.sqrMagnitude() > 0.0f;
  if (door_ == Door::Waiting) moving = false;

  // Where to look: the grenade's arc, an enemy, where a hit came from, or the way ahead.
  bool aimed = false;
  if (grenadeUntil_ >= 0.0f) {
    aim_ = Aim::Grenade;
    // The view must stay on the throwing direction for as long as G is held, so this goes ahead of
    // any enemy.
    faceTowards(grenadeDir_, 0.6f, 20.0f);
  } else if (foe) {
    aim_ = Aim::Foe;
    Vector3 to = foe->aim - camPos;
    faceTowards(to, 0.55f, 25.0f);
    const float err = bot::angleBetween(camera->transform().forward(), to);
    // The angle that 0.3 m spans at the enemy's distance, but at least 1.5 degrees: about 3.4
    // degrees at 5 m, and the minimum from roughly 11.5 m on.
    const float tolerance = std::max(1.5f, std::atan2(0.3f, foe->distance) * engine::Mathf::kRad2Deg);
    // With a range of 20 m the bot fires from 19 m and stops walking at 16 m, so in between it
    // does both.
    aimed = err < tolerance && foe->distance <= gun.range * 0.95f;
    // Close enough to hit: hold the ground and shoot; farther: keep walking while aiming.
    if (foe->distance <= gun.range * 0.8f) moving = false;
  } else if (now - hurtAt_ < 1.5f && now - lastFoeTime_ > 1.0f) {
    aim_ = Aim::Back;
    // The inverse of yawOf: sine goes to x and cosine to z, so 90 degrees looks along +X.
    float yaw = backYaw_ * engine::Mathf::kDeg2Rad;
    faceTowards({std::sin(yaw), 0.0f, std::cos(yaw)}, 0.35f, 15.0f);
  } else if (now - lastFoeTime_ < 1.5f) {
    aim_ = Aim::Foe;  // just lost sight: keep the view where it was
    faceTowards(lastFoeAim_ - camPos, 0.4f, 15.0f);
  } else if (moving) {
    aim_ = Aim::Path;
    Vector3 ahead = moveDir;
    // About three degrees below the horizon.
    ahead.y = -0.05f;  // level, a little down
    faceTowards(ahead, 0.35f, 12.0f);
  }

  // While a sidestep runs, the watch is not fed, so it cannot start another one.
  if (now < unstickUntil_) {
    moving = true;
  } else if (stuck_.update(pos, now, moving)) {
    unstick(pos);
  }
  if (!(now < unstickUntil_) && moving == false) stuck_.reset();

  // Logs when the count of half seconds changes: a frame from 1.49 to 1.51 s goes from 2 to 3 and
  // prints a line.
  if (std::getenv("HOLLOWRUN_BOT_TRACE") &&
      static_cast<int>(now * 2) != static_cast<int>((now - engine::Time::deltaTime()) * 2))
    engine::Log::info(
        "trace t={:.1f} pos=({:.1f},{:.1f}) goal={} foes={} hp={:.0f} moving={} next=({:.1f},{:.1f}) "
        "yaw={:.0f} aim={} stuck={} corners={}",
        now, pos.x, pos.z, goal, foes_.size(), manager.currentPlayerHealth, moving, target.x, target.z,
        bot::yawOf(body.forward()), int(aim_), stuckCount_, route_.corners().size());
  const bool calm = now - lastFoeTime_ > 2.0f && grenadeUntil_ < 0.0f;
  // A zero direction releases all four movement keys.
  walk(body.position(), moving ? moveDir : Vector3{}, calm && moving);
  // While a grenade is held the guns are left alone; handleGuns could press fire again or switch
  // weapon.
  if (!tryGrenade(camPos)) handleGuns(foe, aimed);
}

// Rebuilds foes_ from nothing each frame, while pickups are kept in memory. The cheap tests run
// first and the ray last.
void PlayerBot::look(const Vector3& camPos) {
  engine::Engine& engine = engine::Engine::require();
  foes_.clear();
  const Vector3 view = engine::Camera::main()->transform().forward();
  engine.forEachLiveObject(false, [&](engine::GameObject& go) {
    // Only root objects count, so a tagged child does not turn one enemy into two.
    if (go.transform().parent() || !go.compareTag("Enemy") || !alive(go)) return true;
    Vector3 aim = aimPointOf(go);
    float d = Vector3::distance(camPos, aim);
    if (d > kSightRange) return true;
    // Beyond 7 m an enemy must lie within 65 degrees of the view; nearer, any direction will do.
    if (d > kHearingRange && bot::angleBetween(view, aim - camPos) > kHalfFieldOfView) return true;
    if (!visible(camPos, aim, &go, d)) return true;
    foes_.push_back({&go, aim, d});
    return true;
  });

  // Pickups: remembered once seen, forgotten when taken or gone.
  auto seen = [&](std::vector<Seen>& list, engine::GameObject& go) {
    for (const Seen& s : list)
      if (s.object.get() == &go) return;
    Vector3 p = go.transform().position();
    // Aims 0.4 m above the pickup, off the floor it lies on. There is no field-of-view test, so a
    // pickup behind the bot is noticed too.
    float d = Vector3::distance(camPos, p + Vector3{0, 0.4f, 0});
    if (d > kPickupSightRange || !visible(camPos, p + Vector3{0, 0.4f, 0}, &go, d)) return;
    list.push_back({&go, p});
  };
  for (auto* a : engine.findObjectsOfType<Ammo_Reward>()) seen(ammoSeen_, a->gameObject());
  for (auto* h : engine.findObjectsOfType<Healing_Reward>()) seen(healSeen_, h->gameObject());
  // An inactive pickup is dropped as well as a destroyed one, so the bot does not walk to a place
  // already emptied.
  auto forget = [](std::vector<Seen>& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const Seen& s) { return !s.object || !s.object->activeInHierarchy(); }),
               list.end());
  };
  forget(ammoSeen_);
  forget(healSeen_);
}

bool PlayerBot::visible(const Vector3& from, const Vector3& point, const engine::GameObject* owner,
                        float maxDistance) const {
  Vector3 dir = point - from;
  if (dir.sqrMagnitude() < 1e-6f) return true;
  // Start a little ahead of the eye: the player's own body is not a wall.
  Vector3 unit = dir.normalized();
  Vector3 start = from + unit * 0.3f;
  engine::RaycastHit hit;
  // The ray is shortened by the 0.3 m its start was moved, so that it still ends at the point.
  if (!engine::Physics::raycast(start, unit, hit, maxDistance - 0.3f, kSightMask,
                                engine::QueryTriggerInteraction::Ignore))
    return true;
  engine::GameObject* hitObject = hit.gameObject();
  // Hitting the target's own body, or anything under the same root, means that it is in view.
  if (owner && hitObject && rootOf(hitObject) == rootOf(const_cast<engine::GameObject*>(owner))) return true;
  // A hit in the last 0.25 m is close enough: for a point 10 m away the ray is 9.7 m long, and a
  // hit from 9.45 m on passes.
  return hit.distance >= maxDistance - 0.3f - 0.25f;
}

// A new name, or a target moved by more than 1 m, plans at once; the same goal is planned again no
// more than once a second, which limits the mesh queries.
void PlayerBot::planTo(const Vector3& pos, const Vector3& target, const std::string& what) {
  bool changed = what != goalName_ || bot::flatDistance(target, goalPoint_) > 1.0f;
  if (!changed && gameTime - lastPlan_ < kReplanSeconds) return;
  if (changed) {
    stuckCount_ = 0;
    engine::Log::info("Bot: {} at ({:.1f}, {:.1f}) from ({:.1f}, {:.1f}), {:.0f} s", what, target.x, target.z,
                      pos.x, pos.z, gameTime);
  }
  goalName_ = what;
  goal = what;
  goalPoint_ = target;
  route_.plan(pos, target);
  lastPlan_ = gameTime;
  // No way on the mesh: perhaps a wall a switch lowers, or a gate, stands between.
  if (route_.partial() && door_ == Door::None && bridgeFor(pos, target)) {
    door_ = Door::Approach;
    engine::Log::info("Bot: a wall stands between; going to ({:.1f}, {:.1f}) to get past it", nearSide_.x,
                      nearSide_.z);
  }
}

// Goals in order of rank: a door under way, the exit once enough hostages are rescued, health,
// ammunition, a waiting hostage, an unsearched room. The first that applies returns.
void PlayerBot::chooseGoal(const Vector3& pos) {
  PlayerManager& manager = *manager_;
  const float now = gameTime;

  if (doorStep(pos)) return;

  // After the fourth rescue: the route line on the floor leads to the exit.
  if (manager.Hostages >= HostageDetect::kRequiredHostages) {
    Vector3 exitPoint = pos;
    if (auto* exit = engine::findObjectOfType<levelTrigger>()) {
      exitPoint = exit->transform().position();
      if (auto* box = exit->getComponent<engine::Collider>()) exitPoint = box->worldCenter();
      // The collider's centre gives the place on the floor plane, while the height stays that of
      // the trigger's transform.
      exitPoint.y = exit->transform().position().y;
    }
    auto* line = engine::findObjectOfType<PathFinding>();
    engine::LineRenderer* drawn = line ? line->lineRenderer.get() : nullptr;
    // A usable line is copied once a second. In between neither branch runs and the present route
    // is kept; without a usable line the bot plans its own way.
    if (line && line->routeEnabled && drawn && drawn->positions.size() >= 2 &&
        now - lastPlan_ >= kReplanSeconds) {
      route_.follow(drawn->positions, exitPoint);
      route_.next(pos);
      goalPoint_ = exitPoint;
      goalName_ = goal = "exit";
      lastPlan_ = now;
    } else if (!line || !line->routeEnabled || !drawn || drawn->positions.size() < 2) {
      planTo(pos, exitPoint, "exit");
    }
    return;
  }

  // Low on health or ammunition: a pickup seen on the way, if it is not far.
  auto nearest = [&](const std::vector<Seen>& list, float within) -> const Seen* {
    const Seen* best = nullptr;
    // Starting at the limit means that a pickup must be strictly nearer than that to be chosen.
    // The distance is straight, not walked.
    float bestD = within;
    for (const Seen& s : list) {
      float d = bot::flatDistance(pos, s.position);
      if (d < bestD) bestD = d, best = &s;
    }
    return best;
  };
  if (manager.currentPlayerHealth < kLowHealth) {
    if (const Seen* h = nearest(healSeen_, 30.0f)) return planTo(pos, h->position, "health");
  }
  const auto* wc = manager.getComponent<WeaponController>();
  // Counts loaded and reserve rounds of all three guns: 12 + 20 + 5 makes 37, which sends the bot
  // for ammunition.
  int rounds = 0;
  for (int i = 0; i < 3; ++i) {
    GunView g = gunView(wc, i);
    rounds += g.ammo + g.reserve;
  }
  if (rounds < 40) {
    if (const Seen* a = nearest(ammoSeen_, 30.0f)) return planTo(pos, a->position, "ammo");
  }

  // The radar: the waiting hostages. The nearest by the walk, not as the crow flies.
  std::vector<Vector3> hostages;
  // Without a radar the enabled HostageDetect components stand in for its list.
  if (auto* radar = engine::findObjectOfType<HostageRadar>()) {
    for (const auto& h : radar->hostages)
      if (h) hostages.push_back(h->position());
  } else {
    for (auto* h : engine::findObjectsOfType<HostageDetect>())
      if (h->enabled()) hostages.push_back(h->transform().position());
  }
  if (hostages.empty()) {
    // Nobody waiting yet: the hostages of this level appear when the player walks into a room,
    // so the bot walks the rooms whose entrances it has not yet passed through (the spawn
    // triggers are part of the level's layout, as a player exploring would find them).
    std::vector<Vector3> rooms;
    auto addRoom = [&](const engine::Component& trigger) {
      const Vector3 at = trigger.transform().position();
      // A trigger within 1 m of a searched place counts as that room.
      for (const Vector3& v : searchedRooms_)
        if ((v - at).magnitude() < 1.0f) return;
      rooms.push_back(at);
    };
    for (auto* t : engine::findObjectsOfType<HostageSpawnTrigger>()) addRoom(*t);
    for (auto* t : engine::findObjectsOfType<Hostage4SpawnTrigger>()) addRoom(*t);
    const Vector3* nearestRoom = nullptr;
    for (const Vector3& r : rooms)
      if (!nearestRoom || (r - pos).magnitude() < (*nearestRoom - pos).magnitude()) nearestRoom = &r;
    if (!nearestRoom) {
      goal = "search";
      return;
    }
    // Close enough counts as searched; the next frame picks the nearest of the rest.
    if ((*nearestRoom - pos).magnitude() < 1.5f) {
      searchedRooms_.push_back(*nearestRoom);
      return;
    }
    if (goalName_ == "room" && now - lastPlan_ < kReplanSeconds) return;
    planTo(pos, *nearestRoom, "room");
    lastPlan_ = now;
    return;
  }
  // The choice below costs a mesh query for each hostage, so it is made once a second while a
  // hostage is the goal.
  if (goalName_ == "hostage" && now - lastPlan_ < kReplanSeconds) return;
  float best = std::numeric_limits<float>::max();
  Vector3 pick = hostages.front();
  bot::BotRoute probe;
  for (const Vector3& h : hostages) {
    probe.plan(pos, h);
    // A route that stops short is penalised, not excluded: 20 m partial weighs 1020 and loses to a
    // complete 80 m, but is still taken when nothing better exists.
    float d = probe.remaining(pos) + (probe.partial() ? 1000.0f : 0.0f);
    if (d < best) best = d, pick = h;
  }
  planTo(pos, pick, "hostage");
  lastPlan_ = now;
}

// True while the door sequence sets the goal, false when chooseGoal should pick one. The usual
// path is Approach, ToSwitch, Approach again, Waiting, Crossing, None; a switch used within the
// last 25 s, or none within reach, skips the switch part.
bool PlayerBot::doorStep(const Vector3& pos) {
  const float now = gameTime;
  switch (door_) {
    case Door::None:
      return false;
    case Door::Approach:
      if (bot::flatDistance(pos, nearSide_) > 0.8f) {
        planTo(pos, nearSide_, "door");
        return true;
      }
      // At the wall: step on its switch unless one was used lately, else wait for it.
      if (Vector3 switchPos; now - switchUsedAt_ > kSwitchMemory && doorSwitchFor(pos, switchPos)) {
        door_ = Door::ToSwitch;
        planTo(pos, switchPos, "switch");
        return true;
      }
      door_ = Door::Waiting;
      waitingSince_ = now;
      goal = goalName_ = "wait door";
      return true;
    case Door::ToSwitch:
      // play has noted the step earlier in this same frame.
      if (now - switchUsedAt_ < 0.5f) {  // stepped on it: back to the wall
        door_ = Door::Approach;
        planTo(pos, nearSide_, "door");
        return true;
      }
      // goalPoint_ is the switch itself, set when this state was entered.
      planTo(pos, goalPoint_, "switch");
      return true;
    case Door::Waiting:
      if (wayClear(pos, crossDir_)) {
        door_ = Door::Crossing;
        waitingSince_ = now;
        goal = goalName_ = "cross";
        // A straight line of two points, because the mesh gave no complete way through here.
        route_.follow({pos, crossTarget_}, crossTarget_);
        return true;
      }
      if (now - waitingSince_ > 30.0f) {  // it is not opening: start afresh
        door_ = Door::None;
        goalName_.clear();
        // Together with the cleared name this makes the next goal plan at once.
        lastPlan_ = -100.0f;
        return false;
      }
      return true;
    case Door::Crossing:
      // The time limit gets the bot out of this state if something blocks the crossing.
      if (bot::flatDistance(pos, crossTarget_) < 0.8f || now - waitingSince_ > 5.0f) {
        door_ = Door::None;
        goalName_.clear();
        lastPlan_ = -100.0f;
        return false;
      }
      return true;
  }
  return false;
}

// Fills nearSide_, crossTarget_ and crossDir_ for the cheapest wall that has a complete route to
// one side and from the other side to the target. When none qualifies they keep their old values
// and the result is false.
bool PlayerBot::bridgeFor(const Vector3& pos, const Vector3& target) {
  // Every wall a switch lowers and every gate: is it the one wall between here and there?
  float best = std::numeric_limits<float>::max();
  bool found = false;
  bot::BotRoute toWall, beyond;
  auto consider = [&](engine::Animator* a) {
    if (!a) return;
    const Vector3 c = a->transform().position();
    const Vector3 n = flat(a->transform().forward()).normalized();
    // The wall's forward may point either way, so both are tried. For a wall at z = 10 facing +Z,
    // the first pass approaches at 8.4 and comes out at 11.6.
    for (float side : {1.0f, -1.0f}) {
      Vector3 nearP = c - n * (side * 1.6f);
      Vector3 farP = c + n * (side * 1.6f);
      nearP.y = farP.y = pos.y;
      // Both legs must be complete, so a goal behind two closed walls finds no bridge.
      if (!toWall.plan(pos, nearP) || toWall.partial() || !beyond.plan(farP, target) || beyond.partial())
        continue;
      float cost = toWall.remaining(pos) + beyond.remaining(farP);
      if (cost < best) {
        best = cost;
        nearSide_ = nearP;
        crossTarget_ = farP;
        found = true;
      }
    }
  };
  for (auto* s : engine::findObjectsOfType<DoorTriggerOpen>()) consider(s->doorAnim.get());
  for (auto* g : engine::findObjectsOfType<GateOpening>()) consider(g->Gate.get());
  if (found) crossDir_ = flat(crossTarget_ - nearSide_).normalized();
  return found;
}

bool PlayerBot::wayClear(const Vector3& pos, const Vector3& dir) const {
  engine::RaycastHit hit;
  // Three heights, so that a wall only part of the way down still blocks.
  for (float h : {0.3f, 1.0f, 1.7f})
    if (engine::Physics::raycast(pos + Vector3{0, h, 0}, dir, hit, 3.0f, kSightMask,
                                 engine::QueryTriggerInteraction::Ignore))
      return false;
  return true;
}

// Takes the nearest switch by walking length that has a complete route, without asking which wall
// it lowers. switchPos is left untouched when the result is false.
bool PlayerBot::doorSwitchFor(const Vector3& pos, Vector3& switchPos) {
  float best = std::numeric_limits<float>::max();
  bool found = false;
  bot::BotRoute probe;
  for (auto* s : engine::findObjectsOfType<DoorTriggerOpen>()) {
    Vector3 p = s->transform().position();
    probe.plan(pos, p);
    if (probe.partial()) continue;
    float d = probe.remaining(pos);
    if (d < best) best = d, switchPos = p, found = true;
  }
  return found;
}

void PlayerBot::faceTowards(const Vector3& dir, float gain, float maxStep) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera || dir.sqrMagnitude() < 1e-6f) return;
  // Used when no CharacterMovement exists; otherwise the sensitivity the game applies is read, so
  // that the pixels match the turn.
  float sensitivity = 6.0f;
  if (auto* cm = CharacterMovement::Instance.get().get()) sensitivity = cm->lookSensitivity;
  bot::LookStep step = bot::lookTowards(camera->transform().forward(), dir, sensitivity, gain, maxStep);
  if (step.mouse.x == 0.0f && step.mouse.y == 0.0f) return;
  // A locked cursor: the pointer stays at the centre, only the movement counts.
  engine::Vector2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
  input_->handleEvent(engine::InputEvent::mouseMove(centre, step.mouse));
}

// Splits the direction along the body's own axes, since the body turns with the view and may face
// an enemy while the feet go elsewhere.
void PlayerBot::walk(const Vector3& pos, const Vector3& moveDir, bool sprint) {
  (void)pos;
  engine::Transform& body = manager_->transform();
  float ahead = Vector3::dot(moveDir, flat(body.forward()).normalized());
  float side = Vector3::dot(moveDir, flat(body.right()).normalized());
  if (gameTime < unstickUntil_) {
    // A sidestep overrides the route: only the A or D chosen by unstick is held.
    ahead = 0.0f;
    side = unstickKey_ == Key::A ? -1.0f : 1.0f;
  }
  // At 20 degrees off, the side part is 0.34 and W is held alone; at 45 degrees both parts are
  // 0.71 and two keys go down.
  constexpr float kThreshold = 0.38f;  // 8 directions from two axes of keys
  setKey(Key::W, ahead > kThreshold);
  setKey(Key::S, ahead < -kThreshold);
  setKey(Key::D, side > kThreshold);
  setKey(Key::A, side < -kThreshold);
  setKey(Key::LeftShift, sprint && ahead > 0.9f && std::fabs(side) < 0.3f);
}

// A jump with half a second of strafing to a random side. The plan's time is pushed back so that a
// fresh route follows from wherever that leads.
void PlayerBot::unstick(const Vector3& pos) {
  ++stuckCount_;
  goal = "unstuck";
  std::uniform_int_distribution<int> coin(0, 1);
  unstickKey_ = coin(rng_) ? Key::A : Key::D;
  unstickUntil_ = gameTime + 0.5f;
  input_->press(Key::Space);
  lastPlan_ = -100.0f;  // replan next frame
}

void PlayerBot::handleGuns(const Foe* foe, bool aimed) {
  auto* wc = manager_->getComponent<WeaponController>();
  const int current = WeaponController::currentWeaponIndex;
  const GunView gun = gunView(wc, current);
  const float now = gameTime;

  // Set every frame, so fire is let go as soon as the aim is lost, the magazine is empty or a
  // reload begins.
  setFire(aimed && gun.ammo > 0 && !gun.reloading);

  // Empty and nothing to reload: take another gun with rounds, the rifle first.
  auto switchTo = [&](int index) {
    // False when the gun is already in hand or the last switch was under 0.6 s ago, so callers can
    // go on to something else.
    if (now - lastSwitchKey_ < 0.6f || index == current) return false;
    setFire(false);
    setKey(Key::LeftShift, false);
    static constexpr Key kKeys[3] = {Key::Alpha1, Key::Alpha2, Key::Alpha3};
    input_->press(kKeys[index]);
    lastSwitchKey_ = now;
    return true;
  };
  auto hasRounds = [&](int i) {
    GunView g = gunView(wc, i);
    return g.present && g.ammo + g.reserve > 0;
  };
  if (gun.ammo == 0 && gun.reserve == 0) {
    for (int i : {1, 0, 2})
      if (hasRounds(i) && switchTo(i)) return;
  }
  // Two seconds without an enemy: time to return to the rifle or top up the magazine.
  if (!foe && now - lastFoeTime_ > 2.0f) {
    if (current != 1 && hasRounds(1)) {
      switchTo(1);
      // Leaves even if the switch was refused, so that the bot does not reload a gun it is about
      // to put away.
      return;
    }
    // A magazine of 30 is reloaded at 14 rounds or fewer.
    if (gun.ammo < gun.magazine / 2 && gun.reserve > 0 && !gun.reloading && now - lastReload_ > 3.0f) {
      input_->press(Key::R);
      lastReload_ = now;
    }
  }
}

// True while a throw is under way, which keeps play from using the guns. One call presses G and
// sets the release time; later calls wait for it and let go.
bool PlayerBot::tryGrenade(const Vector3& camPos) {
  const float now = gameTime;
  Grenade_Throw* thrower = Grenade_Throw::Instance.get().get();
  if (grenadeUntil_ >= 0.0f) {
    setFire(false);
    if (now >= grenadeUntil_) {
      setKey(Key::G, false);
      grenadeUntil_ = -1.0f;
      lastGrenade_ = now;
    }
    return true;
  }
  if (!thrower || thrower->totalThrows < 1 || now - lastGrenade_ < 6.0f || foes_.size() < 2) return false;
  // A group: two enemies close together, neither too near nor too far.
  for (size_t i = 0; i < foes_.size(); ++i) {
    for (size_t j = i + 1; j < foes_.size(); ++j) {
      const Foe& a = foes_[i];
      const Foe& b = foes_[j];
      if (Vector3::distance(a.aim, b.aim) > 5.0f) continue;
      Vector3 centre = (a.aim + b.aim) * 0.5f;
      float d = bot::flatDistance(camPos, centre);
      if (d < 7.0f || d > 18.0f) continue;
      // A throw 15 degrees above the horizon: v^2 = g d / sin 30, speed grows while G is held.
      const float speed = std::sqrt(2.0f * 9.81f * d);
      // At 10 m the speed is about 14, so a throwForce of 10 means holding for 1.4 s. The upper
      // bound is the time needed to reach maxForce.
      const float hold = std::clamp(speed / std::max(1.0f, thrower->throwForce), 0.2f,
                                    thrower->maxForce / std::max(1.0f, thrower->throwForce));
      Vector3 dir = flat(centre - camPos).normalized();
      // The flat part has length one, so the tangent as height gives exactly the 15 degrees.
      dir.y = std::tan(15.0f * engine::Mathf::kDeg2Rad);
      grenadeDir_ = dir;
      setFire(false);
      setKey(Key::G, true);
      grenadeUntil_ = now + hold;
      goal = "grenade";
      return true;
    }
  }
  return false;
}

// Only changes are sent on: keys_ remembers what is held, so callers may set the same state every
// frame. Needs input_ to be set.
void PlayerBot::setKey(Key key, bool down) {
  auto i = static_cast<size_t>(key);
  if (keys_[i] == down) return;
  keys_[i] = down;
  if (down)
    input_->hold(key);
  else
    input_->release(key);
}

void PlayerBot::setFire(bool down) {
  if (fire_ == down) return;
  fire_ = down;
  engine::Vector2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
  input_->handleEvent(down ? engine::InputEvent::mouseButtonDown(engine::MouseButton::Left, centre)
                           : engine::InputEvent::mouseButtonUp(engine::MouseButton::Left, centre));
}

// Also calls off a grenade and the door sequence, so both start over after a death or a new level.
// Keys not held cost nothing, since setKey ignores them.
void PlayerBot::releaseAll() {
  if (!input_) return;
  for (int i = 0; i < engine::kKeyCount; ++i) setKey(static_cast<Key>(i), false);
  setFire(false);
  grenadeUntil_ = -1.0f;
  door_ = Door::None;
}

// Clicks the middle of the button's rectangle on the screen; an object without a RectTransform
// gets no click.
void PlayerBot::clickAt(const engine::GameObject& button) {
  auto* rect = button.getComponent<engine::RectTransform>();
  if (!rect) return;
  engine::Rect r = rect->screenBounds();
  engine::Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  // The pointer goes to the button, then a press, released in the next frame: a player's click.
  input_->setMousePosition(at);
  input_->click(engine::MouseButton::Left);
  engine::Log::info("Bot: clicked '{}' at ({:.0f}, {:.0f})", button.name(), at.x, at.y);
}
