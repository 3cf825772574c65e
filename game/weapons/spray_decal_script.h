// SprayDecalScript: the spray marker, the player's memory of the labyrinth. It works like a slow
// gun with a magazine of one charge: a spray (T on desktop, the "Spray" button held on phones)
// casts a short ray from the camera, and where it meets an object tagged "Walls" a paint mark
// sticks to the wall (as its child, so it moves with it) for 310 seconds. After each spray one
// charge is reloaded from the stock over reloadTime seconds. The labels show "loaded/stock"; the
// offer panel opens when the marker is completely empty.
//
// The shop and rewarded ads read GetSpray and raise Availableslot. Lifecycle: one per player,
// Instance taken before its first frame; it works whatever gun is in hand. Main thread only.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
class Text;
class Transform;
struct RaycastHit;
}  // namespace engine
class CameraRecoil;

class SprayDecalScript : public engine::Behaviour {
 public:
  static inline engine::ClassWide<engine::Ref<SprayDecalScript>> Instance;

  // Charges a refill tops the stock up to.
  static constexpr int kStockCap = 25;
  // Seconds a paint mark stays on its wall.
  static constexpr float kMarkLifetime = 310.0f;

  engine::Ref<engine::Transform> fpsCam;
  bool isShooting = false;
  float spread = 0.0f;
  float range = 5.0f;          // metres
  float impactForce = 150.0f;  // push on a body that is hit
  float fireRate = 100.0f;     // sprays per second at most
  float nextTime_Tofire = 0.0f;
  std::vector<engine::Ref<engine::Text>> SprayCount_text;
  engine::Ref<engine::Text> GetSpray_text;
  engine::Ref<engine::GameObject> sprayObject;  // the paint mark template
  engine::Ref<engine::GameObject> SprayEarnButtonPanel;
  int currentAmmo = 0;     // charges loaded
  int Sprays = 1;          // charges one reload loads
  int Availableslot = 20;  // charges in stock
  int GetSpray = 0;        // charges missing from the stock, recomputed every frame
  float reloadTime = 5.0f;
  bool isReloading = false;
  std::shared_ptr<engine::AudioClip> sprayedClip;
  engine::Ref<CameraRecoil> recoilScript;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  static constexpr const char* kTypeName = "SprayDecalScript";
  static void reflect(engine::TypeBuilder<SprayDecalScript>& t);

 private:
  void Fire();
  engine::Routine Reload();
  void InstantiateImpact(const engine::Ref<engine::GameObject>& effect, const engine::RaycastHit& hit);
  void showCharges();
};
