/*
 * Checks that saved settings come back intact after a clean close, a kill, a damaged file, a
 * second running copy or missing write rights, and that the log tells the player what happened.
 * Most tests open a store on a temporary folder, change it, let it close at the end of a scope and
 * open another on the same folder to see what reached the disk. That order matters, because an
 * open store holds a lock and a second one on the same folder becomes read-only. Kills and lost
 * privileges are played out in forked children, which answer through a pipe or an exit code. Where
 * a test counts log messages from opening a store, the capture is created first.
 */
#include "engine/storage/preference_store.h"

#include "engine/core/log.h"
#include "tests/engine/storage/temp_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <variant>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

using test::TempFolder;

std::filesystem::path storeFile(const TempFolder& folder) {
  return folder.path() / PreferenceStore::kFileName;
}

// Binary mode keeps the bytes as they are, which the byte-for-byte comparisons depend on. A file
// that cannot be opened gives an empty string.
std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream is destroyed at the end of this statement, so the bytes are flushed and
  // the file closed before a store opens it.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Returns the first column of the first row through a connection of its own, bypassing the store.
// A failed open, a bad statement or an empty result gives an empty string.
std::string sqliteText(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  // SQLite can hand out a handle even when the open failed, so the close stands outside the `if`.
  // The statement is finalized before it.
  sqlite3_close_v2(db);
  return result;
}

// The defaults describe a run that never started: no reports and not killed, which fails the
// callers' first assertion.
struct ChildRun {
  int reports = 0;     // ints the child wrote before it was killed
  int lastReport = 0;  // the last of them
  bool killed = false;
};

