// The level devices and menus: floor switch, sinking wall, gate, exit door and its lock, the
// pause panel and button, the main menu's panel tweens.
#pragma once

#include "tools/anim_gen/clip_builder.h"

namespace anim_gen {

void addDevices(FileSet& files);

}  // namespace anim_gen
