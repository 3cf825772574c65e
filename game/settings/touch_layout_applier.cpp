/*
 * Builds the layout in a fixed order: the file's defaults, the stored values over them, a fit
 * check against the current screen, then placement.
 */
#include "game/settings/touch_layout_applier.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/io/asset_database.h"
#include "engine/platform/screen.h"
#include "engine/ui/touch_layout.h"
#include "game/common/device_manager.h"

using namespace engine;

void TouchLayoutApplier::reflect(TypeBuilder<TouchLayoutApplier>& t) {
  t.field("layoutFile", &TouchLayoutApplier::layoutFile).field("placed", &TouchLayoutApplier::placed);
  t.op("Apply", &TouchLayoutApplier::Apply);
}

void TouchLayoutApplier::start() { Apply(); }

void TouchLayoutApplier::Apply() {
  // Cleared first, so the early returns below leave 0 instead of an earlier call's count.
  placed = 0;
  if (!Device_Manager::isMobilePlatform()) return;
  auto layout = TouchLayout::fromFile(AssetDatabase::instance().root() / layoutFile);
  if (!layout) return;
  layout->load();
  const int w = Screen::width(), h = Screen::height();
  // The conflict's first member is an index into controls(), used to name the control in the
  // warning. reset() comes before placement, so a conflicting layout never reaches the HUD.
  if (auto bad = layout->firstConflict(layout->canvasSize(w, h))) {
    Log::warning("Touch layout: \"{}\" does not fit a {}x{} screen; the default layout is used",
                 layout->controls()[bad->first].name, w, h);
    layout->reset();
  }
  placed = applyTouchLayout(Engine::require(), *layout, w, h);
}
