#include "engine/storage/preference_store.h"

#include "engine/core/log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace engine {
namespace {

// The type column holds these names so that the file reads plainly in the sqlite3 shell.
constexpr const char* kIntType = "int";
constexpr const char* kFloatType = "float";
constexpr const char* kStringType = "string";

constexpr int kBusyTimeoutMs = 2000;
// How many moved-aside files we look past before giving up on finding a free name.
constexpr int kMaxCorruptCopies = 1000;

const char* describe(const std::variant<int, float, std::string>& value) {
  switch (value.index()) {
    case 0:
      return "an int";
    case 1:
      return "a float";
    default:
      return "a string";
  }
}

// Runs one statement with no rows of interest; on failure `problem` gets SQLite's message.
bool exec(sqlite3* db, const char* sql, std::string& problem) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  problem = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// Runs a statement that answers with one text value (a pragma) and returns that text.
bool queryText(sqlite3* db, const char* sql, std::string& result, std::string& problem) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    problem = sqlite3_errmsg(db);
    return false;
  }
  const int rc = sqlite3_step(statement);
  bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    result = text ? reinterpret_cast<const char*>(text) : "";
  } else if (!ok) {
    problem = sqlite3_errmsg(db);
  }
  sqlite3_finalize(statement);
  return ok;
}

// Owns a prepared statement for the length of one save.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return statement_; }
  explicit operator bool() const { return statement_ != nullptr; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// Keys and values are always bound as parameters, never pasted into SQL text.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// An SQLite file URI for a path: the characters that a URI gives a meaning to are escaped, so a
// folder named "a?b" or "100%" opens the right file.
std::string fileUri(const std::filesystem::path& path) {
  std::string uri = "file:";
  for (char c : path.string()) {
    if (c == '%' || c == '?' || c == '#') {
      constexpr char kHex[] = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(c);
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xF];
    } else {
      uri += c;
    }
  }
  return uri;
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(const std::filesystem::path& dir) : directory_(dir), file_(dir / kFileName) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) {
    Log::error(
        "Could not create the data folder '{}'; settings and progress will not be saved "
        "in this session.",
        dir.string());
    return;
  }

  // A store we may read but not write (a read-only folder, a read-only file, a read-only
  // mount): keep the player's values for this run instead of treating the file as damaged, and
  // open it so that SQLite creates no journal files we could not remove afterwards.
  if (const char* why = unwritableReason(); why != nullptr) {
    readOnlySnapshot(/*ownFile=*/true);
    mode_ = Mode::ReadOnly;
    readOnlyReason_ = ReadOnlyReason::CannotWrite;
    Log::warning(
        "Preferences in '{}' can be read but not written ({}); your settings are kept for this "
        "session and changes last until the game quits.",
        file_.string(), why);
    return;
  }

  switch (acquireLock()) {
    case LockResult::HeldByAnotherCopy:
      Log::error(
          "Another running copy of Hollowrun is using the saved settings in '{}'. This "
          "copy reads them but will not save any change; quit the other copy to keep "
          "your progress.",
          dir.string());
      readOnlySnapshot(/*ownFile=*/false);
      mode_ = Mode::ReadOnly;
      readOnlyReason_ = ReadOnlyReason::AnotherCopy;
      return;
    case LockResult::Unavailable:
      // SQLite's own file locking still keeps the file whole; only the clear message for a
      // second copy is lost.
      Log::warning("Could not lock '{}' ({}); a second copy of the game would not be detected.",
                   (dir / kLockFileName).string(), std::strerror(errno));
      break;
    case LockResult::Owned:
      break;
  }
  openDatabase();
}

PreferenceStore::~PreferenceStore() { close(); }

PreferenceStore::LockResult PreferenceStore::acquireLock() {
  const std::string path = (directory_ / kLockFileName).string();
  // O_CLOEXEC: a program the game starts must not inherit, and so keep, the lock.
  lockFd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) return LockResult::Unavailable;
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return LockResult::Owned;
  const bool heldByOther = errno == EWOULDBLOCK;
  const int savedErrno = errno;
  releaseLock();
  errno = savedErrno;
  return heldByOther ? LockResult::HeldByAnotherCopy : LockResult::Unavailable;
}

