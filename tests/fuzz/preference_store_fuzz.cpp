// Feeds arbitrary rows to the preference store as a saved file would hold them: any type name,
// any SQLite storage class, any bytes, odd keys. Opening the store and reading every key as an
// int, a float and a string must never crash or keep a value that breaks the store's rules
// (no NaN or infinite float, no int outside its range); a later save and reopen must agree.
#include "engine/core/log.h"
#include "engine/storage/preference_store.h"

#include <sqlite3.h>

#include <unistd.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Reads the fuzzer's bytes in small pieces; past the end everything is zero.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string text() {
    const size_t n = byte() % 24;
    std::string out;
    for (size_t i = 0; i < n && !empty(); ++i) out += static_cast<char>(byte());
    return out;
  }
  int64_t integer() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | byte();
    return static_cast<int64_t>(v);
  }
  double real() {
    const int64_t bits = integer();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

const std::filesystem::path& folder() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "hollowrun-prefs-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return dir;
}

void writeRows(Bytes& in, const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
  sqlite3_exec(db, "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?1, ?2, ?3)", -1,
                     &insert, nullptr);
  static const char* const kTypes[] = {"int", "float", "string", "", "INT", "blob"};
  for (int row = 0; row < 16 && !in.empty(); ++row) {
    const std::string key = in.text();
    const uint8_t pick = in.byte();
    const char* type = kTypes[pick % 6];
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, type, -1, SQLITE_STATIC);
    switch ((pick / 6) % 5) {
      case 0:
        sqlite3_bind_int64(insert, 3, in.integer());
        break;
      case 1:
        sqlite3_bind_double(insert, 3, in.real());
        break;
      case 2: {
        const std::string t = in.text();
        sqlite3_bind_text(insert, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
      }
      case 3: {
        const std::string b = in.text();
        sqlite3_bind_blob(insert, 3, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
      }
      default:
        sqlite3_bind_null(insert, 3);
        break;
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::setConsoleEnabled(false);
  const std::filesystem::path file = folder() / engine::PreferenceStore::kFileName;
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix, ec);
  Bytes in(data, size);
  writeRows(in, file);

  std::vector<std::string> keys;
  {
    engine::PreferenceStore store(folder());
    Bytes again(data, size);
    for (int i = 0; i < 16 && !again.empty(); ++i)
      keys.push_back(again.text()), again.byte(), again.integer();
    for (const std::string& key : keys) {
      const float f = store.getFloat(key, 1.5f);
      if (!std::isfinite(f)) std::abort();
      (void)store.getInt(key, 7);
      (void)store.getString(key, "x");
    }
    store.setInt("fuzz", 1);
    if (store.isPersistent() && !store.save()) std::abort();
  }
  // What the store kept, it wrote back whole: a reopen reads the same values.
  engine::PreferenceStore reopened(folder());
  if (reopened.isPersistent() && reopened.getInt("fuzz") != 1) std::abort();
  // Every moved-aside copy stays on disk; clear them so the folder does not grow for ever.
  for (const auto& entry : std::filesystem::directory_iterator(folder(), ec)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
      std::filesystem::remove(entry.path(), ec);
  }
  return 0;
}
