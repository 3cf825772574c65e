// PlayerBot: plays a level the way a player does, for the level designer's first test and for
// CI's proof that a level can be won (`hollowrun --headless --bot`). It gives only a player's
// input — held keys (W/A/S/D, Shift, Space), mouse movement as from a locked cursor, the left
// button to fire, R, 1/2/3, G, and clicks at on-screen buttons — and reads only what a player
// could know: the level's layout (the navigation mesh, where the exit and the floor switches
// are), the radar's hostages, the HUD (health, ammunition, hostages rescued, the timer, the
// route line) and what it has seen: enemies and pickups count only while a ray from the camera
// reaches them.
//
// Each frame (late, after the game has moved) it looks, picks a goal — the nearest waiting
// hostage on the radar; a pickup it has seen when health or ammunition runs low; the route line
// to the exit after the fourth rescue — plans on the navigation mesh and walks the path,
// turning with the mouse. An enemy in sight is aimed at with a closed loop on the observed view
// and shot at within the gun's range; an empty gun is reloaded or swapped, a group gets a
// grenade. Walls that a floor switch lowers are opened by stepping on the switch and waited
// for. When it stops making progress it jumps, strafes and replans. After a death it clicks
// Respawn on the game-over screen while lives remain.
//
// The run is over at the exit (the next scene starts), when no respawn is left, when the level
// timer runs out, or at the time limit; finished() then holds and report() says how it went.
//
// Lifecycle: install() puts it on an object kept across scene loads, so it survives respawns
// and the exit. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/input/key.h"
#include "engine/math/vector3.h"
#include "game/bot/bot_report.h"
#include "game/bot/bot_route.h"

#include <random>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Engine;
class GameObject;
class InputSystem;
class Transform;
}  // namespace engine
class PlayerManager;

struct BotConfig {
  uint64_t seed = 1;
  // Game seconds the bot may use; 0: the level timer plus a minute (10 minutes without one).
  float timeLimit = 0.0f;
};

class PlayerBot : public engine::Behaviour {
 public:
  // Creates the bot on its own object in the persistent scene of `engine`.
  static PlayerBot& install(engine::Engine& engine, BotConfig config);

  // What the bot is doing, for the state dump and the windowed watcher's inspector.
  std::string goal = "start";
  int rescued = 0;
  int kills = 0;
  int deaths = 0;
  float gameTime = 0.0f;
  float timeLeft = 0.0f;  // on the level timer

  void lateUpdate() override;

  bool finished() const { return finished_; }
  const bot::BotReport& report() const { return report_; }

  static constexpr const char* kTypeName = "PlayerBot";
  static void reflect(engine::TypeBuilder<PlayerBot>& t);

 private:
  struct Seen {
    engine::Ref<engine::GameObject> object;
    engine::Vector3 position;
  };
  struct Foe {
    engine::GameObject* root = nullptr;
    engine::Vector3 aim;
    float distance = 0.0f;
  };
  enum class Aim { None, Path, Foe, Grenade, Back };

  void enterLevel(PlayerManager& manager);
  bool checkEnd();
  void finish(bot::BotOutcome outcome);
  void whileDead();
  void play();

  void look(const engine::Vector3& camPos);
  bool visible(const engine::Vector3& from, const engine::Vector3& point, const engine::GameObject* owner,
               float maxDistance) const;
  void chooseGoal(const engine::Vector3& pos);
  void walk(const engine::Vector3& pos, const engine::Vector3& moveDir, bool sprint);
  void handleGuns(const Foe* foe, bool aimed);
  bool tryGrenade(const engine::Vector3& camPos);
  void unstick(const engine::Vector3& pos);
  void faceTowards(const engine::Vector3& dir, float gain, float maxStep);
  void planTo(const engine::Vector3& pos, const engine::Vector3& target, const std::string& what);
  bool doorSwitchFor(const engine::Vector3& pos, engine::Vector3& switchPos);
  bool doorStep(const engine::Vector3& pos);
  bool bridgeFor(const engine::Vector3& pos, const engine::Vector3& target);
  bool wayClear(const engine::Vector3& pos, const engine::Vector3& dir) const;

  void setKey(engine::Key key, bool down);
  void setFire(bool down);
  void releaseAll();
  void clickAt(const engine::GameObject& button);

  engine::InputSystem* input_ = nullptr;
  BotConfig config_;
  bot::BotReport report_;
  bool finished_ = false;
  std::mt19937 rng_;

  // The level being played.
  int levelIndex_ = -1;
  std::string levelName_;
  engine::Ref<PlayerManager> manager_;
  bool exitTaken_ = false;
  float exitTakenAt_ = 0.0f;
  int killsBefore_ = 0;  // kills of earlier lives
  int levelKills_ = 0;
  bool wasDead_ = false;
  float deadSince_ = 0.0f;
  float lastClick_ = -10.0f;
  float unscaledTime_ = 0.0f;
  float levelTimeLeft_ = 0.0f;
  float limit_ = 600.0f;

  // Knowledge and plan.
  std::vector<Seen> ammoSeen_;
  std::vector<Seen> healSeen_;
  std::vector<Foe> foes_;
  engine::Vector3 lastFoeAim_;
  float lastFoeTime_ = -100.0f;
  float lastHealth_ = 0.0f;
  float lostThisFrame_ = 0.0f;
  float damageTaken_ = 0.0f;  // health lost over the whole run, deaths included
  float hurtAt_ = -100.0f;
  float backYaw_ = 0.0f;
  bot::BotRoute route_;
  bot::StuckWatch stuck_;
  int stuckCount_ = 0;
  float unstickUntil_ = 0.0f;
  engine::Key unstickKey_ = engine::Key::A;
  float lastPlan_ = -100.0f;
  engine::Vector3 goalPoint_;
  std::string goalName_;
  std::vector<engine::Vector3> searchedRooms_;  // spawn-trigger rooms already walked into
  // A wall a floor switch lowers, or a gate, across the way: the mesh was baked with it shut.
  enum class Door { None, Approach, ToSwitch, Waiting, Crossing };
  Door door_ = Door::None;
  engine::Vector3 nearSide_;
  engine::Vector3 crossDir_;
  engine::Vector3 crossTarget_;
  float waitingSince_ = -1.0f;
  float switchUsedAt_ = -100.0f;
  float lastSwitchKey_ = -10.0f;
  float lastReload_ = -10.0f;
  float grenadeUntil_ = -1.0f;
  float lastGrenade_ = -100.0f;
  engine::Vector3 grenadeDir_;
  Aim aim_ = Aim::None;
  bool keys_[engine::kKeyCount] = {};
  bool fire_ = false;
};
