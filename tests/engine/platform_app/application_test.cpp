/*
 * Checks the application layer: which links may be opened and how they reach the launcher, the
 * game's identity read from a JSON file, the reported platform and language, and the folder for
 * saved data. State is shared by the whole process, so the tests call Application::configure first
 * to start from a known run. Most work headless, where links are recorded instead of launched; the
 * last two start a real process and swap PATH for that time. Environment lookups are passed in as
 * functions, which lets the locale and data folder rules be tested without touching the real
 * environment.
 */
#include "engine/platform/application.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>

namespace engine {
namespace {

// Nothing but the headless flag differs from the defaults; tests change further fields on the
// returned copy.
ApplicationConfig headless() {
  ApplicationConfig c;
  c.headless = true;
  return c;
}

TEST(Application, OnlyWebLinksOpenAndEveryRefusalIsLogged) {
  Application::configure(headless());
  const char* opened[] = {
      "https://hollowrun.example/privacy",
      "http://example.com",
      "HTTPS://Example.com/a?b=c#d",
      "https://user@example.com:8443/path%20with%20space",
  };
  // These fail for different reasons: another scheme, no scheme at all, a missing host, a single
  // slash, or a space or line break in the text. "--help" would look like an option to a launcher.
  const char* refused[] = {
      "file:///etc/passwd",
      "javascript:alert(1)",
      "JavaScript://%0aalert(1)",
      "data:text/html,<script>",
      "ftp://example.com/file",
      "mailto:someone@example.com",
      "xdg-open",
      "--help",
      "http://",
      "https:///path-without-host",
      "https://exa mple.com",
      "https://example.com/\nsecond-line",
      "http:/example.com",
      "",
  };
  for (const char* url : opened) {
    SCOPED_TRACE(url);
    // A fresh capture for each link keeps the counts separate, so one refusal must give exactly
    // one warning.
    LogCapture log;
    EXPECT_TRUE(Application::openURL(url));
    EXPECT_EQ(log.countLevel(LogLevel::Warning), 0);
  }
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    LogCapture log;
    EXPECT_FALSE(Application::openURL(url));
    EXPECT_EQ(log.countLevel(LogLevel::Warning), 1);
    EXPECT_EQ(log.countContaining("openURL: refused"), 1);
  }
  // Whole vectors are compared, so the order and the spelling count too: the upper-case scheme is
  // recorded as it was given.
  EXPECT_EQ(Application::openedUrls(), std::vector<std::string>(std::begin(opened), std::end(opened)))
      << "a headless run records the links it would open, and only those";
}

TEST(Application, TheIdentifierAndVersionComeFromTheGameConfigFile) {
  Application::configure(headless());
  EXPECT_EQ(Application::identifier(), "com.hollowrun.game");
  EXPECT_EQ(Application::version(), "1.0.3.0");
  EXPECT_EQ(Application::productName(), "Hollowrun");
}

// Each case overwrites game.json and configures again. A file that cannot be parsed, or a value of
// the wrong type, gives one warning and the built-in identifier. The last case names only the
// identifier, so the version still comes from the built-in values without a warning.
TEST(Application, ABrokenGameConfigGivesTheBuiltInValuesAndAWarning) {
  // The process id keeps test runs that go on at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("hollowrun-app-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* content;
    // Null means that the file is accepted and nothing may be logged.
    const char* warning;
    const char* identifier;
  };
  const Case cases[] = {
      {"{ not json", "is not a JSON object", "com.hollowrun.game"},
      {R"({"identifier": 7})", "\"identifier\" must be a non-empty string", "com.hollowrun.game"},
      {R"({"identifier": "com.hollowrun.test"})", nullptr, "com.hollowrun.test"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // configure reads it. Opening it also empties the file of the case before.
    std::ofstream(dir / "game.json") << c.content;
    // The capture has to exist before configure, which is where the file is read and the warning
    // is logged.
    LogCapture log;
    ApplicationConfig config = headless();
    config.gameConfigPath = dir / "game.json";
    Application::configure(config);
    EXPECT_EQ(Application::identifier(), c.identifier);
    EXPECT_EQ(Application::version(), "1.0.3.0");
    EXPECT_EQ(log.countLevel(LogLevel::Warning), c.warning ? 1 : 0);
    if (c.warning) {
      EXPECT_EQ(log.countContaining(c.warning), 1);
    }
  }
  LogCapture log;
  ApplicationConfig missing = headless();
  missing.gameConfigPath = dir / "missing.json";
  Application::configure(missing);
  EXPECT_EQ(Application::identifier(), "com.hollowrun.game");
  EXPECT_EQ(log.countContaining("cannot read"), 1);
  std::filesystem::remove_all(dir);
}

TEST(Application, MobileRunsReportAPhonePlatform) {
  Application::configure(headless());
  EXPECT_EQ(Application::platform(), RuntimePlatform::Desktop);
  EXPECT_FALSE(Application::isMobilePlatform());
  ApplicationConfig mobile = headless();
  // The flag alone reports Android; mobilePlatform then selects the other phone system.
  mobile.mobile = true;
  Application::configure(mobile);
  EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
  EXPECT_TRUE(Application::isMobilePlatform());
  mobile.mobilePlatform = RuntimePlatform::IPhone;
  Application::configure(mobile);
  EXPECT_EQ(Application::platform(), RuntimePlatform::IPhone);
}

TEST(Application, QuitAndTheTargetFrameRateAreResetForEachRun) {
  Application::configure(headless());
  Application::quit();
  // Zero is not kept as a rate: it reads back as -1, the value that stands for no target.
  Application::setTargetFrameRate(0);
  EXPECT_EQ(Application::targetFrameRate(), -1);
  // A real rate is set so that the return to -1 after the next configure can be noticed.
  Application::setTargetFrameRate(90);
  EXPECT_TRUE(Application::isQuitRequested());
  Application::configure(headless());
  EXPECT_FALSE(Application::isQuitRequested());
  EXPECT_EQ(Application::targetFrameRate(), -1);
}

TEST(SystemLanguage, TheLocaleNamesTheLanguage) {
  struct Case {
    const char* locale;
    SystemLanguage language;
    const char* code;
  };
  // The territory matters only for Chinese, where CN, TW or the script tag Hant decides between
  // the two written forms and a bare "zh" stays general. Croatian and Serbian share one language
  // value but keep their own codes. "C" and "POSIX" name no language, while an unlisted code such
  // as "xx" is unknown yet still returned as a code.
  const Case cases[] = {
      {"de_DE.UTF-8", SystemLanguage::German, "de"},
      {"de_AT", SystemLanguage::German, "de"},
      {"en_US.UTF-8", SystemLanguage::English, "en"},
      {"pt_BR.UTF-8", SystemLanguage::Portuguese, "pt"},
      {"pl_PL", SystemLanguage::Polish, "pl"},
      {"sv_SE.UTF-8", SystemLanguage::Swedish, "sv"},
      {"nb_NO.UTF-8", SystemLanguage::Norwegian, "nb"},
      {"hr_HR.UTF-8", SystemLanguage::SerboCroatian, "hr"},
      {"sr_RS@latin", SystemLanguage::SerboCroatian, "sr"},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified, "zh"},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional, "zh"},
      {"zh-Hant-HK", SystemLanguage::ChineseTraditional, "zh"},
      {"zh", SystemLanguage::Chinese, "zh"},
      {"ja_JP.eucJP", SystemLanguage::Japanese, "ja"},
      {"C", SystemLanguage::Unknown, ""},
      {"POSIX", SystemLanguage::Unknown, ""},
      {"C.UTF-8", SystemLanguage::Unknown, ""},
      {"", SystemLanguage::Unknown, ""},
      {"xx_YY", SystemLanguage::Unknown, "xx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(systemLanguageFromLocale(c.locale), c.language);
    EXPECT_EQ(languageCodeFromLocale(c.locale), c.code);
  }
  ApplicationConfig german = headless();
  german.locale = "de_DE.UTF-8";
  Application::configure(german);
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::German);
  EXPECT_EQ(systemLanguageName(Application::systemLanguage()), "German");
  EXPECT_EQ(Application::systemLanguageCode(), "de");
  EXPECT_EQ(systemLanguageName(SystemLanguage::ChineseSimplified), "Chinese Simplified");
  // This code is made from the language value, which knows the script; the code taken from a
  // locale string above is just "zh".
  EXPECT_EQ(systemLanguageCode(SystemLanguage::ChineseTraditional), "zh-Hant");
}

