/*
 * Chooses, applies and stores the game language as an index into the localization's language list.
 * start either applies the stored index or begins a country lookup, whose answer reaches
 * OnCountryCode through a shared Pending record. update watches the clock and makes the same call
 * without a country when the answer is late. Whichever comes first sets Pending::answered, which
 * shuts out the other. Changes made in the dropdown go through OnLanguageChanged instead, which
 * also shows the disclaimer.
 */
#include "game/settings/language_selector.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/i18n/localization.h"
#include "engine/storage/prefs.h"
#include "engine/ui/dropdown.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {
std::string lowered(std::string_view text) {
  // Byte-wise: both sides are the same UTF-8 names, so only the ASCII letters need folding.
  std::string out(text);
  // std::tolower is undefined for negative values other than EOF, so the bytes of UTF-8 letters
  // must arrive as unsigned char.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}
}  // namespace

LanguageSelector::LanguageSelector() {
  // These names must equal the localization's native names apart from ASCII case, since
  // OnCountryCode finds the language index by comparing them.
  langCodeToNativeName = {
      {"en", "English"}, {"zh", "中文"},     {"hr", "hrvatski"}, {"nl", "Nederlands"}, {"fr", "français"},
      {"de", "Deutsch"}, {"it", "italiano"}, {"ja", "日本語"},   {"ko", "한국어"},     {"pt", "português"},
      {"ru", "Русский"}, {"es", "español"},  {"tr", "Türkçe"},
  };
  // Keys are matched exactly, in upper case. A country that is not listed, such as "CA", falls
  // through to the system language; a language code used here needs an entry in the map above, or
  // English is taken.
  countryToLang = {
      {"US", "en"}, {"GB", "en"}, {"IN", "en"}, {"CN", "zh"}, {"TW", "zh"}, {"HK", "zh"}, {"HR", "hr"},
      {"NL", "nl"}, {"BE", "nl"}, {"FR", "fr"}, {"DE", "de"}, {"IT", "it"}, {"JP", "ja"}, {"KR", "ko"},
      {"PT", "pt"}, {"BR", "pt"}, {"RU", "ru"}, {"ES", "es"}, {"TR", "tr"},
  };
}

void LanguageSelector::start() {
  engine::Dropdown* dropdown = languageDropdown.get();
  if (dropdown) {
    std::vector<std::string> names;
    for (const engine::Language& language : engine::Localization::languages())
      names.emplace_back(language.nativeName);
    dropdown->clearOptions();
    dropdown->addOptions(names);
  }

  if (engine::Prefs::hasKey(kLanguageKey)) {
    // The stored number is a position, so reordering the language list would change what an
    // existing choice means.
    const int index = engine::Prefs::getInt(kLanguageKey);
    if (dropdown) {
      dropdown->setValueWithoutNotify(index);
      dropdown->refreshShownValue();
    }
    engine::Localization::setLanguage(index);
  } else {
    // The record must exist before the handler can run: the handler may be called right here or
    // inside the hook, and it does nothing once the weak pointer no longer locks.
    pending_ = std::make_shared<Pending>();
    pending_->owner = this;
    std::weak_ptr<Pending> weak = pending_;
    auto handler = [weak](const std::optional<std::string>& country) {
      std::shared_ptr<Pending> p = weak.lock();
      if (!p || p->answered) return;
      // Set before the call, so a second answer from the same lookup is dropped.
      p->answered = true;
      if (LanguageSelector* self = p->owner.get()) self->OnCountryCode(country);
    };
    if (!regionLookup.get()) {
      // No region service in this build yet: the system language decides.
      handler(std::nullopt);
    } else if (!regionLookup.get()(handler, kLookupTimeoutSeconds)) {
      // Releasing the record also disarms the handler and keeps update from starting the fallback.
      pending_.reset();  // no service present: the localization keeps its own default
    }
  }

  if (dropdown) {
    engine::Ref<LanguageSelector> self = this;
    dropdown->valueChanged().addListener([self](int index) {
      if (LanguageSelector* selector = self.get()) selector->OnLanguageChanged(index);
    });
  }
}

