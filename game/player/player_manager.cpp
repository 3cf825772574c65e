#include "game/player/player_manager.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "game/common/sound_pick.h"
#include "game/player/damage_direction_marker.h"
#include "game/player/health_bar.h"
#include "game/player/respawning_system.h"
#include "game/settings/bg_music_manager.h"
#include "game/weapons/weapon_controller.h"

#include <algorithm>

namespace {

// Breathing starts at this much health (absolute, not a share of the maximum).
constexpr float kBreathingHealth = 90.0f;

}  // namespace

void PlayerManager::awake() { Instance = this; }

void PlayerManager::start() {
  findCharacter("pistolCharacter");
  isGameOver = false;
  currentPlayerHealth = static_cast<float>(maximumPlayerHealth);
  m_AudioSource = getComponent<engine::AudioSource>();
  healthBar->SetMaxHealth(maximumPlayerHealth);
}

void PlayerManager::findCharacter(const char* tag) {
  // Only the arms of the gun in hand are active, so the active object with the tag is the one
  // the player sees.
  if (engine::GameObject* go = engine::findWithTag(tag)) Character = go->getComponent<engine::Animator>();
}

void PlayerManager::update() {
  int weapon = WeaponController::currentWeaponIndex;
  findCharacter(weapon == 2 ? "sniperCharacter" : weapon == 1 ? "rifleCharacter" : "pistolCharacter");

  healthBar->SetHealth(currentPlayerHealth);

  // A dead player does not heal: a hit that left exactly 0 started a cooldown, and health
  // creeping back above 0 would refill the bar on the game-over screen and let attackers that
  // spare a player at 0 open fire again (each hit restarting the slow motion).
  if (startCoolDown && !isGameOver) {
    healCooldown += engine::Time::deltaTime();
    if (healCooldown >= 0.0f) {
      startCoolDown = false;
      canreGenerate = true;
    }
  }

  if (canreGenerate && !isGameOver) {
    if (currentPlayerHealth <= static_cast<float>(maximumPlayerHealth) - 1.0f) {
      currentPlayerHealth += engine::Time::deltaTime() * static_cast<float>(reGenerate);
      updateOverlay();
    } else {
      // Within 1 of full: stop and snap to the maximum exactly.
      canreGenerate = false;
      healCooldown = maxHealCoolDown;
      currentPlayerHealth = static_cast<float>(maximumPlayerHealth);
    }
  }

  // Once dead the overlay keeps the opacity it had at the moment of death.
  if (!isGameOver) updateOverlay();

  updateBreathing();
}

void PlayerManager::updateOverlay() {
  if (!hitbloodSplatter_Image) return;
  float share =
      maximumPlayerHealth > 0 ? currentPlayerHealth / static_cast<float>(maximumPlayerHealth) : 0.0f;
  // Fully clear at full health, fully opaque at 0; health outside 0..max stays at the ends.
  hitbloodSplatter_Image->color.a = std::clamp(1.0f - share, 0.0f, 1.0f);
}

void PlayerManager::updateBreathing() {
  float health = currentPlayerHealth;
  if (health > 0.0f && health <= kBreathingHealth) {
    if (!breathing_AudioSource) return;
    if (!isBreathing) {
      isBreathing = true;
      breathing_AudioSource->clip = Breathing;
      breathing_AudioSource->loop = true;
      breathing_AudioSource->play();
    }
    float share = maximumPlayerHealth > 0 ? health / static_cast<float>(maximumPlayerHealth) : 0.0f;
    // 2.2 near death, 0.8 at full health: the breath quickens as health drops.
    breathing_AudioSource->pitch = 2.2f - 1.4f * std::clamp(share, 0.0f, 1.0f);
  } else if (health > kBreathingHealth && isBreathing) {
    isBreathing = false;
    if (!breathing_AudioSource) return;
    breathing_AudioSource->stop();
    breathing_AudioSource->loop = false;
  }
  // At 0 or below nothing changes: a running loop keeps its last pitch.
}

void PlayerManager::TakeDamageFrom(int damageAmount, const engine::Vector3& attacker) {
  hitSource_ = attacker;
  hasHitSource_ = true;
  TakeDamage(damageAmount);
}

