// Recipes for the small effect textures: particles (soft dot, spark, smoke, muzzle flash) and
// decals (blood, bullet hole, spray-paint mark). All RGBA with straight (not premultiplied)
// alpha, transparent at the borders, centred in a square image.
//
// Called by the texture set, possibly on several threads at once; each call is independent and
// returns the same pixels for the same size on every run.
#pragma once

#include "tools/texture_gen/image.h"

namespace engine::texgen {

// White with a smooth round alpha falloff: the base sprite for dust and glows.
Image makeParticleSoft(int size);
// A hot streak along the image's x axis with a small cross-glint, for velocity-stretched sparks.
Image makeSpark(int size);
// A light grey, lumpy smoke puff.
Image makeSmoke(int size);
// Dark red splatter with droplets, drying darker at the edges.
Image makeBloodDecal(int size);
// A bullet hole: dark core, chipped crater, radial cracks and a soot ring.
Image makeBulletHole(int size);
// A sprayed arrow pointing up the image, white with overspray and drips (tinted in game).
Image makePaintMark(int size);
// The cross ("dead end") and ring ("open way") marks, in the same spray style.
Image makePaintCross(int size);
Image makePaintRing(int size);
// A four-and-four pointed flash star, white-hot core to orange tips.
Image makeMuzzleFlash(int size);

}  // namespace engine::texgen
