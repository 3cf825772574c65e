/*
 * Shows a panel when a tagged object enters; leaving the volume does not close it, so it stays
 * until ExitMsgUI is called.
 */
#include "game/mission/triggered_msg.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

void TriggeredMsg::onTriggerEnter(engine::Collider& other) {
  if (other.gameObject().compareTag("METAL")) MsgUI->setActive(true);
}

void TriggeredMsg::ExitMsgUI() { MsgUI->setActive(false); }

void TriggeredMsg::reflect(engine::TypeBuilder<TriggeredMsg>& t) {
  t.field("MsgUI", &TriggeredMsg::MsgUI);
  t.op("ExitMsgUI", &TriggeredMsg::ExitMsgUI);
}