// Runs `body` in a forked child that reports progress as ints on a pipe. Once `wanted` reports
// have arrived (or the child ended on its own) the child is killed with SIGKILL, exactly as the
// system kills a game that is swiped away: no destructor, no save.
ChildRun runChildAndKill(const std::function<void(int reportFd)>& body, int wanted) {
  ChildRun run;
  int fds[2];
  if (::pipe(fds) != 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // The body runs on a copy of the parent's memory, so what it changes there is lost; only the
    // pipe and the files it writes reach the parent.
    body(fds[1]);
    ::_exit(0);  // a body that returns has failed; the parent sees too few reports
  }
  ::close(fds[1]);
  int value = 0;
  // The parent has closed its own write end, so once the child is gone `read` returns 0 and the
  // loop ends instead of waiting for reports that cannot come.
  while (run.reports < wanted && ::read(fds[0], &value, sizeof value) == sizeof value) {
    run.lastReport = value;
    ++run.reports;
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(fds[0]);
  // Tells the kill from a child that ended by itself: one that left through `_exit(2)` keeps that
  // exit status even though the signal is sent afterwards.
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return run;
}

// The parent keeps the read end open until the child has been reaped, so a child that is still
// saving can go on reporting. A failed write ends the child with code 3.
void report(int fd, int value) {
  if (::write(fd, &value, sizeof value) != sizeof value) ::_exit(3);
}

TEST(PreferenceStore, ValuesSurviveAReopen) {
  TempFolder folder;
  // A key that is itself SQL: it has to be stored as plain data, or the table and the other values
  // would suffer.
  const std::string trickyKey = "'); DROP TABLE preferences; --";
  // The explicit length of 3 keeps the zero byte and the `b` after it; without it the string would
  // end at `a`.
  const std::string withNul("a\0b", 3);
  {
    PreferenceStore store(folder.path());
    ASSERT_TRUE(store.isPersistent());
    store.setInt("Hollow_SavedScene", 4);
    store.setInt("Sound_Play", -1);
    store.setInt("Big", std::numeric_limits<int>::min());
    store.setFloat("BGM_Play", 0.12f);
    store.setFloat("_p_X", -12.5f);
    store.setString("Greeting", "Türkçe 中文 Русский");
    store.setString("Empty", "");
    store.setString(trickyKey, withNul);
    EXPECT_TRUE(store.save());
    EXPECT_FALSE(store.hasUnsavedChanges());
    // Written after the last save: an orderly close must keep it too.
    store.setInt("Lan Value", 9);
  }
  // The first store has left its scope by now and released its lock, so this one can open as
  // persistent and must read its values from disk.
  PreferenceStore store(folder.path());
  ASSERT_TRUE(store.isPersistent());
  EXPECT_EQ(store.getInt("Hollow_SavedScene"), 4);
  EXPECT_EQ(store.getInt("Sound_Play"), -1);
  EXPECT_EQ(store.getInt("Big"), std::numeric_limits<int>::min());
  // Exact comparison is meant: a stored float must come back as the same float, with no rounding
  // on the way through the file.
  EXPECT_EQ(store.getFloat("BGM_Play"), 0.12f);
  EXPECT_EQ(store.getFloat("_p_X"), -12.5f);
  EXPECT_EQ(store.getString("Greeting"), "Türkçe 中文 Русский");
  // A stored empty string is a value, not a missing key, so the fallback in the next read must not
  // be used.
  EXPECT_TRUE(store.hasKey("Empty"));
  EXPECT_EQ(store.getString("Empty", "fallback"), "");
  EXPECT_EQ(store.getString(trickyKey), withNul);
  EXPECT_EQ(store.getInt("Lan Value"), 9);
  EXPECT_FALSE(store.hasKey("_Saved"));
  EXPECT_EQ(store.getInt("_Saved", 0), 0);
  // SQLite records write-ahead logging in the database file, so this separate connection sees the
  // mode the store chose.
  EXPECT_EQ(sqliteText(storeFile(folder), "PRAGMA journal_mode"), "wal");
}

TEST(PreferenceStore, DeletionsReachTheDiskWithTheNextSave) {
  TempFolder folder;
  {
    PreferenceStore store(folder.path());
    store.setInt("A", 1);
    store.setInt("B", 2);
    store.setString("C", "three");
    ASSERT_TRUE(store.save());
    // `A` is already on disk from the save above, so the next save has to remove a row and not
    // merely drop a pending value.
    store.deleteKey("A");
    EXPECT_FALSE(store.hasKey("A"));
    ASSERT_TRUE(store.save());
  }
  {
    PreferenceStore store(folder.path());
    EXPECT_FALSE(store.hasKey("A"));
    EXPECT_EQ(store.getInt("B"), 2);
    EXPECT_EQ(store.getString("C"), "three");
    // No save follows in this scope. The close has to carry out the wipe first and then write
    // `After`; the other order would lose the new key.
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("B"));
    store.setInt("After", 1);  // a key set after deleteAll must not be wiped by the save
  }
  PreferenceStore store(folder.path());
  EXPECT_FALSE(store.hasKey("B"));
  EXPECT_FALSE(store.hasKey("C"));
  EXPECT_EQ(store.getInt("After"), 1);
}

TEST(PreferenceStore, UnsavedValuesAreLostOnAKillButSavedOnesSurvive) {
  TempFolder folder;
  const ChildRun run = runChildAndKill(
      [&](int fd) {
        PreferenceStore store(folder.path());
        // Leaving before the first report shows up in the parent as zero reports, which separates
        // a broken setup from a lost value.
        if (!store.isPersistent()) ::_exit(2);
        store.setInt("_Saved", 7);
        if (!store.save()) ::_exit(2);
        // These two changes stay unsaved. The report comes after them, so the kill cannot arrive
        // before they are pending.
        store.setInt("_Saved", 8);
        store.setFloat("_p_X", 3.5f);
        report(fd, 1);
        // The child must not return: leaving the lambda would run the store's destructor, which
        // saves pending changes.
        for (;;) ::pause();
      },
      1);
  ASSERT_EQ(run.reports, 1) << "the child could not open or save its store";
  ASSERT_TRUE(run.killed);

  PreferenceStore store(folder.path());
  ASSERT_TRUE(store.isPersistent()) << "the kill must also release the lock";
  // 7 is the value saved before the kill; 8 was only ever in the child's memory.
  EXPECT_EQ(store.getInt("_Saved"), 7);
  EXPECT_FALSE(store.hasKey("_p_X"));
}

