// The blood decal under a dead enemy: which ray finds the ground, where and how the decal lies,
// and when it comes and goes.
#include "enemies_fixture.h"

#include "engine/render/decal.h"
#include "game/enemies/blood_decal.h"
#include "game/enemies/enemies_health.h"
#include "game/enemies/enemy_damage.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

using namespace engine;
using namespace enemies_test;

namespace {

// The body has no collider, so a ray for the ground cannot hit the body itself. It stands off the
// origin at x = 1, z = 2, which lets the position checks tell a decal under the body from one left
// at the ground's centre.
std::string bodyJson(const char* type, float height) {
  return fmt::format(R"({{ "id": "body", "name": "Body", "transform": {{ "position": [1, {}, 2] }},
      "components": [ {{ "type": "{}", "DecalObject": "prefabs/effects/blood_decal.json" }} ] }})",
                     height, type);
}

// A 10 cm ledge whose top is at y = `top`, over the body.
std::string ledgeJson(float top) {
  // The position is the box's centre, so half the thickness comes off: a top at 1.3 puts the
  // centre at 1.25 and the underside at 1.2.
  return fmt::format(R"({{ "name": "Ledge", "transform": {{ "position": [0, {}, 0] }},
      "components": [ {{ "type": "BoxCollider", "size": [6, 0.1, 6] }} ] }})",
                     top - 0.05f);
}

// The body must carry one of the two health components, since the second branch uses its result
// without a check.
void kill(GameObject* body) {
  if (auto* melee = body->getComponent<EnemiesHealth>())
    melee->TakeDamage(1000);
  else
    body->getComponent<EnemyDamage>()->TakeDamage(1000);
}

}  // namespace

