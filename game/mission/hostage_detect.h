// HostageDetect: one per hostage. A waiting hostage sits with its hands tied; when the player
// touches its trigger sphere it is rescued: the player's tally (PlayerManager.Hostages) goes up,
// the hostage stands and starts to follow, its HUD icon lights up, the rescue pays a kill-points
// reward, its minimap marker goes, and the fourth rescue switches on the route line to the exit.
//
// The component also owns the level's short HUD messages: every routine below puts one
// localized text into the shared label, shows the shared panel and hides it again when its own
// time is over (messages do not queue; a newer one replaces the text at once). Pickups, the shop
// and the exit show their messages through `Instance`, the hostage that started last; all
// hostages of a level point at the same panel and label, so any one of them will do.
//
// Lifecycle: waiting until the rescue, rescued for the rest of the level (the component and its
// sphere are switched off; routines already running go on). Main thread only.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

#include <string_view>

namespace engine {
class Animator;
class GameObject;
class Image;
class SphereCollider;
class SpriteRenderer;
class Text;
}  // namespace engine
class HostageAIDetection;
class InGameBUY;
class PathFinding;

class HostageDetect : public engine::Behaviour {
 public:
  // Hostages a level asks for before its exit opens.
  static constexpr int kRequiredHostages = 4;

  static inline engine::ClassWide<engine::Ref<HostageDetect>> Instance;

  engine::Ref<HostageAIDetection> aICharacterControl;  // the follower; off until the rescue
  engine::Ref<InGameBUY> gameBuy;
  engine::Ref<PathFinding> routeManager;
  engine::Ref<engine::Animator> StandingAnime;         // gets "ReadyToStand" at the rescue
  engine::Ref<engine::Image> Hostage_Detect_img;       // this hostage's HUD icon, opaque once rescued
  engine::Ref<engine::Text> hostageText;               // the shared message label
  engine::Ref<engine::GameObject> hostagePanel;        // the shared message panel
  int Hostage_COUNT = 0;                               // the number the latest count message showed
  engine::Ref<engine::SphereCollider> sphereCollider;  // found before the first frame
  engine::Ref<HostageDetect> hostageDetect;            // this component
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // the overhead marker

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

  // Message routines (times in scaled game time).
  engine::Routine Hostage_RESCUE();       // "hostage.start", hostages still to rescue, 10 s
  engine::Routine Hostage_Escape();       // "hostage.escape", hostages rescued, 15 s
  engine::Routine Ammo_Rewarded();        // "hostage.ammo", 6 s
  engine::Routine Healing_Rewarded();     // "hostage.healing", 6 s
  engine::Routine Amount_Warning();       // "hostage.lowamount", 10 s
  engine::Routine Mapping();              // "hostage.mapping", 10 s
  engine::Routine Not_ENOUGH_Hostages();  // "hostage.ZeroHostage" / "hostage.hostages", 4 s

  // Starters for scene bindings and for other components.
  void Ammo_R();
  void Healing_R();
  void Amount();
  void Mapping_R();
  void Required_Hostages();

  static constexpr const char* kTypeName = "HostageDetect";
  static void reflect(engine::TypeBuilder<HostageDetect>& t);

 private:
  // Shows `text` in the shared label and panel for `seconds`, then hides the panel.
  engine::Routine showMessage(std::string text, float seconds);
  engine::Routine showCount(std::string_view key, int count, float seconds);
};
