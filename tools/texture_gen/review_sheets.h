// Review pictures of the texture set, for judging the art by eye: every tileable surface
// repeated 2x2 (seams would show), the same surface lit from the upper left through its normal
// map (how the relief reads in game), and one sheet of all alpha textures over a grey
// checkerboard. A review aid only; nothing here is loaded by the game.
//
// Called from the tool's main (`--review DIR`). Paints the set itself, so it needs no texture
// folder. Writes one file at a time on the calling thread.
#pragma once

#include <filesystem>

namespace engine::texgen {

// Writes <name>_tiled.png, <name>_lit.png and effects.png into dir (created if missing).
// False, with an error logged, if any file cannot be written.
bool writeReviewSheets(const std::filesystem::path& dir);

}  // namespace engine::texgen
