/*
 * Runs the pause menu through three things kept in step: the class-wide GameIs_Paused flag, the
 * "Pause" bool of two animators and the game's time scale. Pausing sets the flag first and stops
 * time only after a wait, while resuming and leaving restore time before theirs. State can change
 * during a wait, so the pausing routine checks it again afterwards.
 */
#include "game/flow/pause_system.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/flow/interstitial_ad.h"
#include "game/flow/level_loader.h"
#include "game/mission/winning_timer.h"
#include "game/player/character_movement.h"

namespace {
// Asked before a pause opens and again after its wait, since a load can be requested in between.
bool leavingTheLevel() { return engine::SceneManager::instance().hasPendingLoad(); }
}  // namespace

void PauseSystem::awake() {
  Instance = this;
  // The flag belongs to the class and not to this object, so the new level's object has to reset
  // it.
  GameIs_Paused = false;
}

void PauseSystem::update() {
  if (engine::Input::getKeyDown(engine::Key::Escape)) pauseActiv();
}

void PauseSystem::pauseActiv() {
  // The timer is optional; without one, only a pending load refuses the pause.
  if (winningTimer && winningTimer->offPause) return;
  if (leavingTheLevel()) return;
  pauseMenuUI->setActive(true);
  startRoutine(PauseRoutine());
}

engine::Routine PauseSystem::PauseRoutine() {
  Pause();
  co_await engine::wait(pausePanel_timer);
  // With the default 1 s wait, a pause at 0 s and a resume at 0.4 s leave the flag false at 1 s,
  // so time is not stopped behind the player's back.
  if (GameIs_Paused && !leavingTheLevel()) engine::Time::setTimeScale(0.0f);
}

// Called on its own, this neither shows the menu nor stops time; pauseActiv() and PauseRoutine()
// do that.
void PauseSystem::Pause() {
  GameIs_Paused = true;
  pauseBtn->setBool("Pause", true);
  pausePanel->setBool("Pause", GameIs_Paused);
  if (CharacterMovement::Instance) CharacterMovement::Instance->mouseSensiOFF();
}

void PauseSystem::setPauseParameters(bool paused) {
  GameIs_Paused = paused;
  pauseBtn->setBool("Pause", paused);
  pausePanel->setBool("Pause", GameIs_Paused);
}

void PauseSystem::Resume() { startRoutine(ResumeRoutine()); }

engine::Routine PauseSystem::ResumeRoutine() {
  engine::Time::setTimeScale(1.0f);
  if (CharacterMovement::Instance) CharacterMovement::Instance->mouseSensiON();
  setPauseParameters(false);
  co_await engine::wait(pausePanel_timer);
  pauseMenuUI->setActive(false);
}

void PauseSystem::Main_Menu() { startRoutine(MainMenuRoutine()); }

engine::Routine PauseSystem::MainMenuRoutine() {
  // Restored before the load, so that a scale of 0 is not carried into the menu scene.
  engine::Time::setTimeScale(1.0f);
  setPauseParameters(false);
  co_await engine::wait(pausePanel_timer);
  pauseMenuUI->setActive(false);
  LevelLoader::Instance->LoadLevel(sceneIndex);
  InterstitialAd::request();
}

void PauseSystem::reflect(engine::TypeBuilder<PauseSystem>& t) {
  t.field("pauseMenuUI", &PauseSystem::pauseMenuUI)
      .field("sceneIndex", &PauseSystem::sceneIndex)
      .field("pausePanel_timer", &PauseSystem::pausePanel_timer)
      .field("winningTimer", &PauseSystem::winningTimer)
      .field("pausePanel", &PauseSystem::pausePanel)
      .field("pauseBtn", &PauseSystem::pauseBtn);
  t.op("pauseActiv", &PauseSystem::pauseActiv)
      .op("Pause", &PauseSystem::Pause)
      .op("Resume", &PauseSystem::Resume)
      .op("Main_Menu", &PauseSystem::Main_Menu);
}
