/*
 * Adds PlayerBot, a Behaviour, to the type registry.
 */
#include "game/bot/bot_types.h"

#include "engine/core/reflection.h"
#include "game/bot/player_bot.h"

void registerBotTypes() { engine::TypeRegistry::instance().add<PlayerBot, engine::Behaviour>(); }