TEST(PreferenceStore, AKillDuringRepeatedSavesLeavesTheLastCommittedValues) {
  TempFolder folder;
  constexpr int kSavesBeforeKill = 40;
  // Every save writes four related changes; a half-written save would break their agreement.
  const ChildRun run = runChildAndKill(
      [&](int fd) {
        PreferenceStore store(folder.path());
        if (!store.isPersistent()) ::_exit(2);
        // The loop has no end of its own, so the kill lands at an arbitrary point of a later
        // round, possibly in the middle of a save.
        for (int i = 1;; ++i) {
          store.setInt("Counter", i);
          store.setFloat("Half", static_cast<float>(i) * 0.5f);
          store.setString("Label", "save " + std::to_string(i));
          // `Even` comes and goes, so consecutive saves mix inserts and deletions with updates.
          // Its presence must match the parity of `Counter`.
          if (i % 2 == 0)
            store.setInt("Even", i);
          else
            store.deleteKey("Even");
          if (!store.save()) ::_exit(2);
          // Reporting after the save makes the last report a lower bound for what must be on disk.
          report(fd, i);
        }
      },
      kSavesBeforeKill);
  ASSERT_EQ(run.reports, kSavesBeforeKill) << "the child stopped saving early";
  ASSERT_TRUE(run.killed);

  // The capture starts before the store opens, so a complaint about the file left by the kill
  // would be counted.
  LogCapture capture;
  PreferenceStore store(folder.path());
  ASSERT_TRUE(store.isPersistent());
  EXPECT_EQ(capture.countLevel(LogLevel::Warning), 0);
  const int counter = store.getInt("Counter");
  EXPECT_GE(counter, run.lastReport);  // the child may finish one more save before it dies
  // The other keys must belong to the same save as `Counter`. If it reads 41, `Half` is 20.5,
  // `Label` is "save 41" and `Even` is absent.
  EXPECT_EQ(store.getFloat("Half"), static_cast<float>(counter) * 0.5f);
  EXPECT_EQ(store.getString("Label"), "save " + std::to_string(counter));
  EXPECT_EQ(store.hasKey("Even"), counter % 2 == 0);
  if (counter % 2 == 0) {
    EXPECT_EQ(store.getInt("Even"), counter);
  }
}

// The starting state is fixed, so a given size yields the same bytes on each run and a failure can
// be repeated. Unsigned arithmetic wraps around by definition, and the byte is taken from bits 16
// to 23 of the state.
std::string garbage(size_t size) {
  std::string bytes(size, '\0');
  unsigned state = 12345u;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 16);
  }
  return bytes;
}

// `make` puts something unusable at the exact path where the store will look for its file.
struct BadFileCase {
  const char* what;
  std::function<void(const std::filesystem::path& file)> make;
  bool keepsBytes;  // the aside copy must be byte-for-byte the original
};

