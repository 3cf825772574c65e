// The game's application icon: a dark rounded tile with an amber labyrinth and a red exit lamp,
// painted at any size for the desktop's icon theme (16 to 512 pixels). Small sizes drop the
// maze's inner walls so the shape stays readable at 16 and 24 pixels.
//
// Called by the texture generator's `--icons` mode; a pure function, safe on any thread.
#pragma once

#include <filesystem>

#include "tools/texture_gen/image.h"

namespace engine::texgen {

Image makeAppIcon(int size);

// Writes DIR/hicolor/<n>x<n>/apps/hollowrun.png for every standard size; false on a write error.
bool writeAppIcons(const std::filesystem::path& dir);

}  // namespace engine::texgen
