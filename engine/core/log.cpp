/*
 * Sends each log line to the live captures and then, if it passes the filters, to a colored stderr
 * logger. Captures register themselves on construction and unregister on destruction, sharing one
 * process-wide state with the console settings. That state is unsynchronized, so calls must stay
 * on one thread.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {
namespace {

struct LogState {
  // Not owned: each capture removes its own pointer before it dies.
  std::vector<LogCapture*> captures;
  LogLevel consoleLevel = LogLevel::Info;
  bool consoleEnabled = true;
  std::shared_ptr<spdlog::logger> console;
};

// Built on first use, so logging from another static's constructor also works.
LogState& state() {
  static LogState s;
  return s;
}

spdlog::logger& console() {
  auto& s = state();
  // Made once and kept, because spdlog throws when a logger name is registered twice.
  if (!s.console) {
    s.console = spdlog::stderr_color_st("hollowrun");
    s.console->set_pattern("%^[%l]%$ %v");
  }
  return *s.console;
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
  auto& s = state();
  // Captures come before the console filters, so they record lines that are not printed.
  for (LogCapture* capture : s.captures) capture->lines_.push_back({level, std::string(text)});
  // Relies on LogLevel being declared in rising severity: at Warning, Info is dropped and Error
  // passes.
  if (!s.consoleEnabled || level < s.consoleLevel) return;
  switch (level) {
    case LogLevel::Info:
      console().info("{}", text);
      break;
    case LogLevel::Warning:
      console().warn("{}", text);
      break;
    case LogLevel::Error:
      console().error("{}", text);
      break;
  }
}

void Log::setConsoleLevel(LogLevel level) { state().consoleLevel = level; }

// Naming a level also switches the console back on, so "warning" after "off" prints again; an
// unknown name changes nothing.
bool Log::setConsoleLevel(std::string_view name) {
  if (name == "info")
    setConsoleLevel(LogLevel::Info), setConsoleEnabled(true);
  else if (name == "warning")
    setConsoleLevel(LogLevel::Warning), setConsoleEnabled(true);
  else if (name == "error")
    setConsoleLevel(LogLevel::Error), setConsoleEnabled(true);
  else if (name == "off")
    setConsoleEnabled(false);
  else
    return false;
  return true;
}

void Log::setConsoleEnabled(bool enabled) { state().consoleEnabled = enabled; }

LogCapture::LogCapture() { state().captures.push_back(this); }

LogCapture::~LogCapture() {
  auto& c = state().captures;
  // Removed by value rather than popped, so captures may end in any order.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

int LogCapture::count(std::string_view text) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

int LogCapture::count(LogLevel level, std::string_view text) const {
  return static_cast<int>(std::count_if(
      lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level && l.text == text; }));
}

int LogCapture::countContaining(std::string_view fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}

int LogCapture::countLevel(LogLevel level) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine
