/*
 * Answers the main menu's buttons by switching panels on or off and then playing an animator state
 * that brings them in or out. start() has to run first, since it fetches the animator the panel
 * handlers use. Scenes are left in two ways: Continue asks the scene manager directly, while a new
 * game and the training range go through LevelLoader and then hide HideonStart.
 */
#include "game/flow/main_menu_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/application.h"
#include "game/common/device_manager.h"
#include "game/flow/interstitial_ad.h"
#include "game/flow/level_loader.h"
#include "game/flow/saved_keys.h"

void MainMenuController::start() {
  // Replaces whatever was set through the reflected field of the same name.
  anim = getComponent<engine::Animator>();
  // The panel is optional: a menu without one skips this step.
  if (Keyboard_Control) Keyboard_Control->setActive(!Device_Manager::isMobilePlatform());
}

// This and openStartGameOptions() play the same state, so the panel left active is what tells them
// apart.
void MainMenuController::openOptions() {
  MainOptionsPanel->setActive(true);
  StartGameOptionsPanel->setActive(false);
  anim->play("buttonTweenAnims_on");
}

void MainMenuController::openStartGameOptions() {
  MainOptionsPanel->setActive(false);
  StartGameOptionsPanel->setActive(true);
  anim->play("buttonTweenAnims_on");
}

void MainMenuController::openOptions_Game() {
  GamePanel->setActive(true);
  anim->play("OptTweenAnim_on");
}

void MainMenuController::openContinue_Load() {
  // GamePanel and the no-save panel both come in with OptTweenAnim_on, so this one is hidden
  // before the other may be shown.
  GamePanel->setActive(false);
  const int saved = savedScene();
  // savedScene() gives 0 when nothing is stored, which is below the range and leads to the no-save
  // panel; 2 and 9 themselves still load.
  if (saved >= kFirstSavedLevel && saved <= kLastSavedLevel) {
    // Straight in: the saved level replaces the menu at the end of this frame.
    engine::SceneManager::instance().loadScene(saved);
    // Still runs in the menu, because the load waits for the end of the frame. The no-save branch
    // asks for no ad.
    Interstitial_ADS();
  } else {
    No_Saved_Panel->setActive(true);
  }
  anim->play("OptTweenAnim_on");
}

void MainMenuController::newGame() {
  // The stored level is not written here, so starting a new game does not by itself change what
  // Continue finds.
  LevelLoader::Instance->LoadLevel(sceneIndex);
  HideonStart->setActive(false);
}

void MainMenuController::back_options() { anim->play("buttonTweenAnims_off"); }

void MainMenuController::back_options_panels() { anim->play("OptTweenAnim_off"); }

void MainMenuController::Interstitial_ADS() { InterstitialAd::request(); }

void MainMenuController::Quit() { engine::Application::quit(); }

void MainMenuController::openTrainingRange() {
  const auto target = engine::SceneManager::instance().resolve(trainingRangeScene);
  // The empty result is tested first because buildIndex is read through it. A negative index is
  // treated like a missing name, as LoadLevel needs a real build index.
  if (!target || target->buildIndex < 0) {
    engine::Log::warning(
        "MainMenuController: no scene named '{}' in assets/build.json; add it to open the training "
        "range",
        trainingRangeScene);
    // Leaves before HideonStart is hidden, so the menu stays as it was.
    return;
  }
  LevelLoader::Instance->LoadLevel(target->buildIndex);
  HideonStart->setActive(false);
}

void MainMenuController::reflect(engine::TypeBuilder<MainMenuController>& t) {
  t.field("anim", &MainMenuController::anim)
      .field("sceneIndex", &MainMenuController::sceneIndex)
      .field("HideonStart", &MainMenuController::HideonStart)
      .field("MainOptionsPanel", &MainMenuController::MainOptionsPanel)
      .field("StartGameOptionsPanel", &MainMenuController::StartGameOptionsPanel)
      .field("GamePanel", &MainMenuController::GamePanel)
      .field("No_Saved_Panel", &MainMenuController::No_Saved_Panel)
      .field("Keyboard_Control", &MainMenuController::Keyboard_Control)
      .field("trainingRangeScene", &MainMenuController::trainingRangeScene);
  t.op("openOptions", &MainMenuController::openOptions)
      .op("openStartGameOptions", &MainMenuController::openStartGameOptions)
      .op("openOptions_Game", &MainMenuController::openOptions_Game)
      .op("openContinue_Load", &MainMenuController::openContinue_Load)
      .op("newGame", &MainMenuController::newGame)
      .op("back_options", &MainMenuController::back_options)
      .op("back_options_panels", &MainMenuController::back_options_panels)
      .op("Interstitial_ADS", &MainMenuController::Interstitial_ADS)
      .op("Quit", &MainMenuController::Quit)
      .op("openTrainingRange", &MainMenuController::openTrainingRange);
}
