/*
 * Opens the gate and hides its message on every entry, keeping no state, so later entries repeat
 * both steps.
 */
#include "game/mission/gate_opening.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

void GateOpening::onTriggerEnter(engine::Collider&) {
  Gate->setTrigger("OpenGate");
  MsgUI->setActive(false);
}

void GateOpening::reflect(engine::TypeBuilder<GateOpening>& t) {
  t.field("Gate", &GateOpening::Gate).field("MsgUI", &GateOpening::MsgUI);
}
