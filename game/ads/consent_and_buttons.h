// The pieces between the player and the ad manager:
// - UI_Manager carries the consent popup's three buttons, which change nothing: the game stores
//   no consent choice and passes none to the advertising service.
// - InfoButtonRegistrar hides its on-screen ad buttons at creation and registers them with the
//   ad manager as soon as one exists; the manager shows them only while an ad of their kind is
//   loaded. They are unregistered when the registrar goes away.
// - ButtonScript's operations, bound to buttons, ask the ad manager to show an ad.
#pragma once

#include <string>
#include <vector>

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class UI_Manager : public engine::Behaviour {
 public:
  static inline engine::ClassWide<engine::Ref<UI_Manager>> Instance;
  engine::Ref<engine::GameObject> consentPopup;

  void awake() override { Instance = this; }
  void Accept_Consent() {}
  void Decline_Consent() {}
  void Reset_Consent() {}

  static constexpr const char* kTypeName = "UI_Manager";
  static void reflect(engine::TypeBuilder<UI_Manager>& t);
};

enum class ButtonType { Interstitial = 0, Rewarded = 1 };
template <>
struct engine::EnumNames<ButtonType> {
  static const std::vector<std::string>* names();
};

class InfoButtonRegistrar : public engine::Behaviour {
 public:
  ButtonType buttonType = ButtonType::Interstitial;
  std::vector<engine::Ref<engine::Button>> targetButtons;

  void awake() override;
  void start() override;
  void onDestroy() override;

  // Registers every listed button with the ad manager (once; nothing without a manager).
  void registerButtons();

  static constexpr const char* kTypeName = "InfoButtonRegistrar";
  static void reflect(engine::TypeBuilder<InfoButtonRegistrar>& t);

 private:
  engine::Routine RegisterWhenManagerExists();
  bool registered_ = false;
};

class ButtonScript : public engine::Behaviour {
 public:
  void Rewarded();
  void Interstitial();

  static constexpr const char* kTypeName = "ButtonScript";
  static void reflect(engine::TypeBuilder<ButtonScript>& t);
};
