// PreferenceStore: the player's saved settings and progress, a map from string keys to ints,
// floats and strings kept in `<dir>/preferences.sqlite3` (one SQLite table, WAL journal).
// Game code does not hold one directly: it calls the `Prefs` facade (prefs.h), which routes to
// the store the application opened on its data folder. Tests open their own on a temporary
// folder.
//
// Lifecycle: the constructor opens (or creates) the file and reads every value into memory.
// Writes are visible to readers at once; they reach the disk only with `save()`, which commits
// every pending change in one transaction, so a crash or a kill leaves the file holding exactly
// the values of the last completed save. `close()` and the destructor save first (an orderly
// exit keeps everything). Main thread only, like the rest of the engine.
//
// What happens when the file cannot be trusted:
// - Garbage bytes, a damaged database or a file of another kind: the file is moved aside to
//   `preferences.sqlite3.corrupt-<n>` (first free n, so earlier ones are never overwritten), a
//   warning is logged and the store starts empty, so every reader gets its default.
// - A second running copy of the game on the same folder: `preferences.lock` is held by the
//   first copy (an exclusive flock), so the second logs an error and opens in `ReadOnly` mode:
//   it starts with the values the first copy last saved, keeps its own changes in memory for
//   its session and never writes the file. Neither copy can damage the other's progress.
// - A folder or a file the game may read but not write (read-only folder, file or mount):
//   `ReadOnly` mode with one warning at start; the stored values are kept, changes live in
//   memory for the session, and the file is read without creating journal files.
// - A folder that cannot be created or a file that cannot be moved aside: `Memory` mode with an
//   error; the game runs on defaults and nothing is written.
//
// Reading a key as another type than it was written:
// - an int read with getFloat gives the number as a float (a whole number is a valid float, and
//   "CameraSensitivity" is read as an int by one screen and as a float by another);
// - a float read with getInt gives the number when it is a whole number in int range (5.0 is 5),
//   otherwise the reader's fallback: rounding would invent a value the player never chose;
// - strings never convert to or from numbers: a string read as a number, or a number read as a
//   string, gives the fallback.
// A read that falls back because of the type logs one warning per key and type, not per frame.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

class PreferenceStore {
 public:
  enum class Mode {
    Persistent,  // this copy owns the file; save() writes it
    ReadOnly,    // another copy owns the file, or it cannot be written; values were read from it,
                 // nothing is written
    Memory,      // no file at all; values live until the store is destroyed
  };

  // An in-memory store: for tests and for start-up before the data folder is known.
  PreferenceStore();
  // Opens the store in `dir` (created when missing). Never throws; see mode() for the outcome.
  explicit PreferenceStore(const std::filesystem::path& dir);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int getInt(std::string_view key, int fallback = 0) const;
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  std::string getString(std::string_view key, std::string_view fallback = {}) const;

  // Setting a key of another type replaces it with the new type. An empty key is refused with a
  // warning; a NaN or infinite float is refused with a warning and the old value is kept.
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key) const;
  // Every key with the value readers see now (unsaved changes included), sorted by key.
  std::vector<std::pair<std::string, std::variant<int, float, std::string>>> entries() const;
  void deleteKey(std::string_view key);
  // Removes every key; like every other change it reaches the disk with the next save().
  void deleteAll();

  // Commits every change since the last save in one transaction. True when the file now holds
  // exactly what the readers see; false (with an error logged) when the write failed, in which
  // case the changes stay pending for the next save. In ReadOnly and Memory mode nothing is
  // written and the result is false (the ReadOnly warning is logged once per store).
  bool save();
  // Saves, then releases the file and the lock. The values stay readable in memory; later
  // changes are kept in memory only, and mode() is Memory from then on. Calling it twice is
  // harmless.
  void close();

  Mode mode() const { return mode_; }
  // True when save() writes a file, that is, the store is open in Persistent mode.
  bool isPersistent() const { return mode_ == Mode::Persistent && db_ != nullptr; }
  bool hasUnsavedChanges() const { return clearAllPending_ || !dirty_.empty(); }
  // The data folder given at opening (empty for an in-memory store).
  const std::filesystem::path& directory() const { return directory_; }

  static constexpr std::string_view kFileName = "preferences.sqlite3";
  static constexpr std::string_view kLockFileName = "preferences.lock";

 private:
  using Value = std::variant<int, float, std::string>;
  using ValueMap = std::map<std::string, Value, std::less<>>;

  enum class LockResult { Owned, HeldByAnotherCopy, Unavailable };
  enum class ReadOnlyReason { None, AnotherCopy, CannotWrite };

  LockResult acquireLock();
  void releaseLock();
  void openDatabase();
  bool tryOpenDatabase(std::string& problem);
  bool moveCorruptFileAside();
  // Why this folder or file cannot be written by us, or nullptr when it can.
  const char* unwritableReason() const;
  void readOnlySnapshot(bool ownFile);
  static bool readAllRows(sqlite3* db, ValueMap& out, std::string& problem);
  void markDirty(std::string_view key);
  void warnTypeMismatch(std::string_view key, std::string_view wanted, const Value& stored) const;
  void closeDatabase();

  std::filesystem::path directory_;
  std::filesystem::path file_;
  Mode mode_ = Mode::Memory;
  sqlite3* db_ = nullptr;
  int lockFd_ = -1;
  ValueMap values_;
  std::set<std::string, std::less<>> dirty_;
  bool clearAllPending_ = false;
  bool readOnlyWarned_ = false;
  ReadOnlyReason readOnlyReason_ = ReadOnlyReason::None;
  mutable std::set<std::pair<std::string, std::string>> mismatchWarned_;
};

}  // namespace engine
