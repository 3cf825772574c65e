/*
 * Applies the stored controls on awake and registers no fields.
 */
#include "game/settings/controls_settings.h"

#include "game/settings/control_bindings.h"

void ControlsSettings::awake() { ControlBindings::apply(); }

void ControlsSettings::reflect(engine::TypeBuilder<ControlsSettings>&) {}