void LanguageSelector::update() {
  if (!pending_ || pending_->answered) return;
  // Real time: the menu may be opened from a paused game. Half a second of grace lets a lookup
  // that gives its own fallback at its timeout (counted frame by frame) answer before ours.
  pending_->waited += engine::Time::unscaledDeltaTime();
  // With the present constants our own fallback comes once more than 3.0 + 0.5 = 3.5 s have been
  // counted.
  if (pending_->waited <= kLookupTimeoutSeconds + kLookupGraceSeconds) return;
  pending_->answered = true;
  engine::Log::warning(
      "The region lookup gave no answer within {} s; choosing the language from the system language",
      kLookupTimeoutSeconds);
  OnCountryCode(std::nullopt);
}

// Goes from country to language code to native name to list index: "BR" gives "pt", then
// "português", then the position of that name. The dropdown is set without notification, so
// OnLanguageChanged does not run and the disclaimer is not triggered by an automatic choice.
void LanguageSelector::OnCountryCode(const std::optional<std::string>& country) {
  engine::Log::info("Auto-detected country code: {}", country.value_or(""));
  std::string code;
  auto byCountry = country ? countryToLang.find(*country) : countryToLang.end();
  if (byCountry == countryToLang.end())
    code = SystemLanguageToCode(engine::Application::systemLanguage());
  else
    code = byCountry->second;

  auto byCode = langCodeToNativeName.find(code);
  const std::string wanted = lowered(byCode != langCodeToNativeName.end() ? byCode->second : "English");

  // Without a dropdown (the start-up copy on the menu's settings object) the language list
  // stands in: the dropdown shows the same names in the same order.
  engine::Dropdown* dropdown = languageDropdown.get();
  std::vector<std::string> names;
  if (dropdown) {
    for (const engine::DropdownOption& option : dropdown->options) names.push_back(option.text);
  } else {
    for (const engine::Language& language : engine::Localization::languages())
      names.emplace_back(language.nativeName);
  }
  int index = -1;
  for (int i = 0; i < static_cast<int>(names.size()); ++i)
    if (lowered(names[i]) == wanted) {
      index = i;
      break;
    }
  // With no matching name nothing is stored, so the next launch tries the detection again.
  if (index < 0) return;
  if (dropdown) {
    dropdown->setValueWithoutNotify(index);
    dropdown->refreshShownValue();
  }
  engine::Localization::setLanguage(index);
  engine::Prefs::setInt(kLanguageKey, index);
  engine::Prefs::save();
  _wasAutoSelected = true;
}

void LanguageSelector::OnLanguageChanged(int index) {
  engine::Localization::setLanguage(index);
  engine::Prefs::setInt(kLanguageKey, index);
  engine::Prefs::save();
  // A choice made by the player ends any first-launch lookup still on its way.
  if (pending_) pending_->answered = true;
  TriggerLanDisclaimer();
}

void LanguageSelector::TriggerLanDisclaimer() {
  if (engine::GameObject* disclaimer = _LanDisclaimer.get()) disclaimer->setActive(true);
}

// Each code returned here is a key of langCodeToNativeName. English and every system language
// without a case of its own end in "en".
std::string LanguageSelector::SystemLanguageToCode(engine::SystemLanguage language) {
  using engine::SystemLanguage;
  switch (language) {
    case SystemLanguage::Chinese:
      return "zh";
    case SystemLanguage::Dutch:
      return "nl";
    case SystemLanguage::French:
      return "fr";
    case SystemLanguage::German:
      return "de";
    case SystemLanguage::Italian:
      return "it";
    case SystemLanguage::Japanese:
      return "ja";
    case SystemLanguage::Korean:
      return "ko";
    case SystemLanguage::Portuguese:
      return "pt";
    case SystemLanguage::Russian:
      return "ru";
    case SystemLanguage::SerboCroatian:
      return "hr";
    case SystemLanguage::Spanish:
      return "es";
    case SystemLanguage::Turkish:
      return "tr";
    default:
      return "en";
  }
}

void LanguageSelector::reflect(engine::TypeBuilder<LanguageSelector>& t) {
  t.field("languageDropdown", &LanguageSelector::languageDropdown);
  t.field("_LanDisclaimer", &LanguageSelector::_LanDisclaimer);
  t.field("_wasAutoSelected", &LanguageSelector::_wasAutoSelected);
  t.op("OnLanguageChanged", &LanguageSelector::OnLanguageChanged);
  t.op("TriggerLanDisclaimer", &LanguageSelector::TriggerLanDisclaimer);
}
