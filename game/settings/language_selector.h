// LanguageSelector: the language dropdown of the options. It lists the game's 13 languages by
// their own names, applies the player's stored choice ("Lan Value", an index into the language
// list) and stores every new choice. On the very first launch (nothing stored yet) it picks
// the language itself: from the country of the player's address when the region lookup answers
// within kLookupTimeoutSeconds, else from the system language; the automatic choice is stored
// too, so it happens once.
//
// The region lookup is the ads-and-consent layer's; this class only knows it through
// `regionLookup`, a class-wide hook that the start-up code points at the region service. The
// hook must call its handler once with the service's country code (nothing when the answer had
// none) and return whether a lookup started. With no hook installed the system language is
// used at once; a hook that never answers within the timeout (plus one frame) is treated as a
// failed lookup, and any later answer is ignored, so the choice is made exactly once.
//
// Changing the language makes Localization load it; every LocalizedLabel on screen shows the
// new text in the same frame. Main thread only.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/platform/application.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Dropdown;
class GameObject;
}  // namespace engine

class LanguageSelector : public engine::Behaviour {
 public:
  static constexpr float kLookupTimeoutSeconds = 3.0f;
  static constexpr float kLookupGraceSeconds = 0.5f;  // past the timeout, before our own fallback
  static constexpr const char* kLanguageKey = "Lan Value";

  using CountryHandler = std::function<void(std::optional<std::string>)>;
  // Starts a country lookup that answers `handler` once within `timeoutSeconds`; false when no
  // region service is present (then nothing is chosen automatically).
  using RegionLookup = std::function<bool(CountryHandler handler, float timeoutSeconds)>;
  static inline engine::ClassWide<RegionLookup> regionLookup;

  engine::Ref<engine::Dropdown> languageDropdown;
  engine::Ref<engine::GameObject>
      _LanDisclaimer;  // NOLINT(bugprone-reserved-identifier): the designers' field name; optional
  bool _wasAutoSelected = false;
  std::map<std::string, std::string> langCodeToNativeName;
  std::map<std::string, std::string> countryToLang;

  LanguageSelector();

  void start() override;
  void update() override;

  void OnLanguageChanged(int index);
  bool WasLanguageAutoSelected() const { return _wasAutoSelected; }
  void TriggerLanDisclaimer();
  // The result handler of the first-launch lookup (country code, nothing when unknown).
  void OnCountryCode(const std::optional<std::string>& country);

  static std::string SystemLanguageToCode(engine::SystemLanguage language);

  static constexpr const char* kTypeName = "LanguageSelector";
  static void reflect(engine::TypeBuilder<LanguageSelector>& t);

 private:
  // Shared with the lookup's handler, so an answer after this component is gone, or after the
  // timeout already chose, does nothing.
  struct Pending {
    bool answered = false;
    float waited = 0.0f;
    engine::Ref<LanguageSelector> owner;
  };
  std::shared_ptr<Pending> pending_;
};
