#include "game/flow/flow_types.h"

#include "engine/core/reflection.h"
#include "game/flow/intro_loading.h"
#include "game/flow/level_loader.h"
#include "game/flow/load_save_script.h"
#include "game/flow/loaded_saving.h"
#include "game/flow/loading_scr.h"
#include "game/flow/main_menu_controller.h"
#include "game/flow/pause_system.h"

void registerFlowTypes() {
  auto& r = engine::TypeRegistry::instance();
  r.add<LevelLoader, engine::Behaviour>("LevelLoader");
  r.add<IntroLoading, engine::Behaviour>("IntroLoading");
  r.add<MainMenuController, engine::Behaviour>("MainMenuController");
  r.add<LoadingScr1, engine::Behaviour>("LoadingScr1");
  r.add<LoadingScr2, engine::Behaviour>("LoadingScr2");
  r.add<LoadingScr3, engine::Behaviour>("LoadingScr3");
  r.add<LoadingScr4, engine::Behaviour>("LoadingScr4");
  r.add<PauseSystem, engine::Behaviour>("PauseSystem");
  r.add<LoadedSaving, engine::Behaviour>("LoadedSaving");
  r.add<Load_SaveScript, engine::Behaviour>("Load_SaveScript");
}