TEST(PreferenceStore, AnUnreadableFileIsMovedAsideAndTheStoreStartsFromDefaults) {
  // The cases fail at different depths: no SQLite header, a correct 16-byte header with nonsense
  // behind it (16 + 4080 = 4096 bytes, as in the first case), a sound database with the wrong
  // columns, and a path that is no file at all.
  const BadFileCase cases[] = {
      {"garbage bytes", [](const auto& file) { writeBytes(file, garbage(4096)); }, true},
      {"a valid header followed by garbage",
       [](const auto& file) { writeBytes(file, std::string("SQLite format 3\0", 16) + garbage(4080)); },
       true},
      {"another program's database",
       [](const auto& file) {
         sqlite3* db = nullptr;
         sqlite3_open(file.string().c_str(), &db);
         // The table has the name the store uses but lacks its `key` and `value` columns, so the
         // file is valid SQLite and only the layout gives it away.
         sqlite3_exec(db, "CREATE TABLE preferences (name, score)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       false},
      {"a folder where the file belongs", [](const auto& file) { std::filesystem::create_directory(file); },
       false},
  };
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const auto file = storeFile(folder);
    c.make(file);
    // Has to be read before the store opens, because opening moves the file away.
    const std::string original = c.keepsBytes ? readBytes(file) : std::string();
    auto aside = file;
    // `+=` appends to the file name itself, where `/` would start a new path component.
    aside += ".corrupt-1";
    {
      LogCapture capture;
      PreferenceStore store(folder.path());
      EXPECT_TRUE(store.isPersistent());
      EXPECT_EQ(
          capture.count(LogLevel::Warning, "Preferences file '" + file.string() +
                                               "' could not be read and was moved to '" + aside.string() +
                                               "'; the game starts with default settings."),
          1);
      EXPECT_FALSE(store.hasKey("Lan Value"));
      EXPECT_EQ(store.getInt("TargetFPS", 60), 60);
      // Left for the close to save, which shows that a working file has taken the place of the bad
      // one.
      store.setInt("TargetFPS", 30);
    }
    ASSERT_TRUE(std::filesystem::exists(aside));
    if (c.keepsBytes) {
      EXPECT_EQ(readBytes(aside), original);
    }

    // A second open must find the value just written and stay silent: the fresh file is not moved
    // aside again.
    LogCapture capture;
    PreferenceStore store(folder.path());
    EXPECT_EQ(store.getInt("TargetFPS", 60), 30);
    EXPECT_EQ(capture.countLevel(LogLevel::Warning), 0);
  }
}

TEST(PreferenceStore, EveryBadFileIsKeptNoneIsOverwritten) {
  TempFolder folder;
  const auto file = storeFile(folder);
  // The store closes at the end of each round, and the next round overwrites its fresh file with a
  // new bad one. The second move then finds `.corrupt-1` taken and has to use the next number.
  for (int n = 1; n <= 2; ++n) {
    writeBytes(file, "bad file " + std::to_string(n) + garbage(512));
    PreferenceStore store(folder.path());
    EXPECT_TRUE(store.isPersistent());
  }
  auto first = file;
  first += ".corrupt-1";
  auto second = file;
  second += ".corrupt-2";
  // The marker is 10 characters long and is what tells the copies apart, since `garbage(512)`
  // gives the same bytes both times.
  EXPECT_EQ(readBytes(first).substr(0, 10), "bad file 1");
  EXPECT_EQ(readBytes(second).substr(0, 10), "bad file 2");
}

TEST(PreferenceStore, ASecondRunningCopyIsToldAndCannotDamageTheStore) {
  TempFolder folder;
  // Stays open while the second store comes and goes, so it holds the lock for that whole time.
  PreferenceStore first(folder.path());
  ASSERT_TRUE(first.isPersistent());
  first.setInt("Lan Value", 5);
  ASSERT_TRUE(first.save());
  first.setInt("TargetFPS", 30);  // not saved yet

  {
    LogCapture capture;
    PreferenceStore second(folder.path());
    EXPECT_EQ(second.mode(), PreferenceStore::Mode::ReadOnly);
    EXPECT_FALSE(second.isPersistent());
    EXPECT_EQ(
        capture.count(LogLevel::Error, "Another running copy of Hollowrun is using the saved settings in '" +
                                           folder.path().string() +
                                           "'. This copy reads them but will not save any change; quit the "
                                           "other copy to keep your progress."),
        1);
    // The second copy starts with the player's saved settings...
    EXPECT_EQ(second.getInt("Lan Value"), 5);
    // The second copy sees what was committed, not what the first still holds in memory.
    EXPECT_FALSE(second.hasKey("TargetFPS"));
    // ...keeps its own changes for its session, and never writes them.
    second.setInt("Lan Value", 11);
    second.deleteAll();
    second.setInt("Lan Value", 12);
    // Both saves must fail, yet the log gets a single message, so a game that saves often does not
    // flood it.
    EXPECT_FALSE(second.save());
    EXPECT_FALSE(second.save());
    EXPECT_EQ(second.getInt("Lan Value"), 12);
    EXPECT_EQ(capture.countContaining("Preferences were not saved"), 1);
  }

  // The first copy still has `TargetFPS` pending, and its save must work after all the second one
  // did.
  EXPECT_TRUE(first.save());
  first.close();
  PreferenceStore later(folder.path());
  EXPECT_TRUE(later.isPersistent()) << "the lock is free once the first copy closed";
  // 5 comes from the first copy; 12, or a missing key after the other copy's `deleteAll`, would
  // mean that the second had written.
  EXPECT_EQ(later.getInt("Lan Value"), 5);
  EXPECT_EQ(later.getInt("TargetFPS"), 30);
}

// `expected` must hold the same type as `fallback`, because the check takes it out with `std::get`
// for that type, which throws on another one.
struct MismatchCase {
  const char* what;
  std::variant<int, float, std::string> stored;
  std::variant<int, float, std::string> fallback;  // its type is the type read
  std::variant<int, float, std::string> expected;
  bool warns;
};

TEST(PreferenceStore, ReadingAKeyAsAnotherTypeFollowsTheConversionRules) {
  // An int converts to a float, and a float converts to an int only when it is whole and fits: 5.0
  // gives 5, while 2.5 and 3.0e9 (above 2147483647) give the fallback 4. Strings are not parsed,
  // and numbers are not turned into text.
  const MismatchCase cases[] = {
      {"an int read as a float is that number", 7, 0.0f, 7.0f, false},
      {"a negative int read as a float", -3, 1.0f, -3.0f, false},
      {"a whole float read as an int is that number", 5.0f, 4, 5, false},
      {"a fractional float read as an int falls back", 2.5f, 4, 4, true},
      {"a negative fraction read as an int falls back", -0.5f, 4, 4, true},
      {"a float beyond int range read as an int falls back", 3.0e9f, 4, 4, true},
      {"a numeric string read as an int falls back", std::string("12"), 4, 4, true},
      {"a numeric string read as a float falls back", std::string("0.5"), 1.0f, 1.0f, true},
      {"an int read as a string falls back", 12, std::string("none"), std::string("none"), true},
      {"a float read as a string falls back", 0.5f, std::string("none"), std::string("none"), true},
  };
  for (const MismatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new store per case, so that a warning already given for this key in one case cannot
    // silence the next.
    PreferenceStore store;
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // The branches must be `if constexpr`: the lambda is compiled once per type, and a
          // string could not be passed to `setInt`.
          if constexpr (std::is_same_v<T, int>)
            store.setInt("CameraSensitivity", v);
          else if constexpr (std::is_same_v<T, float>)
            store.setFloat("CameraSensitivity", v);
          else
            store.setString("CameraSensitivity", v);
        },
        c.stored);
    LogCapture capture;
    for (int read = 0; read < 3; ++read) {  // read every frame: still one warning
      std::visit(
          [&](const auto& fallback) {
            using T = std::decay_t<decltype(fallback)>;
            if constexpr (std::is_same_v<T, int>)
              EXPECT_EQ(store.getInt("CameraSensitivity", fallback), std::get<int>(c.expected));
            else if constexpr (std::is_same_v<T, float>)
              EXPECT_EQ(store.getFloat("CameraSensitivity", fallback), std::get<float>(c.expected));
            else
              EXPECT_EQ(store.getString("CameraSensitivity", fallback), std::get<std::string>(c.expected));
          },
          c.fallback);
    }
    EXPECT_EQ(capture.countLevel(LogLevel::Warning), c.warns ? 1 : 0);
    if (c.warns) {
      // The one warning has to name the key, or nobody could tell which setting was ignored.
      EXPECT_EQ(capture.countContaining("'CameraSensitivity'"), 1);
    }
  }
}

