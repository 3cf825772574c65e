#include "engine/net/web_request.h"

namespace engine {

void WebRequest::cancel() {
  if (state_ != State::Running) return;
  // The client notices at its next poll and drops the transfer; nothing more is delivered.
  state_ = State::Cancelled;
}

void WebRequest::finish(State state, long status, std::string error) {
  state_ = state;
  status_ = status;
  error_ = std::move(error);
}

}  // namespace engine
