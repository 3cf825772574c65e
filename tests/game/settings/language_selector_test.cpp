// LanguageSelector: the dropdown of native names, the first-launch choice from the region
// answer or the system language (at once without a region service, after the timeout when
// the lookup stays silent), a stored choice winning over both, and labels that switch in the
// same frame.
#include "settings_fixture.h"

#include "engine/i18n/localization.h"
#include "engine/platform/application.h"
#include "engine/storage/prefs.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "game/settings/language_selector.h"

#include <gtest/gtest.h>

#include <optional>

using namespace engine;
using namespace settings_test;

namespace {

// Disclaimer starts inactive, so finding it active later proves that the selector showed it.
constexpr const char* kScene = R"({"objects": [
  { "id": "dd", "name": "Languages", "components": [ { "type": "RectTransform" }, { "type": "Dropdown" } ] },
  { "id": "disc", "name": "Disclaimer", "active": false },
  { "name": "Title", "components": [ { "type": "RectTransform" }, { "type": "Text" },
      { "type": "LocalizedLabel", "key": "settings.title" } ] },
  { "name": "Selector", "components": [ { "type": "LanguageSelector", "languageDropdown": { "ref": "dd" },
      "_LanDisclaimer": { "ref": "disc" } } ] } ]})";

// Copies the current configuration and replaces only the locale, leaving the other settings alone.
// It has to run before the scene loads, since the selector makes its first choice during start-up.
void setLocale(const char* locale) {
  ApplicationConfig config = Application::config();
  config.locale = locale;
  Application::configure(config);
}

bool selectorDisclaimer(SettingsWorld& w) {
  return w.get<LanguageSelector>("Selector")._LanDisclaimer.get()->activeSelf();
}

// Localization's index, the dropdown's option index and the stored "Lan Value" are all the same
// number in these tests, so one lookup serves all three.
int indexOf(std::string_view code) { return Localization::languageIndexForCode(code); }

// A region service stand-in: answers at once, or keeps the handler and never answers.
struct Region {
  // Absent means that the hook is installed but reports no service, which is a different case from
  // having no hook at all.
  enum class Mode { Answer, Silent, Absent } mode = Mode::Answer;
  std::optional<std::string> country;
  int calls = 0;
  float timeout = 0.0f;
  LanguageSelector::CountryHandler kept;
  void install() {
    // The hook belongs to the class and captures `this`, so a Region must not be moved after
    // install() and must outlive every lookup made through it.
    LanguageSelector::regionLookup = [this](LanguageSelector::CountryHandler h, float t) {
      ++calls;
      timeout = t;
      if (mode == Mode::Absent) return false;
      // The answer arrives inside the lookup call, before it returns true, so the selector has to
      // cope with its handler running that early.
      if (mode == Mode::Answer)
        h(country);
      else
        kept = std::move(h);
      return true;
    };
  }
};

}  // namespace

TEST(LanguageSelector, ListsTheLanguagesByTheirOwnNames) {
  SettingsWorld w;
  ASSERT_TRUE(w.world.loadSceneJson(kScene));
  w.step();
  auto& dd = w.get<Dropdown>("Languages");
  ASSERT_EQ(dd.options.size(), 13u);
  EXPECT_EQ(dd.options[indexOf("ja")].text, "日本語");
  EXPECT_EQ(dd.options[indexOf("tr")].text, "Türkçe");
}

