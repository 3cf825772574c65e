// Registers the player bot's component (PlayerBot) with the reflection registry, so the state
// dump and the inspector show what the bot is doing. Called once per process by the game's
// type registration.
#pragma once

void registerBotTypes();
