/*
 * Checks the language tables and the lookup that turns text keys into the player's language. The
 * lookup keeps its state in static functions, so the fixture resets it around each test and points
 * it at the shipped assets; tests that need faulty or changing tables write their own into a
 * temporary folder. A lookup tries the chosen language, then English, then shows the key itself,
 * and the tests also check that each step down is logged once. The shipped tables are compared
 * with the key lists below.
 */
#include "engine/i18n/localization.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

// The fixture carries the name of the type under test so the tests read as sentences about it;
// it lives outside namespace engine so the two names never meet.
namespace {

using engine::Language;
using engine::LogCapture;
using engine::LogLevel;

// Built from the source folder given by the build, so the shipped tables are found whatever folder
// the tests are run from.
const std::filesystem::path kShippedAssets = std::filesystem::path(HOLLOWRUN_SOURCE_DIR) / "assets";

// Every key the game looks up, and whether its text carries the "[count]" placeholder.
struct GameKey {
  const char* key;
  bool counts;
};
// Together with the menu keys below this has to match the keys of each shipped table exactly, so a
// new key goes into one of the two lists and into all thirteen tables. Keys in this list must also
// read differently from English in every other language, so a label that may be the same word
// belongs in the menu list.
constexpr GameKey kGameKeys[] = {
    {"hostage.start", true},
    {"hostage.escape", true},
    {"hostage.ammo", false},
    {"hostage.healing", false},
    {"hostage.lowamount", false},
    {"hostage.mapping", false},
    {"hostage.ZeroHostage", true},
    {"hostage.hostages", true},
    {"Get Ammo Key", true},
    {"Get Grenade Key", true},
    {"Get Spray Key", true},
    // Captions, the accessibility options and the HUD's button hints.
    {"caption.roar", false},
    {"caption.enemyShot", false},
    {"caption.hostage", false},
    {"caption.countdown", false},
    {"caption.door", false},
    {"caption.dir.ahead", false},
    {"caption.dir.behind", false},
    {"caption.dir.left", false},
    {"caption.dir.right", false},
    {"options.accessibility", false},
    {"options.captions", false},
    {"options.textSize", false},
    {"options.aimSlowdown", false},
    {"options.quickTurnKey", false},
    {"options.touchLayout", false},
    {"options.layoutReset", false},
    {"options.layoutSave", false},
    {"options.layoutSnap", false},
    {"options.layoutSize", false},
    {"options.layoutOpacity", false},
    {"options.back", false},
    {"hint.fire", false},
    {"hint.scope", false},
    {"hint.reload", false},
    {"hint.switch", false},
    {"hint.grenade", false},
    {"hint.spray", false},
    {"hint.pause", false},
};

// The options, the controls' action names and the menus: short labels, some the same word in
// several languages ("Pause", "Options"), some with placeholders the panels fill in.
constexpr const char* kMenuKeys[] = {
    "settings.title",
    "settings.tab.graphics",
    "settings.tab.language",
    "settings.tab.controls",
    "settings.close",
    "settings.graphics.frameRate",
    "settings.graphics.quality",
    "settings.graphics.resolution",
    "settings.graphics.fullScreen",
    "settings.graphics.windowed",
    "settings.links.privacy",
    "settings.language.label",
    "settings.language.disclaimer",
    "settings.controls.mouseSensitivity",
    "settings.controls.invertLook",
    "settings.controls.sprintToggle",
    "settings.controls.scopeToggle",
    "settings.controls.touchSensitivity",
    "settings.controls.action",
    "settings.controls.keyboard",
    "settings.controls.gamepad",
    "settings.controls.reset",
    "settings.controls.pressKey",
    "settings.controls.bound",
    "settings.controls.conflict",
    "settings.controls.reserved",
    "action.forward",
    "action.back",
    "action.left",
    "action.right",
    "action.sprint",
    "action.jump",
    "action.fire",
    "action.scope",
    "action.reload",
    "action.pistol",
    "action.rifle",
    "action.sniper",
    "action.grenade",
    "action.spray",
    "action.pause",
    "menu.newGame",
    "menu.continue",
    "menu.options",
    "menu.training",
    "menu.quit",
    "pause.title",
    "pause.resume",
    "pause.mainMenu",
};

// Gives -1 for a code that belongs to no listed language.
int indexOf(std::string_view code) { return engine::Localization::languageIndexForCode(code); }

// Counts characters and not bytes, for text that is valid UTF-8.
size_t codePoints(std::string_view utf8) {
  size_t n = 0;
  // Bytes after the first of a character have the form 10xxxxxx and are skipped, so one byte per
  // character is counted. The six bytes of "中文" give 2, and the nine bytes of "français" give 8.
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// Owns a folder of its own for one test or one case, and removes it with all its tables when it
// goes out of scope.
class TempAssets {
 public:
  TempAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hollowrun-i18n-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in the buffer it is given, so the pattern has to
    // be a string of its own that can be changed.
    if (::mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    std::filesystem::create_directories(root_ / "i18n");
  }
  ~TempAssets() {
    std::error_code ec;
    // Reports a failure through the error code and does not throw for it, since an exception
    // leaving a destructor would end the whole test program.
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path table(std::string_view code) const {
    // The same layout as in the shipped assets, so a temporary folder can take their place as the
    // root.
    return root_ / "i18n" / (std::string(code) + ".json");
  }
  void write(std::string_view code, std::string_view contents) const {
    // Replaces a table that is already there, which the reload test relies on. The stream closes
    // at the end of the statement, so the file is complete before it is read.
    std::ofstream(table(code), std::ios::binary) << contents;
  }

 private:
  std::filesystem::path root_;
};

class Localization : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the root is set, because reset also puts the root back to its default.
    engine::Localization::reset();
    engine::Localization::setAssetsRoot(kShippedAssets);
  }
  // Leaves nothing behind for tests outside this fixture, which would otherwise start with this
  // test's language and root.
  void TearDown() override { engine::Localization::reset(); }
};

TEST_F(Localization, TheLanguageListIsTheThirteenLanguagesInMenuOrderWithTheirNativeNames) {
  struct Expected {
    std::string_view code, englishName, nativeName;
    size_t nativeLength;  // in characters, so a wrong script shows
  };
  // The order matters as much as the names: a language is chosen by its index, and tests below
  // count on English being 0 and German 5.
  const Expected expected[] = {
      {"en", "English", "English", 7},   {"zh", "Chinese", "中文", 2},
      {"hr", "Croatian", "hrvatski", 8}, {"nl", "Dutch", "Nederlands", 10},
      {"fr", "French", "français", 8},   {"de", "German", "Deutsch", 7},
      {"it", "Italian", "italiano", 8},  {"ja", "Japanese", "日本語", 3},
      {"ko", "Korean", "한국어", 3},     {"pt", "Portuguese", "português", 9},
      {"ru", "Russian", "Русский", 7},   {"es", "Spanish", "español", 7},
      {"tr", "Turkish", "Türkçe", 6},
  };
  const auto languages = engine::Localization::languages();
  // Has to stop the test on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(languages.size(), std::size(expected));
  EXPECT_EQ(engine::Localization::languageCount(), 13);
  for (size_t i = 0; i < languages.size(); ++i) {
    SCOPED_TRACE(expected[i].code);
    EXPECT_EQ(languages[i].code, expected[i].code);
    EXPECT_EQ(languages[i].englishName, expected[i].englishName);
    EXPECT_EQ(languages[i].nativeName, expected[i].nativeName);
    EXPECT_EQ(codePoints(languages[i].nativeName), expected[i].nativeLength);
  }
}

TEST_F(Localization, ACodeFindsItsLanguageWhateverTheLocaleDecoration) {
  // What stands before the first '-', '_' or '.' is compared with the codes, without regard to
  // case. So "zh_CN.UTF-8" is read as "zh", while "deu" fails because a matching start is not
  // enough, and "-de" fails because nothing stands before its dash.
  const struct {
    std::string_view code;
    int index;
  } cases[] = {
      {"en", 0}, {"de", 5},         {"DE", 5},  {"pt-BR", 9}, {"pt_PT", 9}, {"zh_CN.UTF-8", 1}, {"tr", 12},
      {"ko", 8}, {"ru.KOI8-R", 10}, {"sv", -1}, {"pl", -1},   {"", -1},     {"-de", -1},        {"deu", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(indexOf(c.code), c.index) << "code '" << c.code << "'";
  }
}

TEST_F(Localization, EveryShippedTableHoldsExactlyTheGameKeysTranslated) {
  // Both lists joined, so a key that is missing and a key too many both show up in the comparison
  // with the file.
  std::set<std::string> wanted;
  for (const GameKey& k : kGameKeys) wanted.insert(k.key);
  for (const char* k : kMenuKeys) wanted.insert(k);

  for (const Language& language : engine::Localization::languages()) {
    SCOPED_TRACE(language.code);
    // The file itself: no stray or misspelt key, every text a non-empty string.
    const auto file = kShippedAssets / "i18n" / (std::string(language.code) + ".json");
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    // With false as the last argument the parser does not throw. Broken text gives a discarded
    // value, which is not an object, and so fails the next check with the file's name.
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(table.is_object()) << file;
    std::set<std::string> found;
    for (const auto& [key, value] : table.items()) {
      found.insert(key);
      EXPECT_TRUE(value.is_string() && !value.get<std::string>().empty()) << key;
    }
    EXPECT_EQ(found, wanted);

    // Through the game's lookup: no fallback is taken, and a count text holds its placeholder
    // exactly where the game fills one in.
    LogCapture capture;
    EXPECT_TRUE(engine::Localization::setLanguage(indexOf(language.code)));
    for (const GameKey& k : kGameKeys) {
      SCOPED_TRACE(k.key);
      const std::string text = engine::Localization::text(k.key);
      // A lookup that finds nothing returns the key, so any other result means a text was found.
      EXPECT_NE(text, k.key);
      // Compares two truths, so it fails both when a count text lacks the placeholder and when
      // another text has one that the game would not fill.
      EXPECT_EQ(text.find(engine::Localization::kCountPlaceholder) != std::string::npos, k.counts) << text;
      // A bracket left after filling gives away a misspelt placeholder such as "[Count]", which
      // replaceCount leaves alone.
      EXPECT_EQ(engine::Localization::replaceCount(text, 3).find('['), std::string::npos) << text;
    }
    for (const char* k : kMenuKeys) EXPECT_NE(engine::Localization::text(k), k);
    // Fallbacks are logged, so an empty log shows that each text came from this language's own
    // table. The message is put together only on failure, so front is not called on an empty list.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
  }
}

TEST_F(Localization, EveryLanguageHasItsOwnTextForEveryKey) {
  std::map<std::string, std::string> english;
  // Read before the loop changes the language, while the reset in SetUp still leaves English in
  // use.
  for (const GameKey& k : kGameKeys) english[k.key] = engine::Localization::text(k.key);
  // Starts at 1 because index 0 is English itself.
  for (int i = 1; i < engine::Localization::languageCount(); ++i) {
    engine::Localization::setLanguage(i);
    // The menu keys are left out, since some of their labels are rightly the same word as in
    // English.
    for (const GameKey& k : kGameKeys) {
      EXPECT_NE(engine::Localization::text(k.key), english[k.key])
          << k.key << " is untranslated in " << engine::Localization::currentLanguage().englishName;
    }
  }
}

TEST_F(Localization, BeforeAnyChoiceTheTextsAreEnglish) {
  // Drops the root that SetUp chose, to show the default one. The shipped root is then set again
  // so that the texts can be found.
  engine::Localization::reset();
  EXPECT_EQ(engine::Localization::assetsRoot(), std::filesystem::path("assets"));
  engine::Localization::setAssetsRoot(kShippedAssets);
  EXPECT_EQ(engine::Localization::currentLanguageIndex(), 0);
  EXPECT_EQ(engine::Localization::currentLanguage().code, "en");
  EXPECT_EQ(engine::Localization::text("hostage.ammo"), "Ammo refilled!");
}

TEST_F(Localization, AChosenLanguageSuppliesItsTexts) {
  ASSERT_TRUE(engine::Localization::setLanguage(indexOf("de")));
  EXPECT_EQ(engine::Localization::currentLanguageIndex(), 5);
  // The text is fetched first and the number filled in afterwards, as the lookup itself does not
  // touch the placeholder.
  EXPECT_EQ(engine::Localization::replaceCount(engine::Localization::text("hostage.start"), 4),
            "Geiseln sind im Labyrinth gefangen. Noch zu retten: 4");
  ASSERT_TRUE(engine::Localization::setLanguage(indexOf("ja")));
  EXPECT_EQ(engine::Localization::text("hostage.healing"), "体力が回復した！");
}

TEST_F(Localization, AMissingKeyShowsTheKeyItselfAndWarnsOnce) {
  LogCapture capture;
  // Asks as often as a display drawn every frame would; the warning must not be repeated each
  // time.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(engine::Localization::text("hostage.unknown"), "hostage.unknown");
  }
  EXPECT_EQ(capture.count(LogLevel::Warning,
                          "No English text for the key 'hostage.unknown'; showing the key itself."),
            1);
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(Localization, AKeyMissingFromOneLanguageShowsEnglishAndWarnsOnce) {
  TempAssets assets;
  // Key a is in both tables, b only in the English one, and c in neither, which gives one key for
  // each step of the fallback.
  assets.write("en", R"({"a": "Alpha", "b": "Beta"})");
  assets.write("fr", R"({"a": "Alpha-fr"})");
  engine::Localization::setAssetsRoot(assets.root());
  ASSERT_TRUE(engine::Localization::setLanguage(indexOf("fr")));
  LogCapture capture;
  EXPECT_EQ(engine::Localization::text("a"), "Alpha-fr");
  EXPECT_EQ(engine::Localization::text("b"), "Beta");
  EXPECT_EQ(engine::Localization::text("b"), "Beta");
  EXPECT_EQ(engine::Localization::text("c"), "c");
  EXPECT_EQ(capture.count(LogLevel::Warning,
                          "Text 'b' is missing from the French table; showing the English text."),
            1);
  EXPECT_EQ(capture.count(LogLevel::Warning, "No French text for the key 'c'; showing the key itself."), 1);
  // Four lookups leave two lines: the second one for b is silent, and a was found at once.
  EXPECT_EQ(capture.lines().size(), 2u);
}

TEST_F(Localization, ABadTableIsReportedWithItsFileAndPathAndFallsBackToEnglish) {
  const struct {
    const char* what;
    const char* contents;  // null: no file at all
    std::string message;   // the part of the error after the file name
    std::string_view textOfB;
  } cases[] = {
      {"cut-off JSON", R"({"a": "Alpha-de", )", "' at '/' is not valid JSON (parse error at line 1", "Beta"},
      {"not an object", R"(["a", "b"])",
       "' at '/': expected an object of key to text, found array; the German texts are shown in "
       "English.",
       "Beta"},
      {"a text that is not a string", R"({"a": 5, "b": "Beta-de"})",
       "' at '/a': expected a string, found number; this text is shown in English.", "Beta-de"},
      {"no file", nullptr, "' could not be opened; the German texts are shown in English.", "Beta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Forgets the table loaded for the last case and the warnings already given, so each case
    // starts as the first one did.
    engine::Localization::reset();
    TempAssets assets;
    assets.write("en", R"({"a": "Alpha", "b": "Beta"})");
    // With no contents the file is left out, which is the case of a table that cannot be opened.
    if (c.contents) assets.write("de", c.contents);
    engine::Localization::setAssetsRoot(assets.root());

    LogCapture capture;
    EXPECT_FALSE(engine::Localization::setLanguage(indexOf("de")));
    // The language changes although its table failed to load, so false here means a faulty table
    // and not a refused choice.
    EXPECT_EQ(engine::Localization::currentLanguageIndex(), indexOf("de"));
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 1);
    EXPECT_EQ(capture.countContaining("Language table '" + assets.table("de").string() + c.message), 1);
    // English in all four cases. Key b tells them apart: it stays German where only the text for a
    // was bad, and falls back where the whole table was unusable.
    EXPECT_EQ(engine::Localization::text("a"), "Alpha");
    EXPECT_EQ(engine::Localization::text("b"), c.textOfB);
    // After the load error the lookups of a and b add no warnings of their own.
    EXPECT_EQ(capture.lines().size(), 1u) << "the error alone tells the story";
  }
}

TEST_F(Localization, ABadEnglishTableLeavesTheKeysThemselves) {
  TempAssets assets;
  assets.write("en", "not json at all");
  engine::Localization::setAssetsRoot(assets.root());
  LogCapture capture;
  // With the English table unusable there is nothing left to fall back to, and the key is the last
  // resort.
  EXPECT_FALSE(engine::Localization::setLanguage(0));
  EXPECT_EQ(engine::Localization::text("hostage.start"), "hostage.start");
  EXPECT_EQ(engine::Localization::text("hostage.start"), "hostage.start");
  EXPECT_EQ(capture.countContaining("the game shows text keys instead of English texts"), 1);
  // The load error is the only line, although the same key was asked for twice.
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(Localization, AnIndexOutsideTheListIsRefusedAndTheLanguageStays) {
  ASSERT_TRUE(engine::Localization::setLanguage(indexOf("ru")));
  LogCapture capture;
  // 13 is one past the last index and -1 is also what an unknown code gives, so both ends of the
  // range are tried, one through each function. Each refusal logs its own line, which makes two.
  EXPECT_FALSE(engine::Localization::setLanguage(13));
  EXPECT_FALSE(engine::Localization::loadLanguage(-1));
  EXPECT_EQ(capture.countContaining("There is no language at index"), 2);
  EXPECT_EQ(engine::Localization::currentLanguage().code, "ru");
}

TEST_F(Localization, LoadLanguageReadsTheFileAgainWhileSetLanguageKeepsTheLoadedTable) {
  TempAssets assets;
  assets.write("en", R"({"a": "first"})");
  engine::Localization::setAssetsRoot(assets.root());
  ASSERT_TRUE(engine::Localization::setLanguage(0));
  EXPECT_EQ(engine::Localization::text("a"), "first");
  // The file changes while its table is in use. Choosing the same language again must keep the old
  // text, and only loadLanguage may bring in the new one.
  assets.write("en", R"({"a": "second"})");
  ASSERT_TRUE(engine::Localization::setLanguage(0));
  EXPECT_EQ(engine::Localization::text("a"), "first");
  ASSERT_TRUE(engine::Localization::loadLanguage(0));
  EXPECT_EQ(engine::Localization::text("a"), "second");
}

TEST_F(Localization, ReplaceCountFillsEveryPlaceholderAndNothingElse) {
  // Only the exact "[count]" is replaced, wherever it stands and as often as it occurs, so 12
  // fills both places in "[count] of [count]". Other brackets and other capitals stay as they are,
  // and the bytes of Japanese text around a placeholder are left whole.
  const struct {
    std::string_view text;
    int count;
    std::string_view expected;
  } cases[] = {
      {"Still to rescue: [count]", 4, "Still to rescue: 4"},
      {"[count]", -1, "-1"},
      {"[count] of [count]", 12, "12 of 12"},
      {"no placeholder", 3, "no placeholder"},
      {"[count [Count] count]", 3, "[count [Count] count]"},
      {"残り[count]人", 2, "残り2人"},
      {"", 5, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::Localization::replaceCount(c.text, c.count), c.expected) << c.text;
  }
}

}  // namespace
