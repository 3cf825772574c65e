/*
 * Hands the delayed removal to the engine once, with no timer here.
 */
#include "game/weapons/remove_after.h"

#include "engine/core/engine.h"

void RemoveAfter::start() { engine::destroy(&gameObject(), seconds); }

void RemoveAfter::reflect(engine::TypeBuilder<RemoveAfter>& t) { t.field("seconds", &RemoveAfter::seconds); }
