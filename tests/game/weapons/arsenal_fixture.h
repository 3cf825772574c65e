// Shared set-up of the grenade, spray-marker and shop tests: the weapons world with the
// arsenal, shop and player-health types registered, and fixture objects for a floor, a camera,
// the offer panels and labels.
#pragma once

#include "weapons_fixture.h"

#include <string>

namespace arsenal_test {

// Registers the arsenal, shop and player-health types (once per process).
void registerArsenalTestTypes();

// A 40 m × 40 m floor slab tagged "Ground" whose top is at y = 0, the audio hub, a camera at
// (0, 1.6, 0) looking along +Z with "Hand" under it, the recoil, panels and labels the arsenal
// refers to ("GrenadePanel", "GrenadeCount", "GrenadeOffer", "SprayPanel", "SprayCount",
// "SprayOffer"), each object followed by a comma.
// `boxFloor` false leaves the 40 m box floor out, for scenes that bring their own (a labyrinth).
std::string arsenalBaseObjects(bool boxFloor = true);

// The "Arsenal" object with a Grenade_Throw (the real grenade prefab, a trajectory line) and a
// SprayDecalScript (the real paint mark), both wired to the base objects; extra JSON members go
// into each component.
std::string arsenalObject(const std::string& throwFields = "", const std::string& sprayFields = "");

std::string scene(const std::string& objects);

}  // namespace arsenal_test