TEST(BloodDecal, LiesOnTheGroundTheEnemysRaysFind) {
  struct Case {
    const char* what;
    const char* type;
    float bodyHeight;
    std::string scenery;
    const char* ground;  // name of the object the decal lies on, "" for no decal
    float decalHeight;
  };
  // The floor's top is at y = 0, so a body's height is also its distance to the floor. The point
  // above lies 0.5 m over the body: 7.5 gives the 8 m in the second case. With the body at 1.0,
  // that point is at 1.5 and the ledge fills 1.2 to 1.3. A melee enemy's first ray starts below
  // the ledge and finds the floor, while the soldier's ray starts above it and stops at 1.3.
  const Case cases[] = {
      {"melee: ground 1 m below", "EnemiesHealth", 1.0f, floorJson(), "Floor", 0.0f},
      {"melee: nothing within 2 m, a floor 8 m below the point above", "EnemiesHealth", 7.5f, floorJson(),
       "Floor", 0.0f},
      {"melee: nothing within reach", "EnemiesHealth", 12.0f, floorJson(), "", 0.0f},
      {"melee: a ledge between the body and the point above is passed over", "EnemiesHealth", 1.0f,
       floorJson() + "," + ledgeJson(1.3f), "Floor", 0.0f},
      {"soldier: only the ray from above, which meets the ledge", "EnemyDamage", 1.0f,
       floorJson() + "," + ledgeJson(1.3f), "Ledge", 1.3f},
      {"soldier: a floor 9 m below the point above", "EnemyDamage", 8.5f, floorJson(), "Floor", 0.0f},
      {"soldier: nothing within reach", "EnemyDamage", 10.0f, floorJson(), "", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemiesWorld w;
    ASSERT_TRUE(w.load(c.scenery + "," + bodyJson(c.type, c.bodyHeight)));
    w.step();
    kill(w.find("Body"));
    // Long enough for the decal to have appeared and far too short for it to have expired.
    w.stepSeconds(0.3f);
    auto decals = w.all<Decal>();
    if (std::string_view(c.ground).empty()) {
      EXPECT_TRUE(decals.empty());
      // Leaves before decals[0] is read, which would be out of range here.
      continue;
    }
    ASSERT_EQ(decals.size(), 1u);
    Transform& decal = decals[0]->transform();
    // The decal becomes a child of the object it lies on, so the parent shows which surface the
    // ray found.
    EXPECT_EQ(decal.parent(), &w.find(c.ground)->transform());
    EXPECT_NEAR(decal.position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(decal.position().y, c.decalHeight + kBloodDecalLift, 1e-4f);
    EXPECT_NEAR(decal.position().z, 2.0f, 1e-4f);
    // Face down onto the surface: the decal's forward is the surface normal reversed.
    EXPECT_NEAR(Vector3::dot(decal.forward(), Vector3::up()), -1.0f, 1e-4f);
  }
}

TEST(BloodDecal, TurnsOntoASlopeWithItsFaceOnTheSurface) {
  EnemiesWorld w;
  ASSERT_TRUE(w.load(R"({ "name": "Ramp", "transform": { "position": [0, -0.5, 0], "rotation": [0, 0, 25] },
      "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },)" +
                     bodyJson("EnemiesHealth", 1.5f)));
  w.step();
  kill(w.find("Body"));
  w.stepSeconds(0.3f);
  auto decals = w.all<Decal>();
  ASSERT_EQ(decals.size(), 1u);
  // The normal is about (-0.42, 0.91, 0). The top face is then the plane at 0.5 - 0.453 = 0.047
  // along it, which at x = 1 lies near y = 0.52, about 1 m below the body.
  const Vector3 normal = Quaternion::euler(0, 0, 25) * Vector3::up();
  Transform& decal = decals[0]->transform();
  EXPECT_NEAR(Vector3::dot(decal.forward(), normal), -1.0f, 1e-4f);
  // 1 cm off the ramp's top face, the plane 0.5 m from the box's centre along the normal.
  const float surface = 0.5f + Vector3::dot(normal, Vector3(0, -0.5f, 0));
  EXPECT_NEAR(Vector3::dot(decal.position(), normal) - surface, kBloodDecalLift, 1e-4f);
}

// Yaw must leave the forward axis alone and turn only the edges. Two right vectors 90 degrees
// apart about the same normal have a dot product near 0, hence the 0.1 limit.
TEST(BloodDecal, TheSpinIsAboutTheSurfaceNormalOnly) {
  const Vector3 normal = Vector3(0.3f, 1.0f, -0.2f).normalized();
  for (float yaw : {0.0f, 90.0f, 200.0f, 360.0f}) {
    SCOPED_TRACE(yaw);
    const Quaternion q = bloodDecalRotation(normal, yaw);
    EXPECT_NEAR(Vector3::dot(q * Vector3::forward(), normal), -1.0f, 1e-5f);
  }
  // Different yaws turn the decal's edges differently.
  EXPECT_LT(Vector3::dot(bloodDecalRotation(normal, 0) * Vector3::right(),
                         bloodDecalRotation(normal, 90) * Vector3::right()),
            0.1f);
}

TEST(BloodDecal, AppearsAFifthOfASecondAfterTheDeathAndLastsFourSeconds) {
  EnemiesWorld w;
  ASSERT_TRUE(w.load(floorJson() + "," + bodyJson("EnemiesHealth", 1.0f)));
  w.step();
  kill(w.find("Body"));
  w.stepSeconds(0.15f);
  EXPECT_TRUE(w.all<Decal>().empty());
  w.stepSeconds(0.1f);
  EXPECT_EQ(w.all<Decal>().size(), 1u);
  // This moment separates two ways of counting: four seconds from the death would have ended at
  // 4.0, but four seconds from the decal's appearance at 0.2 last until 4.2.
  w.stepSeconds(3.8f);  // 4.05 s after the death
  EXPECT_EQ(w.all<Decal>().size(), 1u);
  w.stepSeconds(0.25f);  // 4.3 s
  EXPECT_TRUE(w.all<Decal>().empty());
}
