// First-person arms: a sleeve and a gloved hand per arm, closed round each gun's grip and
// fore-end. Laid out in the frame of the rig's "Arms" object; the right arm's parts hang from
// "RightArm", the left arm's from "LeftArm" (which the reload clips move to the magazine), so
// each hand goes where the gun's animation takes it.
#pragma once

#include "tools/model_gen/model.h"

namespace model_gen {

Model buildPistolArms(int lod);
Model buildRifleArms(int lod);
Model buildSniperArms(int lod);

}  // namespace model_gen