void PreferenceStore::releaseLock() {
  if (lockFd_ < 0) return;
  ::close(lockFd_);  // closing the descriptor drops the flock
  lockFd_ = -1;
}

void PreferenceStore::openDatabase() {
  std::string problem;
  if (tryOpenDatabase(problem)) {
    mode_ = Mode::Persistent;
    return;
  }
  const std::string original = file_.string();
  if (!moveCorruptFileAside()) {
    Log::error(
        "Preferences file '{}' could not be read ({}) nor moved aside; the game runs on "
        "default settings and will not save this session.",
        original, problem);
    releaseLock();
    return;
  }
  std::string retryProblem;
  if (tryOpenDatabase(retryProblem)) {
    mode_ = Mode::Persistent;
    return;
  }
  Log::error(
      "Could not create a new preferences file '{}' ({}); the game runs on default "
      "settings and will not save this session.",
      original, retryProblem);
  releaseLock();
}

bool PreferenceStore::tryOpenDatabase(std::string& problem) {
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(file_.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return false;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // Garbage bytes surface here, at the first statement that reads the header.
  std::string journalMode;
  std::string integrity;
  ValueMap loaded;
  bool ok = queryText(db, "PRAGMA journal_mode=WAL", journalMode, problem) &&
            // FULL: a save the player saw finish also survives a power cut, not only a kill.
            // Saves are rare (settings changes, checkpoints), so the extra sync costs nothing.
            exec(db, "PRAGMA synchronous=FULL", problem) &&
            queryText(db, "PRAGMA quick_check", integrity, problem);
  if (ok && integrity != "ok") {
    problem = "integrity check: " + integrity;
    ok = false;
  }
  ok = ok &&
       exec(db,
            "CREATE TABLE IF NOT EXISTS preferences ("
            "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
            problem) &&
       readAllRows(db, loaded, problem);
  if (!ok) {
    sqlite3_close_v2(db);
    return false;
  }
  if (journalMode != "wal") {
    Log::warning("Preferences file '{}' uses journal mode '{}' instead of WAL.", file_.string(), journalMode);
  }
  db_ = db;
  values_ = std::move(loaded);
  return true;
}

bool PreferenceStore::readAllRows(sqlite3* db, ValueMap& out, std::string& problem) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM preferences", -1, &statement, nullptr) !=
      SQLITE_OK) {
    problem = sqlite3_errmsg(db);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    const std::string_view type = typeText ? typeText : "";
    const int storage = sqlite3_column_type(statement, 2);
    bool good = false;
    if (type == kIntType && storage == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(statement, 2);
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        out[key] = static_cast<int>(v);
        good = true;
      }
    } else if (type == kFloatType && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
      const double v = sqlite3_column_double(statement, 2);
      // A double beyond float range would become infinite here: as unreadable as a NaN.
      if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) {
        out[key] = static_cast<float>(v);
        good = true;
      }
    } else if (type == kStringType && storage == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
      out[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, 2)));
      good = true;
    }
    // One bad row costs only its own key; the player keeps every other setting.
    if (!good) Log::warning("Preference '{}' has an unreadable value and is ignored.", key);
  }
  if (rc != SQLITE_DONE) problem = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE;
}

bool PreferenceStore::moveCorruptFileAside() {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) return false;
  for (int n = 1; n <= kMaxCorruptCopies; ++n) {
    std::filesystem::path aside = file_;
    aside += ".corrupt-" + std::to_string(n);
    if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
    std::filesystem::rename(file_, aside, ec);
    if (ec) return false;
    // The journal files belong to the bad file: keep the log with it, and drop the shared
    // memory index (only ever a cache) so the new file starts clean.
    for (const char* suffix : {"-wal", "-journal"}) {
      std::filesystem::path journal = file_;
      journal += suffix;
      if (!std::filesystem::exists(journal, ec)) continue;
      std::filesystem::path journalAside = aside;
      journalAside += suffix;
      std::filesystem::rename(journal, journalAside, ec);
    }
    std::filesystem::path shm = file_;
    shm += "-shm";
    std::filesystem::remove(shm, ec);
    Log::warning(
        "Preferences file '{}' could not be read and was moved to '{}'; the game "
        "starts with default settings.",
        file_.string(), aside.string());
    return true;
  }
  return false;
}

