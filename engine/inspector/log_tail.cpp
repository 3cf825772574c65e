/*
 * Empties a log capture into two counters and a bounded queue that drops its oldest line. Each
 * reader drains first, so its answer includes everything captured up to that call.
 */
#include "engine/inspector/log_tail.h"

namespace engine {

LogTail::LogTail() : capture_(std::make_unique<LogCapture>()) {}
LogTail::~LogTail() = default;

void LogTail::drain() const {
  for (const LogLine& line : capture_->lines()) {
    if (line.level == LogLevel::Warning) ++warnings_;
    if (line.level == LogLevel::Error) ++errors_;
    last_.push_back(line);
    if (last_.size() > kKept) last_.pop_front();
  }
  capture_->clear();
}

int LogTail::warnings() const {
  drain();
  return warnings_;
}

int LogTail::errors() const {
  drain();
  return errors_;
}

std::vector<LogLine> LogTail::lastLines() const {
  drain();
  return {last_.begin(), last_.end()};
}

}  // namespace engine
