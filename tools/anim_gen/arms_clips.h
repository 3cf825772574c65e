// First-person arms for each gun (pistol, rifle, sniper rifle) and for the training range's
// rigs: idle, walk, sprint, shoot, manual reload, automatic reload, the bolt cycle after a shot,
// scope, death. The rig's parts are listed in assets/anim/README.md.
#pragma once

#include "tools/anim_gen/clip_builder.h"

namespace anim_gen {

void addArms(FileSet& files);

}  // namespace anim_gen