const char* PreferenceStore::unwritableReason() const {
  // access() asks with the real user's rights, which is what the game runs as.
  if (::access(directory_.c_str(), W_OK) != 0) {
    return errno == EROFS ? "the folder is on a read-only file system" : "the folder is read-only";
  }
  std::error_code ec;
  if (std::filesystem::exists(file_, ec) && ::access(file_.c_str(), W_OK) != 0) {
    return errno == EROFS ? "the file is on a read-only file system" : "the file is read-only";
  }
  return nullptr;
}

void PreferenceStore::readOnlySnapshot(bool ownFile) {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;  // nothing saved yet: defaults, no message
  sqlite3* db = nullptr;
  std::string problem;
  // Our own unwritable file: nobody can be writing it, so it is read as immutable, which needs
  // no lock and no -shm/-wal files (SQLite could not create them, or we could not remove them).
  // Another copy's file is read through that copy's journal, so we see its last save.
  std::string uri = fileUri(file_);
  if (ownFile) uri += "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    ValueMap loaded;
    if (readAllRows(db, loaded, problem)) {
      values_ = std::move(loaded);
    } else if (problem.rfind("no such table", 0) == 0) {
      // The other copy has created the file but not yet its table: it has saved nothing.
      problem.clear();
    }
  } else {
    problem = db ? sqlite3_errmsg(db) : "cannot open";
  }
  sqlite3_close_v2(db);
  if (!problem.empty()) {
    Log::warning("Could not read the preferences '{}' ({}); using default settings.", file_.string(),
                 problem);
  }
}

