// AudioListener: where 3D sounds are heard from, how they fade with distance, which listener
// hears when there are several, and the master volume.
#include "audio_test_support.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::AudioWorld;
using test::tone;

// The transform is set before the component is added, so the listener is already in place and
// turned when it joins the audio system.
AudioListener* listenerAt(AudioWorld& w, const std::string& name, Vector3 position, float yaw = 0.0f) {
  GameObject* go = w.engine.createGameObject(name);
  go->transform().setPosition(position);
  go->transform().setEulerAngles({0.0f, yaw, 0.0f});
  return go->addComponent<AudioListener>();
}

// Turning a vector by a yaw leaves tiny remainders where the exact answer is 0, so the components
// are compared within a tolerance.
void expectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(AudioListener, SoundsAreHeardFromTheListenersPositionAndFacing) {
  struct Case {
    const char* what;
    float listenerYaw;
    Vector3 source;
    float spatialBlend;
    // Seen from the listener: +X is its right, +Y up and +Z ahead. With a yaw of 90 degrees the
    // listener faces world +X, so a source at world +Z comes out as (-1, 0, 0).
    Vector3 direction;
    // Full up to minDistance, then minDistance / distance, shifted and scaled to reach 0 at
    // maxDistance. At distance 2 that is (1/2 - 1/10) / (1 - 1/10), about 0.444. The spatial blend
    // mixes this with the constant 1 of a 2D sound, so a half-blended source out of range gets
    // 0.5.
    float attenuation;
  };
  // Listener at (0, 0, 0) unless turned; minDistance 1, maxDistance 10.
  const Case cases[] = {
      {"ahead", 0.0f, {0, 0, 1}, 1.0f, {0, 0, 1}, 1.0f},
      {"to the right", 0.0f, {0.5f, 0, 0}, 1.0f, {1, 0, 0}, 1.0f},
      {"above", 0.0f, {0, 1, 0}, 1.0f, {0, 1, 0}, 1.0f},
      {"ahead of a listener turned right is on its left", 90.0f, {0, 0, 1}, 1.0f, {-1, 0, 0}, 1.0f},
      {"behind a listener turned around is ahead", 180.0f, {0, 0, -1}, 1.0f, {0, 0, 1}, 1.0f},
      {"at twice the minimum distance", 0.0f, {0, 0, 2}, 1.0f, {0, 0, 1}, (0.5f - 0.1f) / 0.9f},
      {"silent at the maximum distance", 0.0f, {0, 0, 10}, 1.0f, {0, 0, 1}, 0.0f},
      {"silent beyond it", 0.0f, {0, 0, 40}, 1.0f, {0, 0, 1}, 0.0f},
      {"a 2D sound ignores distance and direction", 0.0f, {40, 0, 0}, 0.0f, {0, 0, 0}, 1.0f},
      {"half 2D is half faded", 0.0f, {40, 0, 0}, 0.5f, {1, 0, 0}, 0.5f},
      {"at the listener there is no direction", 0.0f, {0, 0, 0}, 1.0f, {0, 0, 0}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioWorld w;
    listenerAt(w, "Camera", {0, 0, 0}, c.listenerYaw);
    AudioSource* s = w.source("Enemy");
    s->transform().setPosition(c.source);
    s->spatialBlend = c.spatialBlend;
    s->minDistance = 1.0f;
    s->maxDistance = 10.0f;
    s->playOneShot(tone("enemy_roar", 1.0));
    // No frame has run yet, so direction and attenuation must already be right when the voice
    // starts. The live voice and the recording are both checked.
    auto sounding = w.audio->sounding();
    ASSERT_EQ(sounding.size(), 1u);
    expectNear(sounding[0].params.direction, c.direction);
    EXPECT_NEAR(sounding[0].params.attenuation, c.attenuation, 1e-5f);
    EXPECT_NEAR(w.audio->played()[0].attenuation, c.attenuation, 1e-5f);
  }
}

TEST(AudioListener, AMovingSourceIsFollowedEveryFrame) {
  AudioWorld w;
  // The listener stands away from the origin so that only a relative direction passes: a source at
  // (7, 0, 10) lies at (-3, 0, 0) from here.
  listenerAt(w, "Camera", {10, 0, 10});
  AudioSource* s = w.source("Enemy", tone("enemy_footstep", 1.0));
  s->spatialBlend = 1.0f;
  s->transform().setPosition({10, 0, 12});
  s->play();
  expectNear(w.audio->sounding()[0].params.direction, {0, 0, 1});

  s->transform().setPosition({7, 0, 10});
  // Moving the transform alone does not change the voice; the tick carries the new position over.
  w.step();
  expectNear(w.audio->sounding()[0].params.direction, {-1, 0, 0});
}

TEST(AudioListener, TheNewestListenerHearsAndTheOthersWait) {
  AudioWorld w;
  LogCapture log;
  AudioListener* menuCamera = listenerAt(w, "MenuCamera", {0, 0, 0});
  EXPECT_EQ(w.audio->activeListener(), menuCamera);
  EXPECT_EQ(log.countLevel(LogLevel::Warning), 0);

  // Both cameras stand at the same point and differ only in yaw, so the direction of one sound
  // tells which of them is hearing: -Z for this one, +Z for the menu camera.
  AudioListener* playerCamera = listenerAt(w, "PlayerCamera", {0, 0, 0}, 180.0f);
  EXPECT_EQ(w.audio->activeListener(), playerCamera);
  EXPECT_EQ(log.countContaining("There are 2 audio listeners enabled; only the one on 'PlayerCamera' hears"),
            1);

  AudioSource* s = w.source("Roar", tone("enemy_roar", 1.0));
  s->spatialBlend = 1.0f;
  s->transform().setPosition({0, 0, 5});
  s->play();
  expectNear(w.audio->sounding()[0].params.direction, {0, 0, -1});

  playerCamera->setEnabled(false);
  w.step();
  EXPECT_EQ(w.audio->activeListener(), menuCamera);
  expectNear(w.audio->sounding()[0].params.direction, {0, 0, 1});

  destroy(menuCamera->gameObject());
  // The player camera is still disabled, so destroying the other one leaves no listener. The
  // source moves to +X to give a direction that neither camera produced before.
  s->transform().setPosition({3, 0, 0});
  w.step();
  EXPECT_EQ(w.audio->activeListener(), nullptr);
  SCOPED_TRACE("with no listener, heard from the origin");
  expectNear(w.audio->sounding()[0].params.direction, {1, 0, 0});

  playerCamera->setEnabled(true);
  EXPECT_EQ(log.countLevel(LogLevel::Warning), 1) << "one listener again: nothing to warn about";
}

TEST(AudioListener, TheMasterVolumeIsResetForEveryRun) {
  {
    AudioWorld w;
    // The volume is a static member and outlives the world it was set in. The next AudioWorld has
    // to bring it back to 1, or a quiet setting would leak into every later test that checks a
    // volume.
    AudioListener::volume = 0.25f;
  }
  AudioWorld w;
  EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
}

}  // namespace
}  // namespace engine
