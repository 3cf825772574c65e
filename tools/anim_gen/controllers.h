// The animator controllers that tie the clips together, with the parameter names the game's
// components set (listed per controller in assets/anim/README.md).
#pragma once

#include "tools/anim_gen/clip_builder.h"

namespace anim_gen {

void addControllers(FileSet& files);

}  // namespace anim_gen
