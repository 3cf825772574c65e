// LoadingScr1 .. LoadingScr4: four more background loaders for scenes that want a loading screen
// of their own next to the level loader (a menu with its own look, a training range). Each does
// exactly what LevelLoader::LoadLevel does, with its own screen, bar and designer scene index,
// and keeps its own class-wide Instance, taken at creation; they differ only in their designer
// values. Bound to buttons (LoadLevel with an index, LoadScene with the designer's). Main thread
// only; each goes away with its scene.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class GameObject;
class Slider;
}  // namespace engine

template <int N>
class LoadingScr : public engine::Behaviour {
 public:
  static inline engine::ClassWide<engine::Ref<LoadingScr>> Instance;

  engine::Ref<engine::GameObject> loadingScreen;
  engine::Ref<engine::Slider> slider;
  int sceneIndex = 0;

  void awake() override { Instance = this; }

  // Loads build index `index` in the background behind this loader's screen.
  void LoadLevel(int index);
  // The same with the designer's sceneIndex.
  void LoadScene() { LoadLevel(sceneIndex); }

  static constexpr const char* kTypeName = N == 1   ? "LoadingScr1"
                                           : N == 2 ? "LoadingScr2"
                                           : N == 3 ? "LoadingScr3"
                                                    : "LoadingScr4";
  static void reflect(engine::TypeBuilder<LoadingScr>& t);
};

using LoadingScr1 = LoadingScr<1>;
using LoadingScr2 = LoadingScr<2>;
using LoadingScr3 = LoadingScr<3>;
using LoadingScr4 = LoadingScr<4>;

extern template class LoadingScr<1>;
extern template class LoadingScr<2>;
extern template class LoadingScr<3>;
extern template class LoadingScr<4>;
