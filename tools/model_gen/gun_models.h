// The three guns, the grenade and the spray can. Gun parts are laid out in the frame of the
// player rig's "Gun" object (Z forward along the barrel, Y up, metres); each part's origin is
// the rig object it hangs from, so the reload clips that move "Slide" and "Magazine" move the
// right geometry. The muzzle is a named point ("Muzzle") where the fire point sits.
#pragma once

#include "tools/model_gen/model.h"

namespace model_gen {

Model buildPistol(int lod);
Model buildRifle(int lod);
Model buildSniper(int lod);
Model buildGrenade(int lod);
Model buildSprayCan(int lod);

}  // namespace model_gen
