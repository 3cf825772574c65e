/*
 * Runs the four-template spawner as a single routine launched by start(). It fixes the wave count,
 * checks templates and rectangle once, then repeats draw, place, wait and count. Spots and
 * counters live in fields, while the radar pointer and the helper lambdas are made afresh in each
 * wave and not used after its wait.
 */
#include "game/mission/hostage_spawn.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/math/vector3.h"
#include "game/mission/hostage_radar.h"
#include "game/mission/hostage_wave.h"

void HostageSpawn::start() { startRoutine(EnemyDrop()); }

engine::Routine HostageSpawn::EnemyDrop() {
  // Drawn once per run. The upper bound is excluded, so 1 and 2 give one wave, and 1 and 4 would
  // give one to three.
  HostageNumber = engine::Random::range(Min_Number, Max_Number);
  // Comes before the setup check, so a spawner with no waves due ends without testing its
  // templates. HostageCount is not reset here: starting at 1 with 1 drawn places nothing.
  if (HostageCount >= HostageNumber) co_return;
  if (!hostageWaveReady(*this, "HostageSpawn",
                        {{"Hostage_Purple", &Hostage_Purple},
                         {"Hostage_Purple_2", &Hostage_Purple_2},
                         {"Hostage_Red", &Hostage_Red},
                         {"Hostage_Red_2", &Hostage_Red_2}},
                        {bottomLeft_xLine, upperRight_xLine, bottomLeft_zLine, upperRight_zLine}))
    co_return;

  while (HostageCount < HostageNumber) {
    // Whole metres with the upper edge excluded: edges 3 and 6 give 3, 4 or 5.
    auto x = [&] { return engine::Random::range(bottomLeft_xLine, upperRight_xLine); };
    auto z = [&] { return engine::Random::range(bottomLeft_zLine, upperRight_zLine); };
    // Eight separate draws, an x and a z for each copy. Nothing compares them, so copies may share
    // a spot.
    Purple_xPos = x();
    Purple_zPos = z();
    Purple_xPos_2 = x();
    Purple_zPos_2 = z();
    Red_xPosi = x();
    Red_zPosi = z();
    Red_xPosi_2 = x();
    Red_zPosi_2 = z();

    HostageRadar* radar = minimapHostageMarkers.get();
    // Joins a whole-metre pair with the common height: (4, 7) becomes (4, 0.32, 7) with the
    // default yPos.
    auto at = [&](int px, int pz) {
      return engine::Vector3(static_cast<float>(px), yPos, static_cast<float>(pz));
    };
    // A template removed while the waves run ends them: there is nothing left to copy.
    if (!Hostage_Purple || !Hostage_Purple_2 || !Hostage_Red || !Hostage_Red_2) co_return;
    placeHostage(*Hostage_Purple, at(Purple_xPos, Purple_zPos), radar);
    placeHostage(*Hostage_Purple_2, at(Purple_xPos_2, Purple_zPos_2), radar);
    placeHostage(*Hostage_Red, at(Red_xPosi, Red_zPosi), radar);
    placeHostage(*Hostage_Red_2, at(Red_xPosi_2, Red_zPosi_2), radar);

    co_await engine::wait(kWaveInterval);
    // Raised only after the wait, so HostageCount lags behind the hostages already standing:
    // during the first wave's ten seconds it is still 0.
    ++HostageCount;
  }
}

// Besides the settings, the drawn spots and both wave counters are registered, so they are visible
// by name too.
void HostageSpawn::reflect(engine::TypeBuilder<HostageSpawn>& t) {
  t.field("Hostage_Purple", &HostageSpawn::Hostage_Purple)
      .field("Hostage_Red", &HostageSpawn::Hostage_Red)
      .field("Hostage_Purple_2", &HostageSpawn::Hostage_Purple_2)
      .field("Hostage_Red_2", &HostageSpawn::Hostage_Red_2)
      .field("minimapHostageMarkers", &HostageSpawn::minimapHostageMarkers)
      .field("Purple_xPos", &HostageSpawn::Purple_xPos)
      .field("Purple_zPos", &HostageSpawn::Purple_zPos)
      .field("Purple_xPos_2", &HostageSpawn::Purple_xPos_2)
      .field("Purple_zPos_2", &HostageSpawn::Purple_zPos_2)
      .field("yPos", &HostageSpawn::yPos)
      .field("Red_xPosi", &HostageSpawn::Red_xPosi)
      .field("Red_zPosi", &HostageSpawn::Red_zPosi)
      .field("Red_xPosi_2", &HostageSpawn::Red_xPosi_2)
      .field("Red_zPosi_2", &HostageSpawn::Red_zPosi_2)
      .field("HostageCount", &HostageSpawn::HostageCount)
      .field("upperRight_zLine", &HostageSpawn::upperRight_zLine)
      .field("upperRight_xLine", &HostageSpawn::upperRight_xLine)
      .field("bottomLeft_xLine", &HostageSpawn::bottomLeft_xLine)
      .field("bottomLeft_zLine", &HostageSpawn::bottomLeft_zLine)
      .field("HostageNumber", &HostageSpawn::HostageNumber)
      .field("Min_Number", &HostageSpawn::Min_Number)
      .field("Max_Number", &HostageSpawn::Max_Number);
}
