// LoopbackServer: a real HTTP or HTTPS server on 127.0.0.1 for the web tests, on a thread of its
// own. Each route answers with a status and a body, optionally after a delay (a slow or stalled
// service) or with a body of many megabytes. HTTPS uses a self-signed certificate made at start;
// its PEM file is given so that a test can trust it on purpose, or refuse it as a client must.
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace engine::test {

struct Route {
  int status = 200;
  std::string body;
  size_t repeatBody = 1;      // the body sent this many times (a large answer without a copy)
  bool declareLength = true;  // send Content-Length (false: the client learns the size by reading)
  int delayMs = 0;            // wait before answering; the server stops waiting when stopped
  std::string location;       // a redirect's target
};

class LoopbackServer {
 public:
  explicit LoopbackServer(bool tls = false);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  void route(const std::string& path, Route r);
  // "http://127.0.0.1:PORT/path" (https for a TLS server).
  std::string url(const std::string& path) const;
  // The self-signed certificate (PEM) of a TLS server.
  const std::filesystem::path& certificateFile() const { return certFile_; }
  int requestsServed() const { return served_.load(); }

 private:
  void serve();
  void answer(int fd);

  bool tls_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> served_{0};
  std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::filesystem::path certFile_;
  std::filesystem::path folder_;
  void* sslContext_ = nullptr;
  std::thread thread_;
};

}  // namespace engine::test
