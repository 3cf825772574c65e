// PlayerManager: the player's health for one level, and everything the player feels of it.
// Damage (TakeDamage, from enemies, grenades and the level timer) lowers health by twice the
// amount dealt and answers with a short red hit flash, a blood overlay that grows more opaque
// as health falls, and a breathing loop that starts at 90 health and quickens towards death;
// Hurt() plays a hurt sound that never repeats the previous one. After a one-second pause
// without hits health regenerates slowly and snaps to full when it gets within 1 of the
// maximum. At 0 the player dies: the death animations, the music stops, the death blood effect
// and the game-over sequence of the RespawningSystem. It also counts the hostages reached.
//
// Lifecycle: Instance is taken at creation (the newest level's manager wins); isGameOver is
// class-wide and cleared before the manager's first frame, so each level (and each respawn)
// starts alive. Main thread only.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class Image;
}  // namespace engine
class DamageDirectionMarker;
class HealthBar;
class RespawningSystem;

class PlayerManager : public engine::Behaviour {
 public:
  static inline engine::ClassWide<engine::Ref<PlayerManager>> Instance;

  engine::Ref<RespawningSystem> respawnSystem;
  // Set when health reaches 0; cleared before a level's first frame.
  static inline engine::ClassWide<bool> isGameOver{false};
  int Hostages_Count = 0;
  int Hostages = 0;                  // hostages reached during this level
  float currentPlayerHealth = 0.0f;  // may go below 0
  int maximumPlayerHealth = 100;
  engine::Ref<HealthBar> healthBar;
  engine::Ref<engine::GameObject> deathbloodSplatter;         // shown on death
  engine::Ref<engine::Image> hitbloodSplatter_Image;          // the blood overlay: only its alpha changes
  engine::Ref<engine::Image> hit_Image;                       // the hit flash, enabled for hit_timer
  float hit_timer = 0.25f;                                    // seconds of game time
  std::vector<std::shared_ptr<engine::AudioClip>> hurtSound;  // slot 0 holds the clip played last
  std::shared_ptr<engine::AudioClip> Breathing;
  engine::Ref<engine::AudioSource> breathing_AudioSource;
  engine::Ref<engine::AudioSource> m_AudioSource;  // the player's own source, taken at start
  bool isBreathing = false;
  int reGenerate = 1;  // health per second
  bool canreGenerate = false;
  float healCooldown = 1.0f;      // counts up by the frame time while startCoolDown
  float maxHealCoolDown = -1.0f;  // the clock restarts here: a cooldown of 1 second
  bool startCoolDown = false;
  engine::Ref<engine::Animator> playerDeath;        // receives "Player_Death"
  engine::Ref<engine::Animator> Character;          // the arms in hand, receives "FPS_Death"
  engine::Ref<DamageDirectionMarker> damageMarker;  // the HUD's hit-direction arrows; optional

  void awake() override;
  void start() override;
  void update() override;

  // Lowers health by 2 × damageAmount, then the hit feedback and, at 0 or below, the death.
  void TakeDamage(int damageAmount);
  // The same, from an attacker standing at `attacker`: the damage marker points there. A plain
  // TakeDamage lets the marker take the nearest enemy as the source.
  void TakeDamageFrom(int damageAmount, const engine::Vector3& attacker);
  // Plays a hurt sound on the player's source, never the one played last.
  void Hurt();
  // The player reached a hostage.
  void Hostage();

  static constexpr const char* kTypeName = "PlayerManager";
  static void reflect(engine::TypeBuilder<PlayerManager>& t);

 private:
  engine::Routine HitFlash();
  void updateOverlay();
  void updateBreathing();
  void findCharacter(const char* tag);

  bool warnedFewHurtSounds_ = false;
  engine::Vector3 hitSource_{};
  bool hasHitSource_ = false;
};
