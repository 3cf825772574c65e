// Sound: a spawned object plays the sound source it carries before its first frame.
#include "settings_fixture.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/io/asset_database.h"
#include "game/settings/sound.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace settings_test;

// Both tests step a small world and judge the outcome by the audio system's record of plays and by
// the log. The first clones an inactive template, which has to stay silent while its copy plays;
// the second loads an object that has no source at all.
TEST(Sound, EachSpawnedCopyPlaysItsOwnSourceOnce) {
  SettingsWorld w;
  // An inactive template, as a spawner keeps it: it never plays itself.
  GameObject* casing = w.world.create("Casing");
  casing->setActive(false);
  auto* source = casing->addComponent<AudioSource>();
  source->clip = AssetDatabase::instance().load<AudioClip>("audio/empty_click.wav");
  // With playOnAwake off the source doesn't start by itself, so the play counted below has to come
  // from the Sound component.
  source->playOnAwake = false;
  casing->addComponent<::Sound>();
  w.step();
  EXPECT_TRUE(w.audio().played().empty());

  GameObject* copy = w.engine().instantiate(*casing);
  copy->setActive(true);
  // Five frames rather than one, so a sound started again on a later frame would push the count
  // above 1.
  w.step(5);
  EXPECT_EQ(w.audio().timesPlayed("audio/empty_click.wav"), 1);
  EXPECT_EQ(w.audio().played()[0].source, copy->name());
  EXPECT_EQ(copy->getComponent<::Sound>()->shell.get(), copy->getComponent<AudioSource>());
}

TEST(Sound, AnObjectWithoutASourceWarnsAndStaysSilent) {
  SettingsWorld w;
  ASSERT_TRUE(w.world.loadSceneJson(R"({"objects": [
    { "name": "Mute", "components": [ { "type": "Sound" } ] } ]})"));
  w.step();
  EXPECT_EQ(w.world.log().count(LogLevel::Warning,
                                "Sound on 'Mute' has no AudioSource to play; add one to its object"),
            1);
  EXPECT_EQ(w.world.log().countLevel(LogLevel::Error), 0);
  EXPECT_TRUE(w.audio().played().empty());
}