void PlayerManager::TakeDamage(int damageAmount) {
  currentPlayerHealth -= 2.0f * static_cast<float>(damageAmount);
  if (DamageDirectionMarker* marker = damageMarker.get()) {
    if (hasHitSource_)
      marker->showHitFrom(hitSource_);
    else
      marker->showHit();
  }
  hasHitSource_ = false;

  if (currentPlayerHealth <= 0.0f) {
    isGameOver = true;
    if (Character) Character->setTrigger("FPS_Death");
    if (playerDeath) playerDeath->setTrigger("Player_Death");
  }

  // Every hit on a dead player runs the death again: a fresh game-over sequence each time.
  if (isGameOver) {
    if (BG_MusicManager::Instance) BG_MusicManager::Instance->StopMusic();
    if (deathbloodSplatter) deathbloodSplatter->setActive(true);
    RespawningSystem& respawn = *respawnSystem;
    respawn.startRoutine(respawn.Death_TimesUp());
  }

  // A hit that leaves exactly 0 still flashes; one that goes below 0 does not.
  if (currentPlayerHealth >= 0.0f) {
    canreGenerate = false;
    startRoutine(HitFlash());
    updateOverlay();
    // Regeneration waits for a full cooldown after the last hit.
    startCoolDown = true;
    healCooldown = maxHealCoolDown;
  }
}

engine::Routine PlayerManager::HitFlash() {
  if (hit_Image) hit_Image->setEnabled(true);
  co_await engine::wait(hit_timer);
  // Each flash ends on its own time, even while a later one is still running.
  if (hit_Image) hit_Image->setEnabled(false);
}

void PlayerManager::Hurt() {
  if (hurtSound.size() < 2 && !warnedFewHurtSounds_) {
    warnedFewHurtSounds_ = true;
    engine::Log::warning("PlayerManager on '{}' needs at least two hurt sounds to pick from; it has {}",
                         gameObject().name(), hurtSound.size());
  }
  std::shared_ptr<engine::AudioClip> clip = pickWithoutRepeat(hurtSound);
  if (!clip || !m_AudioSource) return;
  m_AudioSource->clip = clip;
  m_AudioSource->playOneShot(clip);
}

void PlayerManager::Hostage() {
  Hostages_Count = 1;
  Hostages += 1;
}

void PlayerManager::reflect(engine::TypeBuilder<PlayerManager>& t) {
  t.classWide("Instance", Instance).classWide("isGameOver", isGameOver);
  t.field("respawnSystem", &PlayerManager::respawnSystem)
      .field("Hostages_Count", &PlayerManager::Hostages_Count)
      .field("Hostages", &PlayerManager::Hostages)
      .field("currentPlayerHealth", &PlayerManager::currentPlayerHealth)
      .field("maximumPlayerHealth", &PlayerManager::maximumPlayerHealth)
      .field("healthBar", &PlayerManager::healthBar)
      .field("damageMarker", &PlayerManager::damageMarker)
      .field("deathbloodSplatter", &PlayerManager::deathbloodSplatter)
      .field("hitbloodSplatter_Image", &PlayerManager::hitbloodSplatter_Image)
      .field("hit_Image", &PlayerManager::hit_Image)
      .field("hit_timer", &PlayerManager::hit_timer)
      .field("hurtSound", &PlayerManager::hurtSound)
      .field("Breathing", &PlayerManager::Breathing)
      .field("breathing_AudioSource", &PlayerManager::breathing_AudioSource)
      .field("m_AudioSource", &PlayerManager::m_AudioSource)
      .field("isBreathing", &PlayerManager::isBreathing)
      .field("reGenerate", &PlayerManager::reGenerate)
      .field("canreGenerate", &PlayerManager::canreGenerate)
      .field("healCooldown", &PlayerManager::healCooldown)
      .field("maxHealCoolDown", &PlayerManager::maxHealCoolDown)
      .field("startCoolDown", &PlayerManager::startCoolDown)
      .field("playerDeath", &PlayerManager::playerDeath)
      .field("Character", &PlayerManager::Character);
  t.op("TakeDamage", &PlayerManager::TakeDamage)
      .op("Hurt", &PlayerManager::Hurt)
      .op("Hostage", &PlayerManager::Hostage);
}
