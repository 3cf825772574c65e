// Sound recipes: one function per sound of the game, each building its sound from the voices and
// effects with its own fixed seed. They return the dry-to-finished signal before peak
// normalising; the catalogue normalises and writes them. Loops (breathing, countdown, music)
// come back exactly one period long and join seamlessly end to start.
// Grouped by where they are heard: weapons, the player's body, enemies, the level, the music.
#pragma once

#include "tools/sound_synth/signal.h"

namespace engine::sound_synth {

// Weapons (weapon_sounds.cpp)
Signal pistolShot();
Signal rifleShot();
Signal sniperShot();
Signal soldierShot();
Signal pistolReload();
Signal rifleReload();
Signal sniperReload();
Signal sniperBolt();
Signal emptyClick();
Signal grenadeBounceGround();
Signal grenadeBounceWall();
Signal explosion();
Signal sprayHiss();

// The player's body (player_sounds.cpp); `variant` counts from 1.
Signal footstepGround(int variant);
Signal footstepGrass(int variant);
// The training range's outdoor ground (terrain_footsteps.cpp); `variant` counts from 1.
Signal footstepGravel(int variant);
Signal footstepMud(int variant);
Signal footstepStone(int variant);
Signal jump();
Signal landing();
Signal hurt(int variant);
Signal breathingLoop();

// Enemies (enemy_sounds.cpp)
Signal enemyRoar(int variant);
Signal enemyAttack();
Signal enemyFootstep(int variant);
Signal swordHit(int variant);

// The level and the interface (world_sounds.cpp)
Signal doorMove();
Signal wallMove();
Signal finalCountdown();
Signal uiClick();

// Music loops (music.cpp); `level` counts from 1.
Signal musicMenu();
Signal musicLevel(int level);

}  // namespace engine::sound_synth
