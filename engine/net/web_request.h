// WebRequest: one HTTP(S) GET in flight or finished, as the game sees it. The web client
// (web_client.h) creates it, drives it from the frame loop and fills in the outcome; the caller
// polls `done()` once per frame (a routine waiting frame by frame) and then reads the answer.
// A frame never waits on the network.
//
// Lifecycle: shared between the caller and the client. `cancel()` (or dropping every handle but
// the client's) ends the transfer; a cancelled request never becomes done, so a late answer
// reaches nobody. Main thread only.
#pragma once

#include <memory>
#include <string>

namespace engine {

// Limits of one request, with the defaults a game wants from a small JSON service.
struct WebRequestDef {
  std::string url;
  float timeoutSeconds = 10.0f;     // whole transfer, connection included; 0: no limit
  long maxRedirects = 3;            // followed over http and https only
  size_t maxBodyBytes = 64 * 1024;  // a longer answer fails instead of filling memory
  std::string caFile;               // trust only this PEM bundle (tests); empty: the system's
};

class WebRequest {
 public:
  enum class State { Running, Succeeded, Failed, Cancelled };

  explicit WebRequest(WebRequestDef def) : def_(std::move(def)) {}

  const WebRequestDef& def() const { return def_; }
  State state() const { return state_; }
  bool done() const { return state_ == State::Succeeded || state_ == State::Failed; }
  bool succeeded() const { return state_ == State::Succeeded; }
  // The HTTP status of the final answer (0 when none arrived).
  long status() const { return status_; }
  // The answer's body (complete when succeeded; what arrived so far otherwise).
  const std::string& text() const { return body_; }
  // Why it failed, in words for the log ("HTTP 500", "timed out after 3 s", ...).
  const std::string& error() const { return error_; }

  // Ends the transfer now; the request stays not done for ever.
  void cancel();

 private:
  friend class WebClient;
  void finish(State state, long status, std::string error);

  WebRequestDef def_;
  State state_ = State::Running;
  long status_ = 0;
  std::string body_;
  std::string error_;
  void* handle_ = nullptr;  // the client's transfer while running
};

}  // namespace engine
