// GDPRRegion: finds the player's country for the first choice of language. It asks an
// IP-geolocation service (its address is a setting in assets/config/services.json) and, when
// that fails, takes too long or answers with something unreadable, derives the country from the
// system language. The language selector starts GetCountryCode with a 3 s limit on the first
// launch.
//
// Lifecycle: Instance is set at creation and never cleared. A lookup is a routine of whoever
// starts it; when that component goes away, the routine ends and its request is cancelled, so a
// late answer reaches nobody. onResult is called exactly once per lookup that runs to its end.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/platform/application.h"

class GDPRRegion : public engine::Behaviour {
 public:
  static inline engine::ClassWide<engine::Ref<GDPRRegion>> Instance;

  // The service's address; empty takes the one in assets/config/services.json.
  std::string serviceUrl;

  void awake() override;

  // Calls onResult (when given) once: with the service's "country", or with the system
  // language's country after a failure, an unreadable answer or timeoutSeconds of game time.
  engine::Routine GetCountryCode(std::function<void(std::string)> onResult, float timeoutSeconds);
  static std::string GetCountryFromSystemLanguage();
  // The table behind it: "DE" for German, "US" for every language without its own entry.
  static std::string countryForLanguage(engine::SystemLanguage language);
  // The "country" text member of a service answer; empty when the answer is not a JSON object
  // holding one.
  static std::string countryFromAnswer(const std::string& body);
  // The address used when serviceUrl is empty.
  static std::string configuredServiceUrl();

  static constexpr const char* kTypeName = "GDPRRegion";
  static void reflect(engine::TypeBuilder<GDPRRegion>& t);
};
