// Application: facts about the running game and requests to the operating system — the
// identifier and version from assets/config/game.json, the platform (desktop, or a phone
// platform with --mobile), the player's system language from the locale, opening a web link,
// quitting, the target frame rate, focus, and the data folder. Game code calls the static
// functions; main() calls configure() once with the command-line choices, test worlds call it
// with headless = true. The state belongs to the current engine (engine/core/engine_context.h);
// main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RuntimePlatform { Desktop, Android, IPhone };

// The language the player's system is set to. Chinese is split by script where the locale says
// which one (zh_CN/zh_SG Simplified, zh_TW/zh_HK/zh_MO Traditional); Croatian, Serbian and
// Bosnian report SerboCroatian.
enum class SystemLanguage {
  Unknown,
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hindi,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
};

// "German", "Chinese Simplified", "Serbo-Croatian", "Unknown".
std::string_view systemLanguageName(SystemLanguage language);
// ISO 639-1 code: "de", "zh-Hans", "zh-Hant", "zh", "sh" for SerboCroatian, "" for Unknown.
std::string_view systemLanguageCode(SystemLanguage language);
// From a POSIX locale ("de_DE.UTF-8", "pt_BR", "sr_RS@latin") or a BCP 47 tag ("zh-Hant-TW").
// "C", "POSIX" and empty give Unknown.
SystemLanguage systemLanguageFromLocale(std::string_view locale);
// The language part of a locale, lower-case: "de_DE.UTF-8" → "de", "hr_HR" → "hr"; "" for
// "C", "POSIX" and empty.
std::string languageCodeFromLocale(std::string_view locale);
// The locale messages follow, as the C library reads it: LANGUAGE (its first entry, unless the
// locale is C), LC_ALL, LC_MESSAGES, LANG. `getenv` is replaceable for tests.
std::string localeFromEnvironment(const std::function<const char*(const char*)>& getenv);

// Only http:// and https:// links with a host and no spaces or control characters open; anything
// else (file:, javascript:, data:, a bare word) is refused. On refusal `reason` says why.
bool isOpenableUrl(std::string_view url, std::string* reason = nullptr);

// $XDG_DATA_HOME/hollowrun, else $HOME/.local/share/hollowrun, else ./hollowrun-data.
std::filesystem::path defaultDataPath(const std::function<const char*(const char*)>& getenv);

struct ApplicationConfig {
  bool headless = false;  // openURL records links instead of starting a browser
  bool mobile = false;    // run as the phone build (--mobile)
  RuntimePlatform mobilePlatform = RuntimePlatform::Android;
  std::filesystem::path gameConfigPath;  // empty: assets/config/game.json
  std::filesystem::path dataDir;         // --data-dir; empty: defaultDataPath
  std::optional<std::string> locale;     // instead of the environment's (tests)
};

class Application {
 public:
  // Reads game.json and resets the run's state (quit flag, focus, target frame rate, recorded
  // links). Called by main() and by test worlds; the first use configures defaults otherwise.
  static void configure(ApplicationConfig config = {});
  static const ApplicationConfig& config();

  static const std::string& identifier();   // "com.hollowrun.game"
  static const std::string& version();      // "1.0.3.0"
  static const std::string& productName();  // "Hollowrun"

  static RuntimePlatform platform();
  static bool isMobilePlatform();  // Android or IPhone
  static SystemLanguage systemLanguage();
  static std::string systemLanguageCode();   // from the locale: "de", "hr", "zh"; "" unknown
  static const std::string& systemLocale();  // as read: "de_DE.UTF-8"

  // Asks the system browser to open `url` (http and https only, started with xdg-open without a
  // shell). Returns false, with a warning, for a refused link or a failed start. Headless runs
  // only record the link (openedUrls) and log it.
  static bool openURL(std::string_view url);
  static const std::vector<std::string>& openedUrls();
  // Waits for the link launchers openURL started (xdg-open hands the link to the browser and
  // returns at once). Called at orderly exit so that no launcher is left unreaped.
  static void finishLaunches();

  // Requests an orderly end; the main loop reads isQuitRequested() after each frame.
  static void quit();
  static bool isQuitRequested();

  // Frames per second the loop aims for when vertical sync is off; -1 is the platform default
  // (as fast as possible on desktop, 30 on phones). Values of 0 or less are stored as -1.
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);

  // Whether the game window has the keyboard focus (kept by the input system).
  static bool isFocused();
  static void setFocused(bool focused);

  // Where stored preferences and progress live. Not created here.
  static const std::filesystem::path& dataPath();
};

}  // namespace engine
