// Trigger_PlaySong and Trigger_PauseSong: the player walking into music volumes starts and stops
// the background music; other walkers change nothing.
#include "settings_fixture.h"

#include "engine/audio/audio_clip.h"
#include "engine/physics/character_controller.h"
#include "game/settings/bg_music_manager.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace settings_test;

namespace {

// The floor's top is at y = 0. The play volume spans z 2.5 to 3.5 and the pause volume 7.5 to 8.5,
// both from x -4 to 4, so walkers at x 1.5 and -1.5 cross each of them. Only the tag sets Player
// apart from Stray.
constexpr const char* kScene = R"({"objects": [
  { "name": "Floor", "tag": "Ground", "transform": { "position": [0, -0.5, 0] },
    "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
  { "id": "music", "name": "Music", "components": [
      { "type": "AudioSource", "playOnAwake": false, "loop": true },
      { "type": "BG_MusicManager", "musicSource": { "ref": "music" } } ] },
  { "name": "PlaySong", "transform": { "position": [0, 1, 3] }, "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [8, 4, 1] },
      { "type": "Trigger_PlaySong", "Music": "audio/music_level_1.ogg" } ] },
  { "name": "PauseSong", "transform": { "position": [0, 1, 8] }, "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [8, 4, 1] },
      { "type": "Trigger_PauseSong" } ] },
  { "name": "Player", "tag": "Player", "transform": { "position": [1.5, 1, 0] },
    "components": [ { "type": "CharacterController", "radius": 0.4, "height": 1.8 } ] },
  { "name": "Stray", "transform": { "position": [-1.5, 1, 0] },
    "components": [ { "type": "CharacterController", "radius": 0.4, "height": 1.8 } ] } ]})";

struct TriggerWorld {
  SettingsWorld w;
  TriggerWorld() {
    // EXPECT is used because gtest's ASSERT macros return from the function, which a constructor
    // does not allow.
    EXPECT_TRUE(w.world.loadSceneJson(kScene));
    w.step();
  }
  // Walks `who` forward until it passes z, one short move per frame.
  void walkTo(const char* who, float z) {
    auto& cc = w.get<CharacterController>(who);
    // The cap of 600 moves of 0.1 allows up to 60 units, far more than the 10 needed, and ends the
    // loop for a walker that is blocked.
    for (int i = 0; i < 600 && cc.transform().position().z < z; ++i) {
      // The small downward part keeps the controller on the floor. At 0.1 per frame it spends
      // about ten frames inside a volume one unit deep, so it can't skip over it.
      cc.move({0, -0.05f, 0.1f});
      w.step();
    }
    ASSERT_GE(cc.transform().position().z, z) << who << " got stuck";
    w.step(3);  // let the physics steps report the entry
  }
  AudioSource& music() { return w.source("Music"); }
};

}  // namespace

TEST(MusicTriggers, OnlyThePlayerStartsAndStopsTheBackgroundMusic) {
  TriggerWorld t;
  // z = 5 lies between the two volumes, so this walk crosses only the first.
  t.walkTo("Stray", 5.0f);
  EXPECT_FALSE(t.music().isPlaying()) << "an untagged walker starts nothing";

  t.walkTo("Player", 5.0f);
  EXPECT_TRUE(t.music().isPlaying());
  EXPECT_EQ(t.w.audio().timesPlayed("audio/music_level_1.ogg"), 1);
  ASSERT_TRUE(t.music().clip);
  EXPECT_EQ(t.music().clip->displayName(), "audio/music_level_1.ogg");

  t.walkTo("Stray", 10.0f);
  EXPECT_TRUE(t.music().isPlaying()) << "an untagged walker stops nothing";

  t.walkTo("Player", 10.0f);
  EXPECT_FALSE(t.music().isPlaying());
  // Still one start: neither Stray's walk nor the stop played the song again.
  EXPECT_EQ(t.w.audio().timesPlayed("audio/music_level_1.ogg"), 1);
  EXPECT_EQ(t.w.world.log().countLevel(LogLevel::Error), 0);
}
