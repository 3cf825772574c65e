// Recipes for the HUD shapes: crosshair, minimap mask and the map markers. White shapes on a
// transparent background (RGBA), anti-aliased, tinted by the HUD. The markers differ by shape as
// well as colour so that they read for colour-blind players: hostage = person, exit = door,
// player = arrow (pointing up the image).
//
// Called by the texture set, possibly on several threads at once; pure functions.
#pragma once

#include "tools/texture_gen/image.h"

namespace engine::texgen {

// Four ticks around a centre dot, with a solid dark outline so it reads on lit walls.
Image makeCrosshair(int size);
// The kills counter's skull, white with the same dark outline.
Image makeKillsIcon(int size);
// The hit-direction arrow (a chevron pointing up the image), white with a dark outline.
Image makeDamageArrowIcon(int size);
// The sniper's full-screen scope: black around a round window with a crisp black reticle.
Image makeScopeOverlay(int size);
// A filled white disc touching the image's edges; the minimap is clipped to it.
Image makeMinimapMask(int size);
Image makeHostageIcon(int size);
Image makeExitIcon(int size);
Image makePlayerArrowIcon(int size);

}  // namespace engine::texgen
