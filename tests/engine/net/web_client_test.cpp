/*
 * Checks how WebClient requests end: with an answer, an error status, too large a body, a
 * redirect, a time-out, a refused certificate, a cancellation or an unusable address. A request
 * starts with get() and advances through repeated poll() calls, as it would in a frame loop, and
 * the test then reads the outcome from the request object. LoopbackServer plays the remote side,
 * so the transfers use real sockets. The server is declared before the client, so it outlives the
 * client in each test that has both.
 */
#include "engine/net/web_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/engine/net/loopback_server.h"

namespace engine {
namespace {

using test::LoopbackServer;
using test::Route;

// Polls like the frame loop until the request is done or `limit` of real time has passed.
// Returns the longest single poll, which must stay far below any network wait.
std::chrono::duration<double> pollUntilDone(WebClient& client, const WebRequest& request,
                                            std::chrono::seconds limit = std::chrono::seconds(10)) {
  std::chrono::duration<double> longest{0};
  const auto end = std::chrono::steady_clock::now() + limit;
  // The deadline keeps a request that never finishes from hanging the suite, so callers check
  // done() themselves afterwards.
  while (!request.done() && std::chrono::steady_clock::now() < end) {
    const auto before = std::chrono::steady_clock::now();
    client.poll();
    longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - before));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a frame's other work
  }
  return longest;
}

// One row of the answer table. The status is that of the last answer received: 200 after a
// followed redirect, 302 when the loop is given up.
struct AnswerCase {
  const char* what;
  Route route;
  bool succeeds;
  long status;
  const char* errorFragment;
};

class WebClientAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(WebClientAnswers, EndWithTheRightOutcome) {
  const AnswerCase& c = GetParam();
  LoopbackServer server;
  server.route("/target", Route{.body = R"({"country":"NL"})"});
  Route redirect = c.route;
  if (!redirect.location.empty()) redirect.location = server.url(redirect.location);
  server.route("/", redirect);
  WebClient client;
  auto request = client.get({.url = server.url("/"), .timeoutSeconds = 5.0f});
  pollUntilDone(client, *request);
  ASSERT_TRUE(request->done()) << c.what;
  EXPECT_EQ(request->succeeded(), c.succeeds) << c.what << ": " << request->error();
  EXPECT_EQ(request->status(), c.status) << c.what;
  EXPECT_NE(request->error().find(c.errorFragment), std::string::npos) << c.what << ": " << request->error();
  // Holds for failed requests too: an oversized answer must not leave more than the limit in
  // memory.
  EXPECT_LE(request->text().size(), request->def().maxBodyBytes) << c.what;
  EXPECT_EQ(client.runningCount(), 0u);
}

// A single copy is already 16 times the 65536 bytes named in the size errors.
const std::string kMegabyte(1024 * 1024, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, WebClientAnswers,
    ::testing::Values(
        AnswerCase{"a country answer", Route{.body = R"({"country":"BR"})"}, true, 200, ""},
        AnswerCase{"a server error", Route{.status = 500, .body = "oops"}, false, 500, "HTTP 500"},
        AnswerCase{"10 MB with its length declared", Route{.body = kMegabyte, .repeatBody = 10}, false, 200,
                   "larger than 65536"},
        AnswerCase{"10 MB without a declared length",
                   Route{.body = kMegabyte, .repeatBody = 10, .declareLength = false}, false, 200,
                   "larger than 65536"},
        AnswerCase{"one redirect", Route{.status = 302, .location = "/target"}, true, 200, ""},
        AnswerCase{"a redirect loop", Route{.status = 302, .location = "/"}, false, 302, "redirect"}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "a country answer" becomes
      // "a_country_answer". Two descriptions must not become the same name.
      std::string name;
      for (char ch : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST(WebClient, AStalledServiceTimesOutWithoutEverBlockingAFrame) {
  LoopbackServer server;
  // The delay far outlasts the client's 0.5 s limit; the server's destructor cuts it short, so the
  // test does not last a minute.
  server.route("/", Route{.body = R"({"country":"BR"})", .delayMs = 60000});
  WebClient client;
  const auto started = std::chrono::steady_clock::now();
  auto request = client.get({.url = server.url("/"), .timeoutSeconds = 0.5f});
  const auto longestPoll = pollUntilDone(client, *request);
  // Measured from before get(), so starting the request counts too; the bound below comes to 1.1
  // s.
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(request->done());
  EXPECT_FALSE(request->succeeded());
  EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
  // Loose bounds against a shared machine: the wait ends near its limit, and no single poll
  // waited on the network.
  EXPECT_LT(took.count(), 0.5 * 1.2 + 0.5);
  EXPECT_LT(longestPoll.count(), 0.1);
}

TEST(WebClient, ASelfSignedCertificateIsRefusedAndATrustedOneAccepted) {
  LoopbackServer server(/*tls=*/true);
  server.route("/", Route{.body = R"({"country":"BR"})"});
  WebClient client;
  // No caFile is given, so nothing vouches for the server's certificate.
  auto refused = client.get({.url = server.url("/"), .timeoutSeconds = 5.0f});
  pollUntilDone(client, *refused);
  ASSERT_TRUE(refused->done());
  EXPECT_FALSE(refused->succeeded());
  EXPECT_TRUE(refused->text().empty()) << "not a byte of an unverified peer reaches the game";

  // Server, route and client are unchanged and only caFile is added, so success here shows that
  // the certificate caused the refusal above.
  auto trusted = client.get(
      {.url = server.url("/"), .timeoutSeconds = 5.0f, .caFile = server.certificateFile().string()});
  pollUntilDone(client, *trusted);
  ASSERT_TRUE(trusted->done());
  EXPECT_TRUE(trusted->succeeded()) << trusted->error();
  EXPECT_EQ(trusted->text(), R"({"country":"BR"})");
}

TEST(WebClient, ACancelledRequestNeverFinishesAndItsTransferEnds) {
  LoopbackServer server;
  server.route("/", Route{.body = R"({"country":"BR"})", .delayMs = 300});
  WebClient client;
  auto request = client.get({.url = server.url("/")});
  client.poll();
  // The route waits 300 ms, so the cancel reaches a request that has no answer yet.
  request->cancel();
  client.poll();
  EXPECT_EQ(client.runningCount(), 0u);
  // Polls for a full second, well past the 300 ms delay, so that a late answer would have time to
  // show up and wrongly finish the request.
  pollUntilDone(client, *request, std::chrono::seconds(1));
  EXPECT_FALSE(request->done());
  EXPECT_EQ(request->state(), WebRequest::State::Cancelled);
}

TEST(WebClient, OnlyHttpAndHttpsAddressesAreFetched) {
  WebClient client;
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://x/", "", "not a url"}) {
    auto request = client.get({.url = url});
    // Checked without a single poll: a bad address must fail inside get(), before any transfer
    // starts.
    EXPECT_TRUE(request->done()) << url;
    EXPECT_FALSE(request->succeeded()) << url;
  }
  EXPECT_EQ(client.runningCount(), 0u);
}

}  // namespace
}  // namespace engine