TEST(LanguageSelector, FirstLaunchChoosesFromTheRegionOrTheSystemLanguage) {
  struct Case {
    const char* name;
    Region::Mode mode;
    std::optional<std::string> country;
    const char* locale;
    const char* chosen;  // nullptr: nothing chosen, nothing stored
  };
  // Belgium pairs BE with an English locale and expects nl, so the region outranks the system.
  // Sweden gives en despite its Swedish locale. An answer without a country falls back to the
  // locale, here ja.
  const Case cases[] = {
      {"Belgium", Region::Mode::Answer, "BE", "en_US.UTF-8", "nl"},
      {"TimeoutPassesTheSystemCountry", Region::Mode::Answer, "DE", "de_DE.UTF-8", "de"},
      {"SwedenIsNotListed", Region::Mode::Answer, "SE", "sv_SE.UTF-8", "en"},
      {"AnswerWithoutCountry", Region::Mode::Answer, std::nullopt, "ja_JP.UTF-8", "ja"},
      {"PolandFallsBackToEnglish", Region::Mode::Answer, "PL", "pl_PL.UTF-8", "en"},
      {"SilentLookupTimesOutToTheSystemLanguage", Region::Mode::Silent, std::nullopt, "ko_KR.UTF-8", "ko"},
      {"NoRegionServicePresent", Region::Mode::Absent, std::nullopt, "de_DE.UTF-8", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsWorld w;
    setLocale(c.locale);
    Region region{c.mode, c.country};
    region.install();
    ASSERT_TRUE(w.world.loadSceneJson(kScene));
    w.step();
    auto& selector = w.get<LanguageSelector>("Selector");
    EXPECT_EQ(region.calls, 1);
    EXPECT_FLOAT_EQ(region.timeout, 3.0f);
    if (c.mode == Region::Mode::Silent) {
      // With the one frame already stepped, this reaches about 2.92 seconds, just short of the 3
      // second timeout. The next 0.7 bring it to about 3.62, beyond the 3.5 at which the system
      // language must have been chosen.
      w.world.stepSeconds(2.9f);
      EXPECT_FALSE(Prefs::hasKey("Lan Value")) << "still waiting for the region";
      w.world.stepSeconds(0.7f);  // past the timeout and the half second of grace
    }
    // Without a service nothing may be stored and the language stays at index 0; the checks below
    // need a choice, so the case ends here.
    if (!c.chosen) {
      EXPECT_FALSE(Prefs::hasKey("Lan Value"));
      EXPECT_EQ(Localization::currentLanguageIndex(), 0);
      continue;
    }
    // The default of -1 is no valid index, so a missing key can't pass for a stored choice.
    EXPECT_EQ(Prefs::getInt("Lan Value", -1), indexOf(c.chosen));
    EXPECT_EQ(Localization::currentLanguageIndex(), indexOf(c.chosen));
    EXPECT_EQ(w.get<Dropdown>("Languages").value(), indexOf(c.chosen));
    EXPECT_TRUE(selector.WasLanguageAutoSelected());
    EXPECT_FALSE(selectorDisclaimer(w)) << "no disclaimer for an automatic choice";
    if (c.mode == Region::Mode::Silent) {
      // FR differs from the ko already chosen, so an answer that still got through would change
      // the stored index.
      region.kept(std::optional<std::string>("FR"));  // a late answer is ignored
      EXPECT_EQ(Prefs::getInt("Lan Value"), indexOf(c.chosen));
    }
  }
}

// No Region is installed here, and a single step has to be enough: there is no timeout to wait
// for, unlike the silent lookup.
TEST(LanguageSelector, WithoutARegionHookTheSystemLanguageDecidesAtOnce) {
  SettingsWorld w;
  setLocale("fr_FR.UTF-8");
  ASSERT_TRUE(w.world.loadSceneJson(kScene));
  w.step();
  EXPECT_EQ(Prefs::getInt("Lan Value", -1), indexOf("fr"));
}

TEST(LanguageSelector, AStoredChoiceWinsOverRegionAndSystemLanguage) {
  SettingsWorld w;
  setLocale("de_DE.UTF-8");
  // Region, locale and store name three different languages (JP, de, es), so the result tells
  // which source won.
  Region region{Region::Mode::Answer, "JP"};
  region.install();
  Prefs::setInt("Lan Value", indexOf("es"));
  ASSERT_TRUE(w.world.loadSceneJson(kScene));
  w.step();
  EXPECT_EQ(region.calls, 0) << "no lookup once a choice is stored";
  EXPECT_EQ(Localization::currentLanguageIndex(), indexOf("es"));
  EXPECT_FALSE(w.get<LanguageSelector>("Selector").WasLanguageAutoSelected());
}

TEST(LanguageSelector, ChangingTheDropdownStoresShowsTheDisclaimerAndSwitchesLabelsInTheSameFrame) {
  SettingsWorld w;
  // A stored index, even 0, counts as a choice already made and keeps the first-launch selection
  // out of this test.
  Prefs::setInt("Lan Value", 0);
  ASSERT_TRUE(w.world.loadSceneJson(kScene));
  w.step();
  EXPECT_EQ(w.get<Text>("Title").text, "Options");
  // setValue reaches the selector at once: the store and the disclaimer are checked before any
  // step, while the label gets the one frame that follows.
  w.get<Dropdown>("Languages").setValue(indexOf("ja"));
  EXPECT_EQ(Prefs::getInt("Lan Value"), indexOf("ja"));
  EXPECT_TRUE(selectorDisclaimer(w));
  w.step();
  EXPECT_EQ(w.get<Text>("Title").text, "オプション");
}
