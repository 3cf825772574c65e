#include "engine/i18n/localization.h"

#include "engine/core/engine_context.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Menu order. The native names are what the language menu shows and what the first-launch
// choice looks up, so they are spelt as each language spells its own name.
constexpr std::array<Language, 13> kLanguages{{
    {"en", "English", "English"},
    {"zh", "Chinese", "中文"},
    {"hr", "Croatian", "hrvatski"},
    {"nl", "Dutch", "Nederlands"},
    {"fr", "French", "français"},
    {"de", "German", "Deutsch"},
    {"it", "Italian", "italiano"},
    {"ja", "Japanese", "日本語"},
    {"ko", "Korean", "한국어"},
    {"pt", "Portuguese", "português"},
    {"ru", "Russian", "Русский"},
    {"es", "Spanish", "español"},
    {"tr", "Turkish", "Türkçe"},
}};
constexpr int kEnglish = 0;

struct Table {
  std::map<std::string, std::string, std::less<>> texts;
  bool clean = false;                // read without any error
  bool whole = false;                // the file was read; false when it failed as a whole
  std::vector<std::string> badKeys;  // entries that were reported as unusable
};

struct State {
  std::filesystem::path root = "assets";
  int current = kEnglish;
  std::array<std::optional<Table>, kLanguages.size()> tables;
  // (language index, key) pairs already reported, so a HUD label asking every frame for a
  // missing key logs it once.
  std::set<std::pair<int, std::string>> reported;
};

// The language and tables of the current run.
State& state() { return EngineContext::current().get<State>(); }

// A JSON Pointer to a member of the top-level object ("/hostage.start").
std::string memberPath(std::string_view key) {
  std::string path = "/";
  for (char c : key) {
    if (c == '~')
      path += "~0";
    else if (c == '/')
      path += "~1";
    else
      path += c;
  }
  return path;
}

// What the player sees instead, for a table that failed as a whole and for one bad entry.
std::string wholeTableFallback(int index) {
  if (index == kEnglish) return "the game shows text keys instead of English texts";
  return fmt::format("the {} texts are shown in English", kLanguages[static_cast<size_t>(index)].englishName);
}
std::string_view entryFallback(int index) {
  return index == kEnglish ? "the key is shown instead" : "this text is shown in English";
}

Table readTable(const std::filesystem::path& root, int index) {
  Table table;
  const Language& language = kLanguages[static_cast<size_t>(index)];
  const std::filesystem::path file = root / "i18n" / (std::string(language.code) + ".json");
  const std::string name = file.string();

  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::error("Language table '{}' could not be opened; {}.", name, wholeTableFallback(index));
    return table;
  }
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    // e.what() names the line and column; the path is the document itself.
    std::string_view what = e.what();
    if (const auto end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
    Log::error("Language table '{}' at '/' is not valid JSON ({}); {}.", name, what,
               wholeTableFallback(index));
    return table;
  }
  if (!document.is_object()) {
    Log::error("Language table '{}' at '/': expected an object of key to text, found {}; {}.", name,
               document.type_name(), wholeTableFallback(index));
    return table;
  }
  table.clean = true;
  table.whole = true;
  for (const auto& [key, value] : document.items()) {
    if (!value.is_string()) {
      Log::error("Language table '{}' at '{}': expected a string, found {}; {}.", name, memberPath(key),
                 value.type_name(), entryFallback(index));
      table.clean = false;
      table.badKeys.push_back(key);
      continue;
    }
    table.texts.emplace(key, value.get<std::string>());
  }
  return table;
}

// Reads the table of `index` if it is not in memory yet; with `force`, reads it again.
const Table& ensureTable(int index, bool force = false) {
  auto& slot = state().tables[static_cast<size_t>(index)];
  if (force || !slot) {
    slot = readTable(state().root, index);
    // The error already told about these keys; a warning each on top would only repeat it.
    for (const std::string& key : slot->badKeys) state().reported.emplace(index, key);
  }
  return *slot;
}

bool validIndex(int index) { return index >= 0 && index < static_cast<int>(kLanguages.size()); }

bool selectLanguage(int index, bool force) {
  if (!validIndex(index)) {
    Log::warning("There is no language at index {} (the game offers {}); the language stays {}.", index,
                 kLanguages.size(), kLanguages[static_cast<size_t>(state().current)].englishName);
    return false;
  }
  const bool clean = ensureTable(index, force).clean;
  if (index != kEnglish) ensureTable(kEnglish, force);
  state().current = index;
  return clean;
}

// True the first time a (language, key) pair is asked for here.
bool firstReport(int index, std::string_view key) {
  return state().reported.emplace(index, std::string(key)).second;
}

}  // namespace

std::span<const Language> Localization::languages() { return kLanguages; }

int Localization::languageCount() { return static_cast<int>(kLanguages.size()); }

int Localization::languageIndexForCode(std::string_view code) {
  const size_t end = code.find_first_of("-_.@");
  if (end != std::string_view::npos) code = code.substr(0, end);
  std::string lower(code);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (size_t i = 0; i < kLanguages.size(); ++i) {
    if (!lower.empty() && kLanguages[i].code == lower) return static_cast<int>(i);
  }
  return -1;
}

void Localization::setAssetsRoot(const std::filesystem::path& root) {
  auto& s = state();
  s.root = root;
  for (auto& table : s.tables) table.reset();
}

const std::filesystem::path& Localization::assetsRoot() { return state().root; }

bool Localization::setLanguage(int index) { return selectLanguage(index, false); }

bool Localization::loadLanguage(int index) { return selectLanguage(index, true); }

int Localization::currentLanguageIndex() { return state().current; }

const Language& Localization::currentLanguage() { return kLanguages[static_cast<size_t>(state().current)]; }

std::string Localization::text(std::string_view key) { return std::string(textView(key)); }

std::string_view Localization::textView(std::string_view key) {
  const int index = state().current;
  const Language& language = kLanguages[static_cast<size_t>(index)];
  const Table& table = ensureTable(index);
  if (const auto it = table.texts.find(key); it != table.texts.end()) return it->second;

  // A table that failed as a whole was reported once with an error; its keys need no warning
  // each on top.
  const Table& english = ensureTable(kEnglish);
  if (index != kEnglish) {
    if (const auto it = english.texts.find(key); it != english.texts.end()) {
      if (table.whole && firstReport(index, key)) {
        Log::warning("Text '{}' is missing from the {} table; showing the English text.", key,
                     language.englishName);
      }
      return it->second;
    }
  }
  if (english.whole && firstReport(index, key)) {
    Log::warning("No {} text for the key '{}'; showing the key itself.", language.englishName, key);
  }
  return key;
}

std::string Localization::replaceCount(std::string_view text, int count) {
  std::string result;
  result.reserve(text.size() + 8);
  replaceCount(text, count, result);
  return result;
}

void Localization::replaceCount(std::string_view text, int count, std::string& out) {
  char digits[16];
  const std::string_view number(digits,
                                static_cast<size_t>(std::snprintf(digits, sizeof digits, "%d", count)));
  out.clear();
  size_t start = 0;
  for (size_t at; (at = text.find(kCountPlaceholder, start)) != std::string_view::npos;
       start = at + kCountPlaceholder.size()) {
    out.append(text.substr(start, at - start));
    out += number;
  }
  out.append(text.substr(start));
}

void Localization::reset() {
  auto& s = state();
  s.root = "assets";
  s.current = kEnglish;
  for (auto& table : s.tables) table.reset();
  s.reported.clear();
}

}  // namespace engine
