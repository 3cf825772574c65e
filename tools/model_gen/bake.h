// Baking: ambient occlusion into vertex colour (the model's parts shade each other: the slide
// darkens the frame under it, the helmet the face) and skin weights for character parts.
// Both are deterministic: fixed ray directions, no random numbers.
#pragma once

#include "tools/model_gen/model.h"

namespace model_gen {

// Multiplies every vertex colour's rgb by an occlusion factor in [1 - strength, 1], from 24 rays
// marched through a voxel grid of the whole model out to `reach` metres.
void bakeAmbientOcclusion(Model& model, float reach, float strength = 0.6f);

// Weights each character vertex to its part's bone, blended with the neighbouring bone across
// the nearest joint within `blend` metres (half and half at the joint). Sums are exactly 1.
void bakeSkinWeights(Model& model, float blend = 0.07f);

}  // namespace model_gen
