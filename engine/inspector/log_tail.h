// LogTail: the warning and error counts of a run and its last lines, kept for the state dump
// (--dump-state) and the level checker. It listens to the log while alive; only the last
// `kKept` lines stay in memory once drained, so a long windowed run costs no more than a short
// one.
// Main thread only, like the log.
#pragma once

#include "engine/core/log.h"

#include <deque>
#include <memory>
#include <vector>

namespace engine {

class LogTail {
 public:
  static constexpr size_t kKept = 50;

  LogTail();
  ~LogTail();
  LogTail(const LogTail&) = delete;
  LogTail& operator=(const LogTail&) = delete;

  int warnings() const;
  int errors() const;
  // The last kKept lines, oldest first.
  std::vector<LogLine> lastLines() const;
  // Moves what was logged since the last call into the counts and the ring. The readers call
  // it; a long run calls it now and then (the app: every frame) to keep memory flat.
  void drain() const;

 private:
  std::unique_ptr<LogCapture> capture_;
  mutable std::deque<LogLine> last_;
  mutable int warnings_ = 0;
  mutable int errors_ = 0;
};

}  // namespace engine
