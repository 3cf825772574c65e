// BG_MusicManager: one manager in charge per scene, and playing and stopping the music.
#include "settings_fixture.h"

#include "engine/audio/audio_clip.h"
#include "engine/io/asset_database.h"
#include "game/settings/bg_music_manager.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace settings_test;

namespace {

// The object's id doubles as the target of musicSource, so each manager in a scene needs its own
// id. `extra` is pasted straight after the components array and must therefore begin with a comma,
// as the Speaker child below does. The doubled braces are fmt escapes for single ones.
std::string manager(const char* id, const char* name, const std::string& extra = "") {
  return fmt::format(R"({{ "id": "{0}", "name": "{1}", "components": [
      {{ "type": "AudioSource", "playOnAwake": false, "loop": true }},
      {{ "type": "BG_MusicManager", "musicSource": {{ "ref": "{0}" }} }} ]{2} }})",
                     id, name, extra);
}

std::shared_ptr<AudioClip> song(const char* path) { return AssetDatabase::instance().load<AudioClip>(path); }

}  // namespace

TEST(BG_MusicManager, ASecondManagerRemovesItsWholeObjectAndLeavesTheFirstInCharge) {
  SettingsWorld w;
  ASSERT_TRUE(w.world.loadSceneJson("{\"objects\": [" + manager("a", "MusicA") + "," +
                                    manager("b", "MusicB", R"(, "children": [ { "name": "Speaker" } ])") +
                                    "]}"));
  // The address is kept so that the later checks compare identity: a manager that was removed and
  // replaced by an equal one would fail them.
  BG_MusicManager* first = &w.get<BG_MusicManager>("MusicA");
  w.step();
  EXPECT_EQ(w.world.find("MusicB"), nullptr);
  // The child path shows that the whole object went, not just the manager component.
  EXPECT_EQ(w.world.find("MusicB/Speaker"), nullptr);
  ASSERT_TRUE(BG_MusicManager::Instance);
  EXPECT_EQ(BG_MusicManager::Instance.get().get(), first);

  // A manager added later in the same scene goes the same way.
  GameObject* late = w.world.create("Late");
  late->addComponent<AudioSource>();
  late->addComponent<BG_MusicManager>();
  w.step();
  EXPECT_EQ(w.world.find("Late"), nullptr);
  EXPECT_EQ(BG_MusicManager::Instance.get().get(), first);
}

TEST(BG_MusicManager, TheNextScenesManagerTakesOverOnceTheOldOneIsGone) {
  SettingsWorld w;
  ASSERT_TRUE(w.world.loadSceneJson("{\"objects\": [" + manager("a", "MusicA") + "]}"));
  w.step();
  // No explicit unload happens between the two loads, so MusicNext can take over only if MusicA
  // has stopped counting as the one in charge by then.
  ASSERT_TRUE(w.world.loadSceneJson("{\"objects\": [" + manager("n", "MusicNext") + "]}"));
  w.step();
  ASSERT_NE(w.world.find("MusicNext"), nullptr);
  ASSERT_TRUE(BG_MusicManager::Instance);
  EXPECT_EQ(&BG_MusicManager::Instance->gameObject(), w.world.find("MusicNext"));
}

TEST(BG_MusicManager, PlayMusicClipPlaysFromTheTopAndAMissingClipChangesNothing) {
  SettingsWorld w;
  ASSERT_TRUE(w.world.loadSceneJson("{\"objects\": [" + manager("a", "Music") + "]}"));
  w.step();
  AudioSource& source = w.source("Music");
  auto level1 = song("audio/music_level_1.ogg");
  auto level2 = song("audio/music_level_2.ogg");
  ASSERT_TRUE(level1 && level2);

  BG_MusicManager::Instance->PlayMusicClip(level1);
  // Two seconds of playing move the position far enough that a restart (under 0.1) can't be
  // mistaken for a resume (about 2).
  w.world.stepSeconds(2.0f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_GT(source.time(), 1.5f);

  // The same song again, even after a pause, starts over.
  source.pause();
  BG_MusicManager::Instance->PlayMusicClip(level1);
  w.step();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_LT(source.time(), 0.1f);

  BG_MusicManager::Instance->PlayMusicClip(level2);
  w.step();
  // Exactly one sounding entry means level 2 replaced level 1 instead of playing on top of it.
  ASSERT_EQ(w.audio().sounding().size(), 1u);
  EXPECT_EQ(w.audio().sounding()[0].clip, "audio/music_level_2.ogg");

  BG_MusicManager::Instance->PlayMusicClip(nullptr);
  w.step();
  EXPECT_EQ(source.clip, level2);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(w.world.log().countLevel(LogLevel::Warning), 0);

  BG_MusicManager::Instance->StopMusic();
  w.step();
  EXPECT_FALSE(source.isPlaying());
  // Level 1 counts two starts, the first call and the one after the pause. Level 2 stays at one,
  // so the null clip did not restart it.
  EXPECT_EQ(w.audio().timesPlayed("audio/music_level_1.ogg"), 2);
  EXPECT_EQ(w.audio().timesPlayed("audio/music_level_2.ogg"), 1);
}
