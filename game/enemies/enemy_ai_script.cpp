/*
 * Plays an enemy's attack, footstep and roar sounds, turns it to the player on a shot, and removes
 * its body after a delay. The attack methods also reset the idle timer of the despawn component,
 * while footsteps and roars leave it running. All sounds share the one audio source fetched at
 * start.
 */
#include "game/enemies/enemy_ai_script.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/common/sound_pick.h"
#include "game/enemies/enemy_auto_despawn.h"

// Overwrites both references with what this object carries; the methods below check them and skip
// their part when one is missing.
void EnemyAIScript::start() {
  m_AudioSource = getComponent<engine::AudioSource>();
  autoDespawn = getComponent<EnemyAutoDespawn>();
}

void EnemyAIScript::Shoot() {
  playAttack();
  // Without a tagged player the enemy keeps its facing, yet the sound and the timer reset still
  // happen.
  if (engine::GameObject* target = engine::findWithTag("Player")) {
    player = &target->transform();
    transform().lookAt(target->transform().position());
  }
  refreshIdleTimer();
}

void EnemyAIScript::Angry() {
  playAttack();
  refreshIdleTimer();
}

void EnemyAIScript::DestroyBody() { engine::destroy(gameObject(), kBodyRemovalDelay); }

void EnemyAIScript::RandomFT() { playPicked(FootSteps_); }

void EnemyAIScript::IdleRoar() { playPicked(Roar); }

// Assigns the source's own clip and starts it, unlike the one-shots in playPicked, which leave
// that clip alone.
void EnemyAIScript::playAttack() {
  engine::AudioSource* source = m_AudioSource.get();
  if (!source || !Attack) return;
  source->clip = Attack;
  source->play();
}

void EnemyAIScript::refreshIdleTimer() {
  if (EnemyAutoDespawn* despawn = autoDespawn.get()) despawn->idleTimer = 0.0f;
}

// The list is taken by reference because the pick reorders it. An empty list or an empty chosen
// slot plays nothing.
void EnemyAIScript::playPicked(std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
  engine::AudioSource* source = m_AudioSource.get();
  if (!source) return;
  std::shared_ptr<engine::AudioClip> clip = pickWithoutRepeat(clips);
  if (clip) source->playOneShot(clip);
}

void EnemyAIScript::reflect(engine::TypeBuilder<EnemyAIScript>& t) {
  t.field("player", &EnemyAIScript::player);
  t.field("FootSteps_", &EnemyAIScript::FootSteps_);
  t.field("Roar", &EnemyAIScript::Roar);
  t.field("Attack", &EnemyAIScript::Attack);
  t.field("m_AudioSource", &EnemyAIScript::m_AudioSource);
  t.field("autoDespawn", &EnemyAIScript::autoDespawn);
  t.op("Shoot", &EnemyAIScript::Shoot);
  t.op("Angry", &EnemyAIScript::Angry);
  t.op("DestroyBody", &EnemyAIScript::DestroyBody);
  t.op("RandomFT", &EnemyAIScript::RandomFT);
  t.op("IdleRoar", &EnemyAIScript::IdleRoar);
}
