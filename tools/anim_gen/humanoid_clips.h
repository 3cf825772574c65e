// The jointed humanoid (hostages, melee skeletons, soldiers, the patrol enemies, the walker of
// the training range): its rig and its clips. Every humanoid clip keys every bone, so any two
// clips blend cleanly. The rig is written out too (anim/humanoid.rig.json) for the prefab
// makers and the tests.
#pragma once

#include "tools/anim_gen/clip_builder.h"

namespace anim_gen {

void addHumanoid(FileSet& files);

// The ground speed (m/s) the walk and the run clip show when played at speed 1: one cycle is
// two steps, each the planted foot's swing from in front of the hip to behind it. A controller
// state that plays the clip at (speed in m/s) / this keeps the feet planted.
double humanoidWalkGroundSpeed();
double humanoidRunGroundSpeed();

}  // namespace anim_gen
