/*
 * Runs a spawner as one routine: draw the number of waves, test the setup once, then place a
 * purple and a red copy per wave until Hostage_Count reaches Hostage_Number. The drawn spots, the
 * counter and the target are all fields of the component, so the routine keeps its progress there
 * across waits. Each copy goes through placeHostage together with the radar.
 */
#include "game/mission/hostage2_spawn.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/math/vector3.h"
#include "game/mission/hostage_radar.h"
#include "game/mission/hostage_wave.h"

void Hostage2Spawn::start() { startRoutine(Hostage_Drop()); }

engine::Routine Hostage2Spawn::Hostage_Drop() {
  // The upper bound is excluded: the defaults 1 and 2 always draw 1, so one wave and two hostages.
  Hostage_Number = engine::Random::range(Min_Number, Max_Number);
  if (Hostage_Count >= Hostage_Number) co_return;
  if (!hostageWaveReady(
          *this, "Hostage2Spawn",
          {{"PurpleHostage_Count", &PurpleHostage_Count}, {"RedHostage_Count", &RedHostage_Count}},
          {bottomLeft_xLine, upperRight_xLine, bottomLeft_zLine, upperRight_zLine}))
    co_return;

  // The two spots are drawn independently, so both copies of a wave can land on the same metre.
  while (Hostage_Count < Hostage_Number) {
    xPos = engine::Random::range(bottomLeft_xLine, upperRight_xLine);
    zPos = engine::Random::range(bottomLeft_zLine, upperRight_zLine);
    xPosi = engine::Random::range(bottomLeft_xLine, upperRight_xLine);
    zPosi = engine::Random::range(bottomLeft_zLine, upperRight_zLine);

    // Tested again every wave because a template can vanish during the wait, and both are
    // dereferenced just below.
    if (!PurpleHostage_Count || !RedHostage_Count) co_return;
    HostageRadar* radar = minimapHostageMarkers.get();
    placeHostage(*PurpleHostage_Count,
                 engine::Vector3(static_cast<float>(xPos), yPos, static_cast<float>(zPos)), radar);
    placeHostage(*RedHostage_Count,
                 engine::Vector3(static_cast<float>(xPosi), yPos, static_cast<float>(zPosi)), radar);

    co_await engine::wait(kWaveInterval);
    // Counted after the wait, so the last wave also holds the routine for ten seconds before the
    // loop ends.
    ++Hostage_Count;
  }
}

void Hostage2Spawn::reflect(engine::TypeBuilder<Hostage2Spawn>& t) {
  t.field("PurpleHostage_Count", &Hostage2Spawn::PurpleHostage_Count)
      .field("RedHostage_Count", &Hostage2Spawn::RedHostage_Count)
      .field("minimapHostageMarkers", &Hostage2Spawn::minimapHostageMarkers)
      .field("xPosi", &Hostage2Spawn::xPosi)
      .field("xPos", &Hostage2Spawn::xPos)
      .field("yPos", &Hostage2Spawn::yPos)
      .field("zPosi", &Hostage2Spawn::zPosi)
      .field("zPos", &Hostage2Spawn::zPos)
      .field("Hostage_Count", &Hostage2Spawn::Hostage_Count)
      .field("upperRight_zLine", &Hostage2Spawn::upperRight_zLine)
      .field("upperRight_xLine", &Hostage2Spawn::upperRight_xLine)
      .field("bottomLeft_xLine", &Hostage2Spawn::bottomLeft_xLine)
      .field("bottomLeft_zLine", &Hostage2Spawn::bottomLeft_zLine)
      .field("Hostage_Number", &Hostage2Spawn::Hostage_Number)
      .field("Min_Number", &Hostage2Spawn::Min_Number)
      .field("Max_Number", &Hostage2Spawn::Max_Number);
}
