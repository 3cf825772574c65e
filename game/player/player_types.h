// Registers the player's component types (movement, look rigs).
#pragma once

void registerPlayerTypes();
