// Registers the player's health and lives component types: PlayerManager, HealthBar, Health,
// RespawningSystem and PlayersLives.
#pragma once

void registerPlayerHealthTypes();
