/*
 * Runs HTTP transfers on one libcurl multi handle, without threads of its own. A request is
 * checked and started by get(), then sits in running_ while poll() moves it on, and leaves once it
 * is finished, cancelled or dropped by its caller. A non-null handle_ means the request's easy
 * handle is registered with the multi handle; remove() undoes both together. libcurl holds raw
 * pointers to the requests, and the shared pointers in running_ keep those valid until the handle
 * is gone.
 */
#include "engine/net/web_client.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// curl_global_init is not thread-safe and must run once per process, before any handle.
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isHttpAddress(const std::string& url) {
  auto startsWith = [&](const char* prefix) {
    const size_t n = std::char_traits<char>::length(prefix);
    if (url.size() <= n) return false;
    return std::equal(prefix, prefix + n, url.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
  };
  return startsWith("http://") || startsWith("https://");
}

CURLM* multiOf(void* m) { return static_cast<CURLM*>(m); }
CURL* easyOf(void* e) { return static_cast<CURL*>(e); }

}  // namespace

WebClient::WebClient() {
  initCurlOnce();
  multi_ = curl_multi_init();
}

// Each easy handle has to leave the multi handle before that is cleaned up. Callers may still hold
// their requests, which then read as Cancelled.
WebClient::~WebClient() {
  for (auto& request : running_) {
    request->cancel();
    remove(*request);
  }
  running_.clear();
  curl_multi_cleanup(multiOf(multi_));
}

std::shared_ptr<WebRequest> WebClient::get(WebRequestDef def) {
  auto request = std::make_shared<WebRequest>(std::move(def));
  if (!isHttpAddress(request->def().url)) {
    // The request never enters running_, so the caller gets it back already done, with the reason
    // in error().
    request->finish(WebRequest::State::Failed, 0,
                    fmt::format("'{}' is not an http or https address", request->def().url));
    return request;
  }
  start(request);
  return request;
}

void WebClient::start(const std::shared_ptr<WebRequest>& request) {
  CURL* easy = curl_easy_init();
  if (!easy || !multi_) {
    request->finish(WebRequest::State::Failed, 0, "the web client could not start a transfer");
    if (easy) curl_easy_cleanup(easy);
    return;
  }
  const WebRequestDef& def = request->def();
  curl_easy_setopt(easy, CURLOPT_URL, def.url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // With maxRedirects at 0 a redirect is not followed, so a 302 becomes the final answer and
  // poll() reports it as "HTTP 302".
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, def.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, def.maxRedirects);
  // Verification is libcurl's default; set it anyway so that no build option can turn it off.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!def.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, def.caFile.c_str());
  // 2.5 s becomes 2500 ms; at 0 the option stays unset, and libcurl's default is no limit.
  if (def.timeoutSeconds > 0.0f) {
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(def.timeoutSeconds * 1000.0f));
  }
  // A declared length over the cap is refused before any byte of the body is read.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(def.maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
  // Lets poll() get from a finished easy handle back to its request.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Hollowrun");
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  if (curl_multi_add_handle(multiOf(multi_), easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    request->finish(WebRequest::State::Failed, 0, "the web client could not start a transfer");
    return;
  }
  // Set only once the multi handle has accepted the transfer, because remove() takes a non-null
  // handle as registered.
  request->handle_ = easy;
  running_.push_back(request);
}

// Called by libcurl from within curl_multi_perform, perhaps many times per answer. With a cap of
// 65536 and 60000 bytes stored, a block of 8192 would make 68192 and is refused whole; landing
// exactly on the cap is allowed.
size_t WebClient::appendBody(char* data, size_t size, size_t count, void* user) {
  auto* request = static_cast<WebRequest*>(user);
  const size_t bytes = size * count;
  // Returning less than given aborts the transfer with CURLE_WRITE_ERROR: an answer without a
  // declared length is stopped at the cap, not read to its end.
  if (request->body_.size() + bytes > request->def_.maxBodyBytes) return 0;
  request->body_.append(data, bytes);
  return bytes;
}

// Does nothing on a second call, since the first one clears handle_. The entry in running_ stays,
// so this can be called while looping over that list.
void WebClient::remove(WebRequest& request) {
  if (!request.handle_) return;
  CURL* easy = easyOf(request.handle_);
  curl_multi_remove_handle(multiOf(multi_), easy);
  curl_easy_cleanup(easy);
  request.handle_ = nullptr;
}

void WebClient::poll() {
  if (running_.empty()) return;
  // Cancelled requests, and ones nobody holds any more, are dropped before any more work.
  for (auto& request : running_) {
    // A use count of 1 means that only running_ still holds the request. Doing this before
    // curl_multi_perform keeps a cancelled request from being finished by a late answer.
    if (request->state() == WebRequest::State::Cancelled || request.use_count() == 1) {
      request->cancel();
      remove(*request);
    }
  }
  int stillRunning = 0;
  curl_multi_perform(multiOf(multi_), &stillRunning);
  int queued = 0;
  // One perform call can complete several transfers, so the queue is read until it is empty.
  while (CURLMsg* message = curl_multi_info_read(multiOf(multi_), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    WebRequest* request = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
    if (!request) continue;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // Copied out now, because libcurl's message is no longer valid once remove() has taken the
    // handle away.
    const CURLcode result = message->data.result;
    // To libcurl an answer of 404 is a transfer that went well, so the status decides here: 200 to
    // 299 succeeds, anything else fails as "HTTP 404" and the like.
    if (result == CURLE_OK && status >= 200 && status < 300) {
      request->finish(WebRequest::State::Succeeded, status, {});
    } else if (result == CURLE_OK) {
      request->finish(WebRequest::State::Failed, status, fmt::format("HTTP {}", status));
    } else if (result == CURLE_WRITE_ERROR || result == CURLE_FILESIZE_EXCEEDED) {
      request->finish(WebRequest::State::Failed, status,
                      fmt::format("the answer is larger than {} bytes", request->def().maxBodyBytes));
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
      request->finish(WebRequest::State::Failed, status,
                      fmt::format("timed out after {} s", request->def().timeoutSeconds));
    } else {
      request->finish(WebRequest::State::Failed, status, curl_easy_strerror(result));
    }
    remove(*request);
  }
  // Erasing waits until both loops are over; a null handle_ marks the finished and the cancelled
  // requests alike.
  std::erase_if(running_, [](const std::shared_ptr<WebRequest>& r) { return r->handle_ == nullptr; });
}

void installNet(Engine& engine) { engine.addSystem<WebClient>(); }

}  // namespace engine
