#include "game/ads/gdpr_region.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/asset_database.h"
#include "engine/net/web_client.h"
#include "game/settings/language_selector.h"

namespace {
constexpr const char* kFallbackWarning = "IP lookup failed or timed out. Using system language as fallback.";
}  // namespace

void GDPRRegion::awake() {
  Instance = this;
  // The language selector's first-launch choice asks this service, while it exists; the
  // lookup runs as this component's routine and ends with it.
  LanguageSelector::regionLookup = [](LanguageSelector::CountryHandler handler, float timeoutSeconds) {
    if (!Instance) return false;
    Instance->startRoutine(Instance->GetCountryCode(
        [handler = std::move(handler)](std::string country) { handler(std::move(country)); },
        timeoutSeconds));
    return true;
  };
}

std::string GDPRRegion::countryForLanguage(engine::SystemLanguage language) {
  using L = engine::SystemLanguage;
  switch (language) {
    case L::Chinese:
    case L::ChineseSimplified:
    case L::ChineseTraditional:
      return "CN";
    case L::Dutch:
      return "NL";
    case L::French:
      return "FR";
    case L::German:
      return "DE";
    case L::Italian:
      return "IT";
    case L::Japanese:
      return "JP";
    case L::Korean:
      return "KR";
    case L::Polish:
      return "PL";
    case L::Portuguese:
      return "PT";
    case L::Russian:
      return "RU";
    case L::Spanish:
      return "ES";
    case L::Turkish:
      return "TR";
    default:
      return "US";
  }
}

std::string GDPRRegion::GetCountryFromSystemLanguage() {
  return countryForLanguage(engine::Application::systemLanguage());
}

std::string GDPRRegion::countryFromAnswer(const std::string& body) {
  const nlohmann::json answer = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!answer.is_object()) return {};
  const auto it = answer.find("country");
  if (it == answer.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

std::string GDPRRegion::configuredServiceUrl() {
  const auto file = engine::AssetDatabase::instance().resolve("config/services.json");
  std::ifstream in(file);
  const nlohmann::json config = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (config.is_object() && config.contains("ipLookup") && config["ipLookup"].is_object()) {
    const auto& lookup = config["ipLookup"];
    if (lookup.contains("url") && lookup["url"].is_string()) return lookup["url"].get<std::string>();
  }
  engine::Log::warning("GDPRRegion: {} has no ipLookup.url; the country comes from the system language",
                       file.string());
  return {};
}

engine::Routine GDPRRegion::GetCountryCode(std::function<void(std::string)> onResult, float timeoutSeconds) {
  const std::string url = serviceUrl.empty() ? configuredServiceUrl() : serviceUrl;
  std::shared_ptr<engine::WebRequest> request;
  if (auto* client = engine::Engine::require().system<engine::WebClient>(); client && !url.empty()) {
    // The transfer gets the same limit, so that a stalled service is also dropped while the
    // game is paused (game time stands still then).
    request = client->get({.url = url, .timeoutSeconds = timeoutSeconds});
  }
  float elapsed = 0.0f;
  while (request && !request->done() && elapsed < timeoutSeconds) {
    elapsed += engine::Engine::require().time().deltaTime;
    co_await engine::nextFrame();
  }
  std::string country;
  if (request && request->succeeded()) {
    country = countryFromAnswer(request->text());
    // An answer that is not JSON, or JSON without a text "country", is a failed lookup too:
    // the caller still gets exactly one usable code.
  }
  if (request) request->cancel();  // still running after the limit: its answer is not used
  if (country.empty()) {
    engine::Log::warning("{}", kFallbackWarning);
    country = GetCountryFromSystemLanguage();
  }
  if (onResult) onResult(country);
}

void GDPRRegion::reflect(engine::TypeBuilder<GDPRRegion>& t) {
  t.field("serviceUrl", &GDPRRegion::serviceUrl);
}