TEST(SystemLanguage, TheEnvironmentIsReadInTheCLibrarysOrder) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    const char* locale;
  };
  // LC_ALL wins over LC_MESSAGES, which wins over LANG. LANGUAGE is a list in order of preference,
  // so "nl:en" gives "nl" ahead of LANG, but it is ignored when the locale is "C".
  const Case cases[] = {
      {{{"LANG", "fr_FR.UTF-8"}}, "fr_FR.UTF-8"},
      {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "it_IT"}}, "it_IT"},
      {{{"LANG", "fr_FR"}, {"LC_MESSAGES", "it_IT"}, {"LC_ALL", "es_ES"}}, "es_ES"},
      {{{"LANG", "fr_FR"}, {"LANGUAGE", "nl:en"}}, "nl"},
      {{{"LC_ALL", "C"}, {"LANGUAGE", "nl:en"}}, "C"},
      {{{"LANG", ""}, {"LC_ALL", ""}}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // Behaves like getenv, with null for a name that is not set. The pointer belongs to the map
    // inside the case and stays valid while the case does.
    auto get = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(localeFromEnvironment(get), c.locale);
  }
}

TEST(Application, TheDataFolderFollowsTheXdgRules) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    const char* path;
  };
  // XDG_DATA_HOME counts only if it is an absolute path; otherwise the folder goes under HOME.
  // With neither set, a path relative to the working directory is left.
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/p"}}, "/data/hollowrun"},
      {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/p"}}, "/home/p/.local/share/hollowrun"},
      {{{"HOME", "/home/p"}}, "/home/p/.local/share/hollowrun"},
      {{}, "hollowrun-data"},
  };
  for (const Case& c : cases) {
    auto get = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(defaultDataPath(get), std::filesystem::path(c.path));
  }
  ApplicationConfig moved = headless();
  // A folder given in the configuration is used exactly as it stands, with no game folder
  // appended.
  moved.dataDir = "/tmp/run-data";
  Application::configure(moved);
  EXPECT_EQ(Application::dataPath(), std::filesystem::path("/tmp/run-data"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A stand-in for xdg-open that writes the arguments it was given, one per line.
TEST(Application, ALinkReachesTheLauncherAsOneArgumentThatNoShellReads) {
  auto dir = std::filesystem::temp_directory_path() / ("hollowrun-open-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto args = dir / "args.txt";
  auto marker = dir / "pwned";
  {
    // The inner block closes the script before it is run. Linux refuses to execute a file that is
    // still open for writing, and the text might not be flushed yet.
    std::ofstream script(dir / "xdg-open");
    // printf repeats its format for every argument, so the file holds the argument count on the
    // first line and the arguments after it.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << args.string() << "'\n";
  }
  std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
  // Copied into a string, because the pointer from getenv may no longer be valid once setenv
  // changes the variable.
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // With only this folder on the path, the name xdg-open can lead to nothing but the script.
  setenv("PATH", dir.c_str(), 1);

  Application::configure({});  // not headless: really starts the launcher
  // If a shell read this text, the substitution would run touch and create the marker file. ${IFS}
  // expands to blanks there, so the link itself needs no space.
  std::string url = "https://example.com/?q=$(touch${IFS}" + marker.string() + ");`id`&x=|y";
  EXPECT_TRUE(Application::openURL(url));
  // The launcher runs as a separate process; it has to be done before its output file is read.
  Application::finishLaunches();
  setenv("PATH", oldPath.c_str(), 1);

  std::ifstream in(args);
  std::string count, first;
  std::getline(in, count);
  std::getline(in, first);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(first, url);
  EXPECT_FALSE(std::filesystem::exists(marker));
  std::filesystem::remove_all(dir);
}

// The path holds just an empty folder, so the launcher cannot be found. The failure must come back
// as a false result and a log line from the call itself.
TEST(Application, AMissingLauncherIsReportedNotFatal) {
  auto dir = std::filesystem::temp_directory_path() / ("hollowrun-nolaunch-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", dir.c_str(), 1);
  Application::configure({});
  LogCapture log;
  EXPECT_FALSE(Application::openURL("https://example.com"));
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(log.countContaining("could not start xdg-open"), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
