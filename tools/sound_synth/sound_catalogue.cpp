/*
 * Ties each sound's file name, format and description to the recipe that makes it, and turns one
 * entry into finished samples. Small helpers fill in the settings that short effects, long effects
 * and music share, and buildCatalogue gathers their results into one list. Recipes are stored as
 * callables, so building the list synthesises nothing; the work happens when renderSound calls an
 * entry's make. writeSoundSet and checkSoundSet both walk this list, so an entry added here is
 * rendered by one and expected on disk by the other.
 */
#include "tools/sound_synth/sound_catalogue.h"

#include "tools/sound_synth/sound_recipes.h"

namespace engine::sound_synth {

namespace {

// Stops after `make`, so the Vorbis quality and the full sample rate keep the defaults from
// SoundEntry. The initialisers are positional and must follow the field order of the struct.
SoundEntry effect(std::string name, std::string description, std::function<Signal()> make) {
  return {std::move(name), AudioFormat::Wav16, SoundKind::Effect, std::move(description), std::move(make)};
}

// Long one-shots go to Ogg: a few seconds of WAV would outweigh the rest of the set.
SoundEntry longEffect(std::string name, std::string description, std::function<Signal()> make) {
  return {std::move(name),        AudioFormat::OggVorbis, SoundKind::Effect,
          std::move(description), std::move(make),        0.5};
}

SoundEntry music(std::string name, std::string description, std::function<Signal()> make) {
  // The music is dark drones and pads with nothing above 10 kHz worth keeping: half the
  // sample rate halves the files.
  return {std::move(name),        AudioFormat::OggVorbis, SoundKind::Music,
          std::move(description), std::move(make),        0.3,
          kSampleRate / 2};
}

// List order is also the order of rendering and of the README rows. Names must stay unique,
// because each one becomes a file name and a duplicate would overwrite the earlier sound.
std::vector<SoundEntry> buildCatalogue() {
  std::vector<SoundEntry> set;
  set.push_back(
      effect("pistol_shot", "Pistol shot: short, snappy crack with a light slide clack", pistolShot));
  set.push_back(effect("rifle_shot", "Rifle shot: fuller body, bolt-carrier clack, longer tail", rifleShot));
  set.push_back(effect("sniper_shot",
                       "Sniper rifle shot: supersonic crack, deep boom, echoes down the corridors",
                       sniperShot));
  set.push_back(effect("soldier_shot", "Enemy soldier's rifle, heard from down a corridor", soldierShot));
  set.push_back(effect("pistol_reload", "Pistol reload: magazine out and in, slide released", pistolReload));
  set.push_back(effect("rifle_reload", "Rifle reload: magazine out, new magazine locked in, charging handle",
                       rifleReload));
  set.push_back(effect("sniper_reload",
                       "Sniper rifle reload: bolt back, magazine swapped, bolt forward and down",
                       sniperReload));
  set.push_back(effect("sniper_bolt", "Sniper rifle bolt cycled between shots", sniperBolt));
  set.push_back(effect("empty_click", "Dry fire: trigger and hammer on an empty chamber", emptyClick));
  // The lambdas in these loops capture `v` by value: they run long after the loop has ended, when
  // a reference would dangle. Counting starts at 1 because the recipes number their variants that
  // way.
  for (int v = 1; v <= 4; ++v) {
    set.push_back(effect("footstep_ground_" + std::to_string(v),
                         "Footstep on the labyrinth's packed floor, variant " + std::to_string(v),
                         [v] { return footstepGround(v); }));
  }
  for (int v = 1; v <= 4; ++v) {
    set.push_back(effect("footstep_grass_" + std::to_string(v),
                         "Footstep on grass, variant " + std::to_string(v),
                         [v] { return footstepGrass(v); }));
  }
  // One pass adds all three surfaces, so the list runs gravel_1, mud_1, stone_1, gravel_2 and so
  // on.
  for (int v = 1; v <= 3; ++v) {
    const std::string n = std::to_string(v);
    set.push_back(effect("footstep_gravel_" + n, "Footstep on gravel, variant " + n,
                         [v] { return footstepGravel(v); }));
    set.push_back(
        effect("footstep_mud_" + n, "Footstep in mud, variant " + n, [v] { return footstepMud(v); }));
    set.push_back(effect("footstep_stone_" + n, "Footstep on stone slabs, variant " + n,
                         [v] { return footstepStone(v); }));
  }
  set.push_back(effect("jump", "Jump take-off: scuff, kit whoosh, effort breath", jump));
  set.push_back(effect("landing", "Landing: heavy double thud, grit and gear rattle", landing));
  const char* cries[3] = {"Player hurt cry: a strained \"ugh\"", "Player hurt cry: a sharp \"ah\"",
                          "Player hurt cry: a winded \"oof\" over the blow's thud"};
  // `v` is 1 to 3 and indexes `cries` as 0 to 2, so another variant needs another text in the
  // array as well as a higher bound.
  for (int v = 1; v <= 3; ++v) {
    set.push_back(effect("hurt_" + std::to_string(v), cries[v - 1], [v] { return hurt(v); }));
  }
  // Written out in full because the helpers only make effects and music. The Loop kind makes
  // loops() true, which turns on the seam test in checkSoundSet; the sample rate stays at the
  // default, so renderSound does not halve it.
  set.push_back({"breathing_loop", AudioFormat::OggVorbis, SoundKind::Loop,
                 "Heavy breathing, two breaths, seamless loop (the game raises its pitch as "
                 "health falls)",
                 breathingLoop, 0.5});
  set.push_back(effect("grenade_bounce_ground", "Grenade bouncing on the floor", grenadeBounceGround));
  set.push_back(effect("grenade_bounce_wall", "Grenade bouncing off a stone wall", grenadeBounceWall));
  set.push_back(
      longEffect("explosion", "Grenade explosion: crack, deep boom, debris, long rumble", explosion));
  set.push_back(effect("spray_hiss", "Spray can: ball rattle, valve, pressurised hiss", sprayHiss));
  for (int v = 1; v <= 2; ++v) {
    set.push_back(
        longEffect("enemy_roar_" + std::to_string(v),
                   v == 1 ? "Enemy roar: deep bellow, distant" : "Enemy roar: rising screech-growl, distant",
                   [v] { return enemyRoar(v); }));
  }
  set.push_back(effect("enemy_attack", "Enemy attack: snarl and weapon swing", enemyAttack));
  for (int v = 1; v <= 3; ++v) {
    set.push_back(effect("enemy_footstep_" + std::to_string(v),
                         "Heavy clawed enemy footstep, variant " + std::to_string(v),
                         [v] { return enemyFootstep(v); }));
  }
  for (int v = 1; v <= 2; ++v) {
    set.push_back(effect("sword_hit_" + std::to_string(v),
                         "Enemy blade striking the player, variant " + std::to_string(v),
                         [v] { return swordHit(v); }));
  }
  set.push_back(longEffect("door_move", "Heavy door or gate: hinge creak, drag, stop clunk", doorMove));
  set.push_back(longEffect("wall_move", "Stone wall sliding: grinding, rumble, resting thud", wallMove));
  set.push_back({"final_countdown", AudioFormat::OggVorbis, SoundKind::Loop,
                 "Final countdown: 17 s, a tick per second, heartbeat, dissonant drone; "
                 "seamless loop",
                 finalCountdown, 0.4});
  set.push_back(effect("ui_click", "Interface button click", uiClick));
  set.push_back(music("music_menu", "Main menu music: slow A minor chords, echoing bells", musicMenu));
  // `make` takes no arguments, so a lambda fixes the level number; musicMenu needs none and is
  // passed directly.
  set.push_back(music("music_level_1",
                      "Level music 1: low D drone, creeping minor second, wind, distant clanks",
                      [] { return musicLevel(1); }));
  set.push_back(music("music_level_2", "Level music 2: E drone against its tritone, slow pulse, glassy highs",
                      [] { return musicLevel(2); }));
  set.push_back(music("music_level_3", "Level music 3: C-sharp minor swells, deep bells, scraping metal",
                      [] { return musicLevel(3); }));
  return set;
}

}  // namespace

// The function-local static is built on the first call, and later calls return the same list, so
// references to its entries stay valid while the program runs.
const std::vector<SoundEntry>& soundCatalogue() {
  static const std::vector<SoundEntry> catalogue = buildCatalogue();
  return catalogue;
}

Signal renderSound(const SoundEntry& entry) {
  // An entry without a recipe yields an empty signal, since calling an empty std::function would
  // throw.
  Signal signal = entry.make ? entry.make() : Signal{};
  // Recipes work at 44100 Hz, so an entry marked 22050 has to be converted here to match the rate
  // writeSoundSet gives the file. Passing loops() makes the filter wrap around the ends and keeps
  // the seam intact.
  if (entry.sampleRate == kSampleRate / 2) signal = halveSampleRate(signal, entry.loops());
  // Comes last because the low-pass in halveSampleRate can change the peak. -1 dBFS is about 0.89
  // of full scale, below the 0.999 at which measureSound counts a sample as full scale.
  normalisePeak(signal, -1.0);
  return signal;
}

}  // namespace engine::sound_synth