void PreferenceStore::closeDatabase() {
  if (!db_) return;
  // The last connection to close folds the WAL back into the main file.
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void PreferenceStore::close() {
  if (db_) save();
  closeDatabase();
  releaseLock();
  mode_ = Mode::Memory;
}

// --- reading -----------------------------------------------------------------------------

void PreferenceStore::warnTypeMismatch(std::string_view key, std::string_view wanted,
                                       const Value& stored) const {
  if (!mismatchWarned_.emplace(std::string(key), std::string(wanted)).second) return;
  if (stored.index() == 1 && wanted == "an int") {
    const float f = std::get<float>(stored);
    Log::warning(
        "Preference '{}' holds the float {}, which is {}; reading it as an int gives the "
        "fallback.",
        key, f, std::trunc(f) == f ? "beyond the range of an int" : "not a whole number");
    return;
  }
  Log::warning("Preference '{}' holds {} and cannot be read as {}; using the fallback.", key,
               describe(stored), wanted);
}

int PreferenceStore::getInt(std::string_view key, int fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const Value& stored = it->second;
  if (const int* v = std::get_if<int>(&stored)) return *v;
  if (const float* f = std::get_if<float>(&stored)) {
    // 2147483648.0f is the first float above INT_MAX; every float below it converts exactly.
    if (std::trunc(*f) == *f && *f >= -2147483648.0f && *f < 2147483648.0f) {
      return static_cast<int>(*f);
    }
  }
  warnTypeMismatch(key, "an int", stored);
  return fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const Value& stored = it->second;
  if (const float* v = std::get_if<float>(&stored)) return *v;
  if (const int* v = std::get_if<int>(&stored)) return static_cast<float>(*v);
  warnTypeMismatch(key, "a float", stored);
  return fallback;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  warnTypeMismatch(key, "a string", it->second);
  return std::string(fallback);
}

bool PreferenceStore::hasKey(std::string_view key) const { return values_.contains(key); }

std::vector<std::pair<std::string, std::variant<int, float, std::string>>> PreferenceStore::entries() const {
  return {values_.begin(), values_.end()};
}

// --- writing -----------------------------------------------------------------------------

void PreferenceStore::markDirty(std::string_view key) {
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PreferenceStore::setInt(std::string_view key, int value) {
  if (key.empty()) {
    Log::warning("A preference key must not be empty; the int {} was not stored.", value);
    return;
  }
  values_.insert_or_assign(std::string(key), value);
  markDirty(key);
}

void PreferenceStore::setFloat(std::string_view key, float value) {
  if (key.empty()) {
    Log::warning("A preference key must not be empty; the float {} was not stored.", value);
    return;
  }
  if (!std::isfinite(value)) {
    // A NaN volume or sensitivity would break every reader after the next launch.
    Log::warning("Preference '{}' was not changed: {} is not a finite number.", key, value);
    return;
  }
  values_.insert_or_assign(std::string(key), value);
  markDirty(key);
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
  if (key.empty()) {
    Log::warning("A preference key must not be empty; the string \"{}\" was not stored.", value);
    return;
  }
  values_.insert_or_assign(std::string(key), std::string(value));
  markDirty(key);
}

void PreferenceStore::deleteKey(std::string_view key) {
  if (key.empty()) return;
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  // Marked even when absent in memory: a row that failed to load is still on disk.
  markDirty(key);
}

void PreferenceStore::deleteAll() {
  values_.clear();
  dirty_.clear();
  clearAllPending_ = true;
}

bool PreferenceStore::save() {
  if (mode_ == Mode::ReadOnly) {
    if (!readOnlyWarned_) {
      readOnlyWarned_ = true;
      // A store that cannot be written said so once when it opened.
      if (readOnlyReason_ == ReadOnlyReason::AnotherCopy) {
        Log::warning(
            "Preferences were not saved: another running copy of Hollowrun owns '{}'. "
            "Changes are kept until this copy quits.",
            file_.string());
      }
    }
    return false;
  }
  if (!db_) return false;
  if (!hasUnsavedChanges()) return true;

  std::string problem;
  if (!exec(db_, "BEGIN IMMEDIATE", problem)) {
    Log::error("Could not save preferences to '{}': {}", file_.string(), problem);
    return false;
  }
  bool ok = true;
  if (clearAllPending_) ok = exec(db_, "DELETE FROM preferences", problem);
  if (ok && !dirty_.empty()) {
    Statement upsert(db_,
                     "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    Statement remove(db_, "DELETE FROM preferences WHERE key = ?1");
    ok = upsert && remove;
    for (auto key = dirty_.begin(); ok && key != dirty_.end(); ++key) {
      const auto it = values_.find(*key);
      sqlite3_stmt* statement = it == values_.end() ? remove.get() : upsert.get();
      sqlite3_reset(statement);
      bindText(statement, 1, *key);
      if (it != values_.end()) {
        const Value& value = it->second;
        if (const int* v = std::get_if<int>(&value)) {
          sqlite3_bind_text(statement, 2, kIntType, -1, SQLITE_STATIC);
          sqlite3_bind_int64(statement, 3, *v);
        } else if (const float* v = std::get_if<float>(&value)) {
          sqlite3_bind_text(statement, 2, kFloatType, -1, SQLITE_STATIC);
          sqlite3_bind_double(statement, 3, static_cast<double>(*v));
        } else {
          sqlite3_bind_text(statement, 2, kStringType, -1, SQLITE_STATIC);
          bindText(statement, 3, std::get<std::string>(value));
        }
      }
      ok = sqlite3_step(statement) == SQLITE_DONE;
    }
    if (!ok) problem = sqlite3_errmsg(db_);
  }
  if (ok) ok = exec(db_, "COMMIT", problem);
  if (!ok) {
    std::string ignored;
    exec(db_, "ROLLBACK", ignored);
    // The changes stay pending, so the next save tries them again.
    Log::error("Could not save preferences to '{}': {}", file_.string(), problem);
    return false;
  }
  dirty_.clear();
  clearAllPending_ = false;
  return true;
}

}  // namespace engine
