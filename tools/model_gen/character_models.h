// The characters, each built in the humanoid's bind pose as one part per bone (plus glow parts:
// the skeleton's eyes, the soldier's visor; and the hostage's wrist ropes, which the rescue can
// hide). Parts overlap at the joints so that the clips can bend them without opening gaps.
// Colour lives in the vertex colours over the white "painted" material, so each character
// costs one draw call per bone and the jumpsuit variants differ only in their vertex colours.
#pragma once

#include "tools/model_gen/model.h"

namespace model_gen {

Model buildSkeleton(int lod);
Model buildSoldier(int lod);
Model buildHostagePurple(int lod);
Model buildHostageRed(int lod);

}  // namespace model_gen
