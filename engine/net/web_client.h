// WebClient: the engine's HTTP(S) client, on libcurl's multi interface. `get()` starts a
// transfer and returns at once; the client advances every transfer at the start of each frame
// (beginFrame, step 1) without blocking, so answers are seen by the frame's update() and
// routines. TLS peers are always verified (certificate and host name); only http and https are
// spoken, redirects are capped, and answers are capped in size (WebRequestDef).
//
// Lifecycle: one per engine, added by installNet(). Requests still running when the client is
// destroyed are cancelled. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/net/web_request.h"

namespace engine {

class WebClient : public EngineSystem {
 public:
  WebClient();
  ~WebClient() override;
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Starts a GET. A malformed or non-http(s) address fails at once (done, not succeeded).
  std::shared_ptr<WebRequest> get(WebRequestDef def);

  // Advances every transfer without waiting; called by the frame loop, or by tests directly.
  void poll();
  size_t runningCount() const { return running_.size(); }

  void beginFrame() override { poll(); }

 private:
  void start(const std::shared_ptr<WebRequest>& request);
  void remove(WebRequest& request);
  static size_t appendBody(char* data, size_t size, size_t count, void* user);

  void* multi_ = nullptr;
  std::vector<std::shared_ptr<WebRequest>> running_;
};

void installNet(Engine& engine);

}  // namespace engine
