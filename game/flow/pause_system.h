// PauseSystem: the level's pause menu. Pausing (Escape on desktop, which a gamepad's Start also
// presses, or the on-screen pause button on phones) shows the menu and lets its panel animate in
// for pausePanel_timer seconds while the level still runs, then stops game time. Resume starts
// time at once, gives the look back and hides the menu once the panel has animated out. Main
// menu leaves for the main menu scene through the level loader and asks for an interstitial ad.
//
// Pausing is refused once the level timer's final countdown has begun, and while the level is
// being left (a scene change is underway after a respawn, a game over or the exit): a pause
// that stopped time then would freeze the next level. For the same reason a pause whose panel
// time ends after a resume, or during a scene change, leaves time running, and every level
// starts unpaused.
//
// Lifecycle: one per level; Instance is taken at creation; GameIs_Paused is class-wide.
// Main thread only.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
class WinningTimer;

class PauseSystem : public engine::Behaviour {
 public:
  static inline engine::ClassWide<bool> GameIs_Paused{false};
  static inline engine::ClassWide<engine::Ref<PauseSystem>> Instance;

  engine::Ref<engine::GameObject> pauseMenuUI;
  int sceneIndex = 1;             // the main menu scene
  float pausePanel_timer = 1.0f;  // seconds of the panel's in and out animations
  engine::Ref<WinningTimer> winningTimer;
  engine::Ref<engine::Animator> pausePanel;  // bool "Pause"
  engine::Ref<engine::Animator> pauseBtn;    // bool "Pause"

  void awake() override;
  void update() override;

  // Opens the pause menu (Escape, the pause button).
  void pauseActiv();
  // Marks the game paused, animates the button and the panel, freezes the look.
  void Pause();
  // Bound to the menu's resume button.
  void Resume();
  // Bound to the menu's main-menu button.
  void Main_Menu();

  static constexpr const char* kTypeName = "PauseSystem";
  static void reflect(engine::TypeBuilder<PauseSystem>& t);

 private:
  engine::Routine PauseRoutine();
  engine::Routine ResumeRoutine();
  engine::Routine MainMenuRoutine();
  void setPauseParameters(bool paused);
};
