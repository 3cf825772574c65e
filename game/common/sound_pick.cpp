/*
 * Draws a clip by reordering the caller's own list: slot 0 remembers the last pick, so the same
 * list must be passed each time.
 */
#include "game/common/sound_pick.h"

#include "engine/core/random.h"

#include <utility>

std::shared_ptr<engine::AudioClip> pickWithoutRepeat(std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
  if (clips.empty()) return nullptr;
  if (clips.size() == 1) return clips[0];
  int n = engine::Random::range(1, static_cast<int>(clips.size()));
  std::swap(clips[static_cast<size_t>(n)], clips[0]);
  return clips[0];
}
