// Prefs: the one door game code uses to read and write the player's saved settings and
// progress ("Lan Value", "TargetFPS", "Hollow_SavedScene", ...). Every call is routed to the
// store the application opened on its data folder with `Prefs::open` at start-up.
//
// Until a store is opened, and after `Prefs::close`, Prefs works on an in-memory store, so
// tests and early start-up code can read and write without a data folder and never crash;
// nothing written there reaches the disk. `close` also forgets those in-memory values, so each
// test world starts from defaults. The state belongs to the current engine (each engine has its
// own store; see engine/core/engine_context.h). Main thread only.
//
// The conversion rules for reading a key as another type are those of PreferenceStore.
#pragma once

#include "engine/storage/preference_store.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  // Closes (and so saves) any store already open, then opens the one in `dir`. True when this
  // copy of the game owns the file and saves will reach the disk; false when the store had to
  // open read-only (another copy runs) or in memory (the folder is unusable). In every case
  // reads and writes work, and `store()` is the store that was opened.
  static bool open(const std::filesystem::path& dir);
  // Saves and closes the open store, and forgets the in-memory values.
  static void close();
  // The store opened with `open`, or null when none is open.
  static PreferenceStore* store();

  static int getInt(std::string_view key, int fallback = 0);
  static void setInt(std::string_view key, int value);
  static float getFloat(std::string_view key, float fallback = 0.0f);
  static void setFloat(std::string_view key, float value);
  static std::string getString(std::string_view key, std::string_view fallback = {});
  static void setString(std::string_view key, std::string_view value);
  static bool hasKey(std::string_view key);
  // Every key of the store in use (the opened one, else the in-memory one) with its value.
  static std::vector<std::pair<std::string, std::variant<int, float, std::string>>> entries();
  static void deleteKey(std::string_view key);
  static void deleteAll();
  // Writes every pending change in one transaction; false when nothing could be written
  // (no store open, a read-only store, or a failed write, which is logged).
  static bool save();
};

}  // namespace engine
