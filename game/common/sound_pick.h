// The no-repeat pick of a random sound: with n clips, one is drawn from slots 1..n-1, played,
// and swapped into slot 0, so the same clip never plays twice in a row. Footsteps, hurt sounds
// and enemy sounds use it. With fewer than two clips there is nothing to pick from: it returns
// the only clip (or none) without shuffling.
#pragma once

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
}

// Picks the clip to play and moves it to slot 0; nullptr for an empty list.
std::shared_ptr<engine::AudioClip> pickWithoutRepeat(std::vector<std::shared_ptr<engine::AudioClip>>& clips);