TEST(PreferenceStore, SettingAKeyWithAnotherTypeReplacesItOnDiskToo) {
  TempFolder folder;
  {
    PreferenceStore store(folder.path());
    store.setInt("CameraSensitivity", 4);
    ASSERT_TRUE(store.save());
    store.setFloat("CameraSensitivity", 1.75f);
  }
  PreferenceStore store(folder.path());
  // If the old int had survived on disk, this read would convert it and give 4.0.
  EXPECT_EQ(store.getFloat("CameraSensitivity"), 1.75f);
  // 1.75 is not whole, so the int read gives its fallback.
  EXPECT_EQ(store.getInt("CameraSensitivity", 4), 4);
}

TEST(PreferenceStore, RefusedWritesKeepTheOldValueAndSayWhy) {
  PreferenceStore store;
  store.setFloat("SFX_Play", 0.35f);
  LogCapture capture;
  // NaN and infinity are refused separately, which makes two messages, and the two empty keys
  // below make two more. The earlier 0.35 must outlast them.
  store.setFloat("SFX_Play", std::numeric_limits<float>::quiet_NaN());
  store.setFloat("SFX_Play", std::numeric_limits<float>::infinity());
  store.setInt("", 1);
  store.setString("", "x");
  EXPECT_EQ(store.getFloat("SFX_Play"), 0.35f);
  EXPECT_FALSE(store.hasKey(""));
  EXPECT_EQ(capture.countContaining("is not a finite number"), 2);
  EXPECT_EQ(capture.countContaining("must not be empty"), 2);
}

