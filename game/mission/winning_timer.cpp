/*
 * Runs the countdown on timer and three one-way flags. update() first counts down or, once time is
 * up, calls PlayerDeath; it then checks for the final countdown, and last refreshes the label's
 * colour and text. canCount, doOnce and count are not set back here, which is what keeps the death
 * and the sound to one time each.
 */
#include "game/mission/winning_timer.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/text_format.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/player/player_manager.h"
#include "game/settings/bg_music_manager.h"

#include <cmath>

void WinningTimer::start() {
  countDown = getComponent<engine::AudioSource>();
  // mainTimer is the setting and timer the running value, so a timer value set beforehand is
  // overwritten.
  timer = mainTimer;
  Red = engine::Color::fromHex(kRedHex).value_or(engine::Color::red());
}

void WinningTimer::update() {
  if (engine::SceneManager::instance().hasPendingLoad()) return;
  // Zero is crossed in one frame and handled in the next: with 0.01 s left and a 0.02 s step,
  // timer becomes -0.01 and the label shows 00:00; the next frame takes the other branch, which
  // sets timer to 0 and calls PlayerDeath.
  if (timer >= 0.0f && canCount) {
    timer -= engine::Time::deltaTime();
  } else if (timer <= 0.0f && !doOnce) {
    timer = 0.0f;
    canCount = false;
    doOnce = true;
    PlayerDeath();
  }

  // Compared with <= because a frame step seldom lands on the limit exactly; count then keeps the
  // block from running again.
  if (timer <= kFinalCountdownSeconds && count) {
    if (BG_MusicManager::Instance) BG_MusicManager::Instance->StopMusic();
    countDown->clip = countDownClip;
    countDown->play();
    offPause = true;
    count = false;
    return;  // the label keeps its previous text for this one frame
  }

  // At 10.4 the label reads 00:10 and is not yet red; at 9.9 it reads 00:09 in red.
  if (timer <= kRedSeconds) timerText->color = Red;
  DisplayTime(timer);
}

void WinningTimer::PlayerDeath() {
  youCaught->setActive(true);
  playerManager->TakeDamage(kTimeUpDamage);
}

// Both parts are rounded down: 125.7 gives 2 minutes and 5 seconds, so "02:05".
std::string WinningTimer::formatTime(float timeToDisplay) {
  const float t = timeToDisplay < 0.0f ? 0.0f : timeToDisplay;
  const int wholeMinutes = static_cast<int>(std::floor(t / 60.0f));
  const int wholeSeconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
  return engine::text::twoDigits(wholeMinutes) + ":" + engine::text::twoDigits(wholeSeconds);
}

void WinningTimer::DisplayTime(float timeToDisplay) {
  // Clamped here as well, so that the minutes and seconds fields match the label when timer dips
  // below zero.
  const float t = timeToDisplay < 0.0f ? 0.0f : timeToDisplay;
  minutes = std::floor(t / 60.0f);
  seconds = std::floor(std::fmod(t, 60.0f));
  timerText->setText(formatTime(t));
}

// Red and countDown are not listed, as start() fills them.
void WinningTimer::reflect(engine::TypeBuilder<WinningTimer>& t) {
  t.field("playerManager", &WinningTimer::playerManager)
      .field("mainTimer", &WinningTimer::mainTimer)
      .field("timerText", &WinningTimer::timerText)
      .field("youCaught", &WinningTimer::youCaught)
      .field("offPause", &WinningTimer::offPause)
      .field("count", &WinningTimer::count)
      .field("canCount", &WinningTimer::canCount)
      .field("doOnce", &WinningTimer::doOnce)
      .field("timer", &WinningTimer::timer)
      .field("minutes", &WinningTimer::minutes)
      .field("seconds", &WinningTimer::seconds)
      .field("countDownClip", &WinningTimer::countDownClip);
  t.op("PlayerDeath", &WinningTimer::PlayerDeath).op("DisplayTime", &WinningTimer::DisplayTime);
}
