// Registers every component of the training range: the keyboard walker and its footsteps, the
// aim camera, the class-based guns, the projectile rig, the burst rifle, casings and bullets.
#pragma once

void registerRangeTypes();
