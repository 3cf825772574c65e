/*
 * Keeps the state of the running game and answers questions about it: its identity, the system's
 * language, where data goes, focus, frame rate and quitting; it also opens web links. The state is
 * one AppData in the current EngineContext, filled from the environment and the game config on
 * first access and started over by configure. Locale strings are cut into parts and matched
 * against a language table. openURL checks a link, then records it in a headless run or hands it
 * to xdg-open, whose process ids stay in the state until reapLaunchers or finishLaunches collects
 * them.
 */
#include "engine/platform/application.h"

#include "engine/core/asset_root.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <spawn.h>
#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace engine {
namespace {

// A row of the language table. Empty isoCodes mean that no code selects the row by itself, as with
// the two Chinese scripts, which systemLanguageFromLocale picks on its own.
struct LanguageInfo {
  SystemLanguage language;
  std::string_view name;
  std::string_view code;      // what systemLanguageCode gives
  std::string_view isoCodes;  // locale language codes that mean it, space-separated
};

// The size must follow the number of rows: too small does not compile, too large leaves blank rows
// at the end. Unknown stays first because info falls back on it.
constexpr std::array<LanguageInfo, 44> kLanguages = {{
    {SystemLanguage::Unknown, "Unknown", "", ""},
    {SystemLanguage::Afrikaans, "Afrikaans", "af", "af"},
    {SystemLanguage::Arabic, "Arabic", "ar", "ar"},
    {SystemLanguage::Basque, "Basque", "eu", "eu"},
    {SystemLanguage::Belarusian, "Belarusian", "be", "be"},
    {SystemLanguage::Bulgarian, "Bulgarian", "bg", "bg"},
    {SystemLanguage::Catalan, "Catalan", "ca", "ca"},
    {SystemLanguage::Chinese, "Chinese", "zh", "zh"},
    {SystemLanguage::ChineseSimplified, "Chinese Simplified", "zh-Hans", ""},
    {SystemLanguage::ChineseTraditional, "Chinese Traditional", "zh-Hant", ""},
    {SystemLanguage::Czech, "Czech", "cs", "cs"},
    {SystemLanguage::Danish, "Danish", "da", "da"},
    {SystemLanguage::Dutch, "Dutch", "nl", "nl"},
    {SystemLanguage::English, "English", "en", "en"},
    {SystemLanguage::Estonian, "Estonian", "et", "et"},
    {SystemLanguage::Faroese, "Faroese", "fo", "fo"},
    {SystemLanguage::Finnish, "Finnish", "fi", "fi"},
    {SystemLanguage::French, "French", "fr", "fr"},
    {SystemLanguage::German, "German", "de", "de"},
    {SystemLanguage::Greek, "Greek", "el", "el"},
    {SystemLanguage::Hebrew, "Hebrew", "he", "he iw"},
    {SystemLanguage::Hindi, "Hindi", "hi", "hi"},
    {SystemLanguage::Hungarian, "Hungarian", "hu", "hu"},
    {SystemLanguage::Icelandic, "Icelandic", "is", "is"},
    {SystemLanguage::Indonesian, "Indonesian", "id", "id in"},
    {SystemLanguage::Italian, "Italian", "it", "it"},
    {SystemLanguage::Japanese, "Japanese", "ja", "ja"},
    {SystemLanguage::Korean, "Korean", "ko", "ko"},
    {SystemLanguage::Latvian, "Latvian", "lv", "lv"},
    {SystemLanguage::Lithuanian, "Lithuanian", "lt", "lt"},
    {SystemLanguage::Norwegian, "Norwegian", "no", "no nb nn"},
    {SystemLanguage::Polish, "Polish", "pl", "pl"},
    {SystemLanguage::Portuguese, "Portuguese", "pt", "pt"},
    {SystemLanguage::Romanian, "Romanian", "ro", "ro mo"},
    {SystemLanguage::Russian, "Russian", "ru", "ru"},
    {SystemLanguage::SerboCroatian, "Serbo-Croatian", "sh", "sh hr sr bs"},
    {SystemLanguage::Slovak, "Slovak", "sk", "sk"},
    {SystemLanguage::Slovenian, "Slovenian", "sl", "sl"},
    {SystemLanguage::Spanish, "Spanish", "es", "es"},
    {SystemLanguage::Swedish, "Swedish", "sv", "sv"},
    {SystemLanguage::Thai, "Thai", "th", "th"},
    {SystemLanguage::Turkish, "Turkish", "tr", "tr"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk", "uk"},
    {SystemLanguage::Vietnamese, "Vietnamese", "vi", "vi"},
}};

// A value the table lacks gets the Unknown row. Rows live as long as the program, so the string
// views handed out from them stay valid.
const LanguageInfo& info(SystemLanguage language) {
  for (const auto& l : kLanguages)
    if (l.language == language) return l;
  return kLanguages[0];
}

std::string lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values, which bytes above 127 can be as plain char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// True for locales that name no language: an empty one, "C", "POSIX" and forms such as "C.UTF-8".
bool isCLocale(std::string_view locale) {
  std::string l = lower(locale);
  return l.empty() || l == "c" || l == "posix" || l.starts_with("c.");
}

// Splits "zh_Hant_TW.UTF-8@euro" or "zh-Hant-TW" into lower-case parts: zh, hant, tw.
std::vector<std::string> localeParts(std::string_view locale) {
  std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= base.size()) {
    size_t end = base.find_first_of("_-", start);
    if (end == std::string_view::npos) end = base.size();
    // Empty pieces are dropped, so "en__US" still gives en, us.
    if (end > start) parts.push_back(lower(base.substr(start, end - start)));
    // After the last part `end` is the size of `base`, so `start` lands one past it and the loop
    // ends.
    start = end + 1;
  }
  return parts;
}

// The identifier, version and product name given here are what remains when the game config is
// missing or lacks a usable value.
struct AppData {
  ApplicationConfig config;
  std::string identifier = "com.hollowrun.game";
  std::string version = "1.0.3.0";
  std::string productName = "Hollowrun";
  std::string locale;
  std::filesystem::path dataPath;
  std::vector<std::string> openedUrls;
  std::vector<pid_t> launched;  // browser launchers not yet reaped
  bool quit = false;
  bool focused = true;
  // Positive, or -1, which setTargetFrameRate also stores for 0 and negative values.
  int targetFrameRate = -1;
};

AppData& data();

// The asset root is looked up only when the config gives no path of its own.
std::filesystem::path gameConfigPath(const ApplicationConfig& c) {
  if (!c.gameConfigPath.empty()) return c.gameConfigPath;
  return findAssetRoot() / "config" / "game.json";
}

// Lays the game config over the values already in `d`. A file that cannot be opened or parsed is
// logged and changes nothing, so the game still starts without it.
void readGameConfig(AppData& d) {
  std::filesystem::path path = gameConfigPath(d.config);
  std::ifstream in(path);
  if (!in) {
    Log::warning("Application: cannot read {}; using the built-in identifier {}", path.string(),
                 d.identifier);
    return;
  }
  // With exceptions turned off, a syntax error gives a discarded value, tested next, instead of a
  // throw.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::warning("Application: {} is not a JSON object; using the built-in identifier {}", path.string(),
                 d.identifier);
    return;
  }
  // A missing key keeps the present value silently; a wrong type or an empty string keeps it with
  // a warning.
  auto read = [&](const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
      Log::warning("Application: {}: \"{}\" must be a non-empty string; using \"{}\"", path.string(), key,
                   out);
      return;
    }
    out = it->get<std::string>();
  };
  read("identifier", d.identifier);
  read("version", d.version);
  read("productName", d.productName);
}

