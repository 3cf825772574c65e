/*
 * Answers test clients with prepared responses over real loopback sockets, plain or TLS. The
 * constructor opens the port, makes the certificate if needed and starts a thread that accepts one
 * connection at a time, looks up the path and writes the route's answer. Tests may add routes
 * while that thread runs, so the route table is guarded by a mutex. The atomic stop flag breaks
 * off waits and repeated bodies, and the destructor joins the thread before it frees what the
 * thread uses.
 */
#include "tests/engine/net/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace engine::test {
namespace {

// A throw-away key and certificate for "127.0.0.1", valid for a day, written as PEM.
bool makeSelfSigned(const std::filesystem::path& cert, const std::filesystem::path& key) {
  EVP_PKEY* pkey = EVP_EC_gen("P-256");
  if (!pkey) return false;
  X509* x509 = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
  // Starting a minute in the past keeps a small clock difference from making the new certificate
  // not yet valid.
  X509_gmtime_adj(X509_getm_notBefore(x509), -60);
  X509_gmtime_adj(X509_getm_notAfter(x509), 24 * 3600);
  X509_set_pubkey(x509, pkey);
  X509_NAME* name = X509_get_subject_name(x509);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                             -1, -1, 0);
  // Issuer and subject are the same name, and the certificate is signed with its own key below,
  // which makes it self-signed.
  X509_set_issuer_name(x509, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, x509, x509, nullptr, nullptr, 0);
  // Clients check an address in the URL against an IP entry here, not just against the common
  // name.
  if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1")) {
    X509_add_ext(x509, san, -1);
    X509_EXTENSION_free(san);
  }
  // Marked as an authority so that a client given this file as its CA file can accept it as the
  // root of its own chain.
  if (X509_EXTENSION* bc = X509V3_EXT_conf_nid(nullptr, &ctx, NID_basic_constraints, "critical,CA:TRUE")) {
    X509_add_ext(x509, bc, -1);
    X509_EXTENSION_free(bc);
  }
  X509_sign(x509, pkey, EVP_sha256());
  bool ok = false;
  if (FILE* f = std::fopen(cert.c_str(), "w")) {
    ok = PEM_write_X509(f, x509) == 1;
    std::fclose(f);
  }
  if (FILE* f = std::fopen(key.c_str(), "w")) {
    // True only if both files were written.
    ok = ok && PEM_write_PrivateKey(f, pkey, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(f);
  }
  X509_free(x509);
  EVP_PKEY_free(pkey);
  return ok;
}

const char* reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

LoopbackServer::LoopbackServer(bool tls) : tls_(tls) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, so servers running side by side do not collide;
  // getsockname reads the choice back for url().
  addr.sin_port = 0;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 16) != 0) {
    std::perror("loopback server");
  }
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);

  if (tls_) {
    std::string pattern = (std::filesystem::temp_directory_path() / "hollowrun-tls-XXXXXX").string();
    // mkdtemp overwrites the X's in place, hence the writable string; each TLS server gets its own
    // folder.
    if (::mkdtemp(pattern.data())) folder_ = pattern;
    certFile_ = folder_ / "cert.pem";
    const auto keyFile = folder_ / "key.pem";
    makeSelfSigned(certFile_, keyFile);
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_file(ctx, certFile_.c_str(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM);
    sslContext_ = ctx;
  }
  // Started last, because serve() reads the socket and TLS context set up above.
  thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
  stopping_ = true;
  ::shutdown(listenFd_, SHUT_RDWR);
  // The thread still polls the socket and may be using the TLS context, so both must outlive it.
  if (thread_.joinable()) thread_.join();
  ::close(listenFd_);
  if (sslContext_) SSL_CTX_free(static_cast<SSL_CTX*>(sslContext_));
  std::error_code ec;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

void LoopbackServer::route(const std::string& path, Route r) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(r);
}

std::string LoopbackServer::url(const std::string& path) const {
  return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + path;
}

void LoopbackServer::serve() {
  while (!stopping_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 50 ms limit bounds how long an idle server takes to notice stopping_.
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Answered on this same thread, so a delayed route also holds up the connections queued behind
    // it.
    answer(fd);
    ::close(fd);
  }
}

void LoopbackServer::answer(int fd) {
  SSL* ssl = nullptr;
  if (tls_) {
    ssl = SSL_new(static_cast<SSL_CTX*>(sslContext_));
    SSL_set_fd(ssl, fd);
    // A client that refuses the certificate ends the handshake here.
    if (SSL_accept(ssl) != 1) {
      SSL_free(ssl);
      return;
    }
  }
  auto readSome = [&](char* buf, int n) {
    return ssl ? SSL_read(ssl, buf, n) : static_cast<int>(::read(fd, buf, n));
  };
  auto writeAll = [&](const char* buf, size_t n) {
    while (n > 0) {
      // One call may take only part of the data, so the loop continues from where it stopped. On a
      // plain socket MSG_NOSIGNAL turns a client that hung up into an error instead of a SIGPIPE
      // that would end the test process.
      const int w =
          ssl ? SSL_write(ssl, buf, static_cast<int>(n)) : static_cast<int>(::send(fd, buf, n, MSG_NOSIGNAL));
      if (w <= 0) return false;
      buf += w;
      n -= static_cast<size_t>(w);
    }
    return true;
  };

  std::string request;
  char buf[2048];
  // The request may arrive in pieces; reading ends at the blank line after the headers, or once
  // 16384 bytes have come without one.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
    const int n = readSome(buf, sizeof buf);
    if (n <= 0) break;
    request.append(buf, static_cast<size_t>(n));
  }
  const size_t sp1 = request.find(' ');
  const size_t sp2 = request.find(' ', sp1 + 1);
  // For "GET /target HTTP/1.1" the spaces are at 3 and 11, so the path is the 7 characters from 4.
  const std::string path = sp1 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
  Route r;
  {
    // The route is copied out so that the delay and the writes run without the lock.
    std::lock_guard lock(mutex_);
    auto it = routes_.find(path);
    if (it != routes_.end())
      r = it->second;
    else
      r = Route{.status = 404, .body = "no such route"};
  }
  // A stalled service: hold the connection without a word until the delay or the server's end.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(r.delayMs);
  while (!stopping_ && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!stopping_) {
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\n";
    head += "Content-Type: application/json\r\nConnection: close\r\n";
    if (!r.location.empty()) head += "Location: " + r.location + "\r\n";
    // The length covers the repeats: 1048576 bytes sent 10 times declare 10485760. Without this
    // header the client finds the end when the connection closes.
    if (r.declareLength) head += "Content-Length: " + std::to_string(r.body.size() * r.repeatBody) + "\r\n";
    head += "\r\n";
    bool ok = writeAll(head.data(), head.size());
    // A failed write ends the loop, as when a client hangs up on an answer that is too large.
    for (size_t i = 0; ok && i < r.repeatBody && !stopping_; ++i) ok = writeAll(r.body.data(), r.body.size());
    ++served_;
  }
  if (ssl) {
    SSL_shutdown(ssl);
    SSL_free(ssl);
  }
}

}  // namespace engine::test
