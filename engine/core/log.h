// Log: the game's console. Three levels (plain, warning, error) as the game's texts need them.
// Every line goes to the console sink (stderr through spdlog) and to any LogCapture alive at the
// time, so tests can assert on exact texts. Main thread only, like the rest of the engine; a
// background loader reports through the main thread.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void write(LogLevel level, std::string_view text);

  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void warning(std::string_view text) { write(LogLevel::Warning, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }

  template <class... Args>
  static void info(fmt::format_string<Args...> f, Args&&... args) {
    write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void warning(fmt::format_string<Args...> f, Args&&... args) {
    write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void error(fmt::format_string<Args...> f, Args&&... args) {
    write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  // Lines below this level are not printed on the console (captures still see everything).
  static void setConsoleLevel(LogLevel level);
  // "info", "warning", "error", or "off"; false for an unknown name.
  static bool setConsoleLevel(std::string_view name);
  static void setConsoleEnabled(bool enabled);
};

// Records every line written while it is alive. Captures nest; each sees all lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  // Number of lines whose text equals `text` exactly (any level when level is not given).
  int count(std::string_view text) const;
  int count(LogLevel level, std::string_view text) const;
  // Number of lines containing `fragment`.
  int countContaining(std::string_view fragment) const;
  int countLevel(LogLevel level) const;
  bool contains(std::string_view text) const { return count(text) > 0; }
  void clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

}  // namespace engine
