// What a completed ad gives the player, written into the other subsystems through their
// class-wide instances (each tested for presence: a scene without the piece simply gets less).
// Shared by the ad manager and the mediation manager.
#pragma once

namespace ad_rewards {

// The gun in hand's reserve back to its cap when it stands exactly at the level a reward
// expects (sniper 10 -> 90, rifle 60 -> 180, pistol 12 -> 36); other reserves are left alone.
void refillGunInHandIfAtRewardLevel();
// The gun in hand's reserve to its cap, whatever it holds (pistol for any unknown index).
void refillGunInHand();
// Spray charges 5 or fewer become 20; 2 grenades or fewer become 5.
void refillSprayAndGrenades();
// The full-map reveal, when the level has one.
void revealMap();

}  // namespace ad_rewards
