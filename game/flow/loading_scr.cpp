/*
 * Passes a build index, the screen and the bar to the shared loadBehindScreen routine, which runs
 * on this component.
 */
#include "game/flow/loading_scr.h"

#include "engine/core/game_object.h"
#include "engine/ui/slider.h"
#include "game/flow/background_load.h"

template <int N>
void LoadingScr<N>::LoadLevel(int index) {
  this->startRoutine(loadBehindScreen(index, loadingScreen, slider));
}

template <int N>
void LoadingScr<N>::reflect(engine::TypeBuilder<LoadingScr>& t) {
  t.field("loadingScreen", &LoadingScr::loadingScreen)
      .field("slider", &LoadingScr::slider)
      .field("sceneIndex", &LoadingScr::sceneIndex);
  t.op("LoadLevel", &LoadingScr::LoadLevel).op("LoadScene", &LoadingScr::LoadScene);
}

// The member bodies are in this source file, so another N needs an instantiation here and an
// extern line in the header.
template class LoadingScr<1>;
template class LoadingScr<2>;
template class LoadingScr<3>;
template class LoadingScr<4>;
