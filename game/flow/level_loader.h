// LevelLoader: the one way scenes change during play. LoadLevel(buildIndex) loads the scene in
// the background behind the loading screen and fills the progress bar once per frame until the
// new scene replaces the current one (the loader goes away with its scene). The bar is full
// when the engine reports 0.9, the point at which a background load is ready to switch in.
// Exit() remembers the current level for the main menu's Continue, saves the store at once (a
// crash during shutdown must not lose it) and quits.
//
// Lifecycle: Instance is taken at creation, so the newest scene's loader serves every caller
// (respawn, game over, the level exit, the menus). Main thread only.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <string_view>

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

class LevelLoader : public engine::Behaviour {
 public:
  static inline engine::ClassWide<engine::Ref<LevelLoader>> Instance;

  engine::Ref<engine::GameObject> loadingScreen;
  engine::Ref<engine::Slider> slider;        // the progress bar, 0..1
  int sceneIndex = 0;                        // what LoadScene() loads
  engine::Ref<engine::Text> versionControl;  // shows the version label

  static constexpr std::string_view kVersionLabel = "Vr. 1.0.3.0";

  void awake() override;

  // Loads build index `sceneIndex` in the background behind the loading screen.
  void LoadLevel(int sceneIndex);
  // The same with the designer's sceneIndex (for a button).
  void LoadScene();
  // Stores the active scene's build index under "Hollow_SavedScene", saves the store, logs
  // "Scene Saved : <index>" and quits.
  void Exit();

  // The bar's value for an engine load progress: progress / 0.9, clamped to 0..1.
  static float barValue(float loadProgress);

  static constexpr const char* kTypeName = "LevelLoader";
  static void reflect(engine::TypeBuilder<LevelLoader>& t);
};
