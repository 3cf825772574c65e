/*
 * Adds seven components to the process-wide type registry, each with engine::Behaviour as its
 * base.
 */
#include "game/settings/accessibility_types.h"

#include "engine/core/reflection.h"
#include "game/player/quick_turn.h"
#include "game/settings/accessibility_captions.h"
#include "game/settings/accessibility_options.h"
#include "game/settings/accessibility_text_size.h"
#include "game/settings/aim_slowdown.h"
#include "game/settings/button_hint.h"
#include "game/settings/localized_label.h"
#include "game/settings/touch_layout_applier.h"

void registerAccessibilityTypes() {
  auto& registry = engine::TypeRegistry::instance();
  // A further component needs its header included above and an add line of its own here, because
  // nothing in this function finds types by itself.
  registry.add<Captions, engine::Behaviour>();
  registry.add<TextSize, engine::Behaviour>();
  registry.add<AimSlowdown, engine::Behaviour>();
  registry.add<ButtonHint, engine::Behaviour>();
  registry.add<TouchLayoutApplier, engine::Behaviour>();
  registry.add<AccessibilityOptions, engine::Behaviour>();
  registry.add<QuickTurn, engine::Behaviour>();
}
