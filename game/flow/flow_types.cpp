/*
 * Adds the scene-flow components to the type registry one by one, each with engine::Behaviour as
 * its base.
 */
#include "game/flow/flow_types.h"

#include "engine/core/reflection.h"
#include "game/flow/intro_loading.h"
#include "game/flow/level_loader.h"
#include "game/flow/load_save_script.h"
#include "game/flow/loaded_saving.h"
#include "game/flow/loading_scr.h"
#include "game/flow/main_menu_controller.h"
#include "game/flow/pause_system.h"

// A new flow component takes an add line here that names its base class, and its header among the
// includes above. LoadingScr1 to LoadingScr4 share one header.
void registerFlowTypes() {
  auto& r = engine::TypeRegistry::instance();
  r.add<LevelLoader, engine::Behaviour>();
  r.add<IntroLoading, engine::Behaviour>();
  r.add<MainMenuController, engine::Behaviour>();
  r.add<LoadingScr1, engine::Behaviour>();
  r.add<LoadingScr2, engine::Behaviour>();
  r.add<LoadingScr3, engine::Behaviour>();
  r.add<LoadingScr4, engine::Behaviour>();
  r.add<PauseSystem, engine::Behaviour>();
  r.add<LoadedSaving, engine::Behaviour>();
  r.add<Load_SaveScript, engine::Behaviour>();
}
