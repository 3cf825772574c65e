// MainMenuController: the main menu's buttons. Its panels move in and out through the menu's
// animator, played by state name ("buttonTweenAnims_on"/"_off" for the button column,
// "OptTweenAnim_on"/"_off" for the options area). New game loads the first level behind the
// loading screen; Continue loads the saved level directly (only build indices 2 to 9 count as a
// saved level; anything else shows the no-save panel) and then asks for an interstitial ad;
// Quit only quits, so the level Continue would load stays stored. The training range is opened by
// its scene name, looked up in the build list when the button is pressed, so it keeps working
// whatever index the range has.
//
// Every operation is bound to a button of the menu scene. The keyboard-controls panel is shown
// on desktop only. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <string>

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class MainMenuController : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> anim;  // taken from this object before the first frame
  int sceneIndex = 2;                  // the first level
  engine::Ref<engine::GameObject> HideonStart;
  engine::Ref<engine::GameObject> MainOptionsPanel;
  engine::Ref<engine::GameObject> StartGameOptionsPanel;
  engine::Ref<engine::GameObject> GamePanel;
  engine::Ref<engine::GameObject> No_Saved_Panel;
  engine::Ref<engine::GameObject> Keyboard_Control;
  std::string trainingRangeScene = "TrainingRange";  // build-list name of the training range

  // The saved levels Continue accepts.
  static constexpr int kFirstSavedLevel = 2;
  static constexpr int kLastSavedLevel = 9;

  void start() override;

  void openOptions();
  void openStartGameOptions();
  void openOptions_Game();
  void openContinue_Load();
  void newGame();
  void back_options();
  void back_options_panels();
  void Interstitial_ADS();
  void Quit();
  // Loads the training range behind the loading screen; a name missing from the build list logs
  // a warning and stays in the menu.
  void openTrainingRange();

  static constexpr const char* kTypeName = "MainMenuController";
  static void reflect(engine::TypeBuilder<MainMenuController>& t);
};
