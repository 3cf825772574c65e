// WinningTimer: the level's countdown. It shows the time left as "mm:ss" and counts down in game
// time. With 17 seconds left the final countdown starts: the music stops (when there is a music
// manager), the tense countdown sound plays once and the pause menu refuses to open from then
// on. In the last 10 seconds the label turns red. At 0 the "you were caught" panel shows and
// the player takes 50 damage once, the whole default health; the label then stays at 00:00 and
// the timer never restarts within the level.
//
// While the level is being left (a scene change is underway after a respawn, a game over or the
// exit) the timer stands still, so it can never start a death or a countdown after the player
// has chosen to go on. Lifecycle: one per level, on the HUD. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/math/color.h"

#include <memory>
#include <string>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Text;
}  // namespace engine
class PlayerManager;

class WinningTimer : public engine::Behaviour {
 public:
  engine::Ref<PlayerManager> playerManager;
  float mainTimer = 480.0f;  // the level's time limit in seconds
  engine::Ref<engine::Text> timerText;
  engine::Ref<engine::GameObject> youCaught;
  bool offPause = false;  // set when the final countdown starts
  bool count = true;      // the final countdown has not started yet
  bool canCount = true;
  bool doOnce = false;
  float timer = 0.0f;  // seconds left
  float minutes = 0.0f;
  float seconds = 0.0f;
  engine::Color Red;
  engine::Ref<engine::AudioSource> countDown;  // the timer object's own source
  std::shared_ptr<engine::AudioClip> countDownClip;

  static constexpr float kFinalCountdownSeconds = 17.0f;
  static constexpr float kRedSeconds = 10.0f;
  static constexpr int kTimeUpDamage = 50;
  static constexpr std::string_view kRedHex = "#A50000";

  void start() override;
  void update() override;

  // Shows the time-up panel and deals the final damage.
  void PlayerDeath();
  // Writes `timeToDisplay` (negative counts as 0) as "mm:ss" to the label.
  void DisplayTime(float timeToDisplay);
  // "mm:ss" for a number of seconds, each part at least two digits.
  static std::string formatTime(float timeToDisplay);

  static constexpr const char* kTypeName = "WinningTimer";
  static void reflect(engine::TypeBuilder<WinningTimer>& t);
};