void reapLaunchers(AppData& d) {
  std::erase_if(d.launched, [](pid_t pid) {
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs, its pid once it has ended, and -1
    // when there is no such child to wait for. Both nonzero results drop the entry.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

// Link text for a log line: printable ASCII only, and not endless.
std::string printable(std::string_view url) {
  std::string out;
  for (char c : url.substr(0, 200)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (url.size() > 200) out += "...";
  return out;
}

const char* envGet(const char* name) { return std::getenv(name); }

// The application state of the current run, read from the environment and the game config the
// first time a run asks.
struct AppSlot {
  AppData d;
  // Works on `d` directly, since data() would ask the context for the slot that is still being
  // built.
  AppSlot() {
    d.locale = localeFromEnvironment(envGet);
    d.dataPath = defaultDataPath(envGet);
    readGameConfig(d);
  }
};

AppData& data() { return EngineContext::current().get<AppSlot>().d; }

}  // namespace

std::string_view systemLanguageName(SystemLanguage language) { return info(language).name; }
std::string_view systemLanguageCode(SystemLanguage language) { return info(language).code; }

// Gives the first part whether or not the table knows it: "pt_BR.UTF-8" gives "pt", and a plain C
// locale gives an empty string.
std::string languageCodeFromLocale(std::string_view locale) {
  if (isCLocale(locale)) return "";
  auto parts = localeParts(locale);
  return parts.empty() ? "" : parts[0];
}

SystemLanguage systemLanguageFromLocale(std::string_view locale) {
  if (isCLocale(locale)) return SystemLanguage::Unknown;
  auto parts = localeParts(locale);
  if (parts.empty()) return SystemLanguage::Unknown;
  const std::string& lang = parts[0];
  if (lang == "zh") {
    // The first telling part wins, so a script outranks the region after it: "zh_Hant_CN" is
    // Traditional, "zh_CN" is Simplified, and "zh" alone stays plain Chinese.
    for (size_t i = 1; i < parts.size(); ++i) {
      const std::string& p = parts[i];
      if (p == "hans" || p == "cn" || p == "sg") return SystemLanguage::ChineseSimplified;
      if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
  }
  for (const auto& l : kLanguages) {
    std::string_view codes = l.isoCodes;
    size_t start = 0;
    while (start < codes.size()) {
      size_t end = codes.find(' ', start);
      if (end == std::string_view::npos) end = codes.size();
      // Compares whole codes, so "nn" finds Norwegian in "no nb nn" but "n" does not. A row
      // without codes never gets this far.
      if (codes.substr(start, end - start) == lang) return l.language;
      start = end + 1;
    }
  }
  return SystemLanguage::Unknown;
}

// The lookup is a parameter, so the result depends on nothing but the values it returns. The first
// variable that is set and not empty decides.
std::string localeFromEnvironment(const std::function<const char*(const char*)>& getenv) {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = getenv(name);
    if (v && *v) {
      locale = v;
      break;
    }
  }
  // LANGUAGE is a preference list ("de:en") that wins for messages unless the locale is plain C.
  const char* list = getenv("LANGUAGE");
  // With LANG "de_DE.UTF-8" and LANGUAGE "en:de" the result is "en". With LANG "C", or with no
  // locale variable set, the list is ignored, because an empty locale counts as plain C.
  if (list && *list && !isCLocale(locale)) {
    std::string_view first(list);
    first = first.substr(0, first.find(':'));
    if (!first.empty()) return std::string(first);
  }
  return locale;
}

// Judges the form of the link only and looks nothing up. `reason` may be null and is written only
// on refusal.
bool isOpenableUrl(std::string_view url, std::string* reason) {
  auto refuse = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  if (url.empty()) return refuse("the link is empty");
  if (url.size() > 2048) return refuse("the link is longer than 2048 characters");
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f)
      return refuse("the link holds spaces, control or non-ASCII characters (percent-encode them)");
  }
  std::string head = lower(url.substr(0, 8));
  size_t schemeLength = head.starts_with("https://") ? 8 : head.starts_with("http://") ? 7 : 0;
  if (schemeLength == 0) return refuse("only http and https links open");
  std::string_view rest = url.substr(schemeLength);
  std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  if (host.empty() || host.front() == '@' || host.back() == '@') return refuse("the link names no host");
  return true;
}

std::filesystem::path defaultDataPath(const std::function<const char*(const char*)>& getenv) {
  const char* xdg = getenv("XDG_DATA_HOME");
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "hollowrun";
  const char* home = getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local/share/hollowrun";
  // With neither variable usable the path is relative, so it depends on the working directory.
  return std::filesystem::path("hollowrun-data");
}

// Starts the state over: the quit flag, opened links, focus and frame rate return to their
// defaults, and the environment and game config are read again.
void Application::configure(ApplicationConfig config) {
  AppData& d = data();
  reapLaunchers(d);
  // Launcher ids are carried across the reset. Without them nothing would wait for those children,
  // and they would remain as zombies after ending.
  std::vector<pid_t> launched = std::move(d.launched);
  d = AppData{};
  d.launched = std::move(launched);
  // Has to come before readGameConfig, which takes the file's path from this config.
  d.config = std::move(config);
  // A locale given in the config is used as it is, even when empty; the environment is not
  // consulted then.
  d.locale = d.config.locale ? *d.config.locale : localeFromEnvironment(envGet);
  d.dataPath = d.config.dataDir.empty() ? defaultDataPath(envGet) : d.config.dataDir;
  readGameConfig(d);
}

// The reference points into the live state, so a later configure changes what the caller sees
// through it.
const ApplicationConfig& Application::config() { return data().config; }
const std::string& Application::identifier() { return data().identifier; }
const std::string& Application::version() { return data().version; }
const std::string& Application::productName() { return data().productName; }

RuntimePlatform Application::platform() {
  const ApplicationConfig& c = data().config;
  if (!c.mobile) return RuntimePlatform::Desktop;
  // A mobile run whose platform was left at Desktop counts as Android, so isMobilePlatform agrees
  // with the `mobile` flag in each case.
  return c.mobilePlatform == RuntimePlatform::Desktop ? RuntimePlatform::Android : c.mobilePlatform;
}

bool Application::isMobilePlatform() { return platform() != RuntimePlatform::Desktop; }

// Worked out on each call from the stored locale; a change in the environment shows only after
// configure.
SystemLanguage Application::systemLanguage() { return systemLanguageFromLocale(data().locale); }
std::string Application::systemLanguageCode() { return languageCodeFromLocale(data().locale); }
const std::string& Application::systemLocale() { return data().locale; }

// True means the link was recorded in a headless run or xdg-open was started, not that a page
// appeared.
bool Application::openURL(std::string_view url) {
  AppData& d = data();
  std::string reason;
  if (!isOpenableUrl(url, &reason)) {
    Log::warning("Application.openURL: refused \"{}\": {}", printable(url), reason);
    return false;
  }
  std::string link(url);
  if (d.config.headless) {
    d.openedUrls.push_back(link);
    Log::info("Application.openURL: {} (headless run: recorded, not opened)", link);
    return true;
  }
  // Collects launchers that have ended, so they do not pile up over a long run.
  reapLaunchers(d);
  // The link goes to xdg-open as one argument; no shell ever sees it.
  std::string program = "xdg-open";
  // The array points into `program` and `link`, which outlive the spawn call; the child gets its
  // own copy.
  char* argv[] = {program.data(), link.data(), nullptr};
  pid_t pid = 0;
  // Searches PATH for the program and returns the error number itself, so errno is not read.
  int err = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (err != 0) {
    Log::warning("Application.openURL: could not start xdg-open for {} (error {})", link, err);
    return false;
  }
  d.launched.push_back(pid);
  d.openedUrls.push_back(link);
  return true;
}

const std::vector<std::string>& Application::openedUrls() { return data().openedUrls; }

// Blocks until the started launchers have ended, unlike reapLaunchers, which leaves running ones
// in the list.
void Application::finishLaunches() {
  AppData& d = data();
  for (pid_t pid : d.launched) {
    int status = 0;
    // A signal can interrupt the wait, which is then repeated; any other error gives up on this
    // pid.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  d.launched.clear();
}

// Only raises a flag, which stays up until configure resets the state.
void Application::quit() { data().quit = true; }
bool Application::isQuitRequested() { return data().quit; }

int Application::targetFrameRate() { return data().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { data().targetFrameRate = fps > 0 ? fps : -1; }

bool Application::isFocused() { return data().focused; }
void Application::setFocused(bool focused) { data().focused = focused; }

// The directory may not exist yet, since nothing here creates it.
const std::filesystem::path& Application::dataPath() { return data().dataPath; }

}  // namespace engine