TEST(PreferenceStore, AnUnusableFolderRunsInMemoryAndSaysSo) {
  TempFolder folder;
  // A regular file stands where a parent folder is needed, so `blocker/data` cannot be created
  // whatever rights the user has.
  writeBytes(folder.path() / "blocker", "a file, not a folder");
  LogCapture capture;
  PreferenceStore store(folder.path() / "blocker" / "data");
  EXPECT_EQ(store.mode(), PreferenceStore::Mode::Memory);
  EXPECT_EQ(capture.countContaining("Could not create the data folder"), 1);
  store.setInt("TargetFPS", 30);
  EXPECT_EQ(store.getInt("TargetFPS"), 30);
  // Values work for the session, but `save` must admit that nothing reached a disk.
  EXPECT_FALSE(store.save());
}

// A store the player may read but not write: a read-only data folder, or a read-only file in a
// writable folder. Run as a user without write rights: when the tests run as root (who may
// write anything), the child drops to "nobody" before it opens the store.
struct UnwritableCase {
  const char* what;
  bool folderReadOnly;  // else only the file is
  const char* reason;   // the words the warning gives
};

class PreferenceStoreUnwritable : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(PreferenceStoreUnwritable, KeepsTheStoredValuesWarnsOnceAndLeavesNoFilesBehind) {
  const UnwritableCase& c = GetParam();
  TempFolder folder;
  {
    PreferenceStore owner(folder.path());
    owner.setInt("Lan Value", 4);
    owner.setFloat("CameraSensitivity", 2.5f);
    ASSERT_TRUE(owner.save());
  }
  // Taken after the owner has closed, so no store is still changing the file and any later
  // difference comes from the child.
  const std::string before = readBytes(storeFile(folder));
  const bool root = ::geteuid() == 0;
  constexpr uid_t kNobody = 65534;
  // Execute permission stays on, since without it the files inside could not be reached at all.
  // Without write permission no lock or journal file can be created there.
  if (c.folderReadOnly) {
    std::filesystem::permissions(
        folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                           std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                           std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  } else {
    std::filesystem::permissions(storeFile(folder), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::others_read);
    // The child will run as `kNobody`, so the folder is handed to that user. Otherwise the folder
    // would be unwritable too, and this case would not isolate the read-only file.
    if (root) {
      ASSERT_EQ(::chown(folder.path().c_str(), kNobody, kNobody), 0);
    }
  }

  // Root rights given up with `setuid` cannot be regained, so a child drops them and the parent
  // keeps the rights it needs to restore the permissions.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group goes first: after `setuid` the process would no longer be allowed to change it.
    if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(10);
    LogCapture capture;
    PreferenceStore store(folder.path());
    // Failed expectations in the child would not reach the parent's test result, so each step has
    // its own exit code from 10 to 15.
    if (store.mode() != PreferenceStore::Mode::ReadOnly) ::_exit(11);
    if (store.getInt("Lan Value") != 4 || store.getFloat("CameraSensitivity") != 2.5f) ::_exit(12);
    if (capture.countContaining("can be read but not written (" + std::string(c.reason)) != 1) ::_exit(13);
    store.setInt("Lan Value", 9);  // kept for the session...
    if (store.save() || store.getInt("Lan Value") != 9) ::_exit(14);
    store.close();
    // Counted after the close, so the failed save and the close itself must not add a second
    // warning.
    if (capture.countLevel(LogLevel::Warning) != 1 || capture.countLevel(LogLevel::Error) != 0) ::_exit(15);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The exit code means something only if the child exited normally; a crash is caught here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << c.what << ": the child failed at step " << WEXITSTATUS(status);

  // ...but never written, and nothing is left beside the file.
  EXPECT_EQ(readBytes(storeFile(folder)), before);
  // SQLite's side files: the first two belong to write-ahead logging, the third to the rollback
  // journal.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    auto journal = storeFile(folder);
    journal += suffix;
    EXPECT_FALSE(std::filesystem::exists(journal)) << c.what << ": left " << journal;
  }
  // Write permission on the folder is needed to delete what is in it, so the rights are restored
  // before the test ends.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
  std::filesystem::permissions(storeFile(folder),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Test names may hold only letters, digits and underscores, so the names are chosen here instead
// of taken from `what`, which has spaces and hyphens.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferenceStoreUnwritable,
    ::testing::Values(UnwritableCase{"read-only folder", true, "the folder is read-only"},
                      UnwritableCase{"read-only file", false, "the file is read-only"}),
    [](const auto& info) { return info.param.folderReadOnly ? "ReadOnlyFolder" : "ReadOnlyFile"; });

TEST(PreferenceStore, ASecondCopyStartingBeforeTheFirstHasSavedSaysNothingOfTables) {
  TempFolder folder;
  // The first copy has created an empty file but no table yet.
  writeBytes(storeFile(folder), "");
  const int lock = ::open((folder.path() / PreferenceStore::kLockFileName).c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(lock, 0);
  // Plays the part of the first copy. An flock lock belongs to the opened file, so it also shuts
  // out another open in this same process, and `LOCK_NB` makes a conflict fail at once instead of
  // hanging.
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  LogCapture capture;
  PreferenceStore second(folder.path());
  EXPECT_EQ(second.mode(), PreferenceStore::Mode::ReadOnly);
  // A missing table here means that nothing has been saved yet, so it must be treated as an empty
  // store and not reported.
  EXPECT_EQ(capture.countContaining("no such table"), 0);
  EXPECT_EQ(capture.countLevel(LogLevel::Warning), 0);
  ::close(lock);
}

TEST(PreferenceStore, AStoredFloatBeyondFloatRangeIsUnreadableNotInfinite) {
  TempFolder folder;
  {
    PreferenceStore store(folder.path());
    store.setFloat("CameraSensitivity", 2.0f);
    store.setFloat("_p_X", 1.0f);
    ASSERT_TRUE(store.save());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(storeFile(folder).c_str(), &db), SQLITE_OK);
  // The edit bypasses the store, which is closed by now. 1e300 fits SQLite's 8-byte real but lies
  // far above the largest float, about 3.4e38.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE preferences SET value = 1e300 WHERE key = 'CameraSensitivity'", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  LogCapture capture;
  PreferenceStore store(folder.path());
  // The result is the caller's 3.0, neither infinity nor the 2.0 stored before.
  EXPECT_EQ(store.getFloat("CameraSensitivity", 3.0f), 3.0f);
  EXPECT_EQ(store.getFloat("_p_X"), 1.0f) << "one bad row costs only its own key";
  EXPECT_EQ(capture.countContaining("'CameraSensitivity' has an unreadable value"), 1);
}

}  // namespace
}  // namespace engine
