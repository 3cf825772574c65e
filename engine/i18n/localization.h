// Localization: the game's texts in the player's language. It owns the ordered list of the 13
// languages the game offers and, for the current one, a table from text key ("hostage.start",
// "Get Ammo Key", ...) to text, read from `<assets root>/i18n/<code>.json` (a flat JSON object
// of key -> string).
//
// Who calls it: HUD messages and offer labels call `text(key)` (every frame is fine: a lookup
// is a map search, and `replaceCount` fills in the "[count]" placeholder); the language
// selector lists `languages()`, calls `setLanguage(index)` and stores the index as the
// player's choice; start-up points `setAssetsRoot` at the assets folder.
//
// Fallbacks, so the player always sees something: a key missing from the current language
// shows the English text, and a key missing from English too shows the key itself. Each such
// key is reported once with a warning, not every frame. A table file that is missing or is not
// valid JSON is reported with an error naming the file and the JSON path; its good entries are
// still used and the rest fall back to English.
//
// Lifecycle: the state belongs to the current engine (engine/core/engine_context.h), set up
// lazily: until a language is chosen the current one is English (index 0) and its table is read
// on the first `text` call. `reset` returns to that state. Main thread only.
//
// The list order is the meaning of a stored language choice (the index is saved): append new
// languages at the end, never reorder.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct Language {
  std::string_view code;         // ISO 639-1, lower case: "en", "zh", "pt"
  std::string_view englishName;  // "Chinese"
  std::string_view nativeName;   // "中文": what the language menu shows
};

class Localization {
 public:
  // The 13 languages in menu order: en, zh, hr, nl, fr, de, it, ja, ko, pt, ru, es, tr.
  static std::span<const Language> languages();
  static int languageCount();
  // Index of the language for a code such as "de", "DE", "pt-BR" or "zh_CN.UTF-8" (only the
  // language part counts; case is ignored). -1 when the game does not offer that language.
  static int languageIndexForCode(std::string_view code);

  // Folder that holds i18n/ (default "assets", relative to the working directory). Changing it
  // drops the loaded tables; they are read again from the new folder on next use.
  static void setAssetsRoot(const std::filesystem::path& root);
  static const std::filesystem::path& assetsRoot();

  // Makes the language at `index` current, reading its table (and the English fallback) unless
  // they are already loaded. False with a warning for an index outside the list (the current
  // language stays); false with an error when its table could not be read cleanly (the language
  // still becomes current, and its missing texts show in English).
  static bool setLanguage(int index);
  // Like setLanguage, but always reads the table files again (after they changed on disk).
  static bool loadLanguage(int index);
  static int currentLanguageIndex();
  static const Language& currentLanguage();

  // The current language's text for `key`; see the fallbacks above.
  static std::string text(std::string_view key);
  // text() without the copy: valid until the language changes or the tables are read again
  // (a missing key gives `key` itself back).
  static std::string_view textView(std::string_view key);
  // `text` with every "[count]" replaced by `count` in plain decimal ("-1" for negatives).
  static std::string replaceCount(std::string_view text, int count);
  // The same into `out`, reusing its memory (a label refreshed every frame allocates nothing).
  static void replaceCount(std::string_view text, int count, std::string& out);

  // Back to English, no tables loaded, assets root "assets", no key reported yet.
  static void reset();

  static constexpr std::string_view kCountPlaceholder = "[count]";
};

}  // namespace engine
