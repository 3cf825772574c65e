// The jointed humanoid (hostages, melee skeletons, soldiers, the patrol enemies, the walker of
// the training range): its rig and its clips. Every humanoid clip keys every bone, so any two
// clips blend cleanly. The rig is written out too (anim/humanoid.rig.json) for the prefab
// makers and the tests.
#pragma once

#include "tools/anim_gen/clip_builder.h"

namespace anim_gen {

void addHumanoid(FileSet& files);

}  // namespace anim_gen
