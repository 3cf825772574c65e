// GDPRRegion against a real HTTP(S) server on loopback: every kind of answer, failure and delay
// ends in exactly one onResult, and no frame ever waits on the network.
#include "game/ads/gdpr_region.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/net/web_client.h"
#include "engine/platform/application.h"
#include "engine/testing/world.h"
#include "game/game_types.h"
#include "tests/engine/net/loopback_server.h"

using namespace engine;
using engine::test::LoopbackServer;
using engine::test::Route;

namespace {

// The lookup tests count this line in the captured log as the sign that the language fallback ran,
// so the wording has to agree with what the lookup logs.
constexpr const char* kFallback = "IP lookup failed or timed out. Using system language as fallback.";

// The lookup's owner: a component that starts the routine, as the language selector does.
class CountryAsker : public Behaviour {
 public:
  // Answers are appended, not overwritten, so a second callback shows up as a second entry instead
  // of hiding behind the first.
  std::vector<std::string> results;
  void ask(GDPRRegion& region, float timeout) {
    // The callback captures this component, and the routine is started on the same component, so
    // the two belong to one owner.
    startRoutine(region.GetCountryCode([this](std::string c) { results.push_back(std::move(c)); }, timeout));
  }
  static void reflect(TypeBuilder<CountryAsker>&) {}
};

struct RegionWorld {
  engine::testing::World world;
  GDPRRegion* region = nullptr;
  CountryAsker* asker = nullptr;

  // The locale decides the fallback answer, de_DE giving "DE". Types and locale are set before the
  // region component is added.
  explicit RegionWorld(const std::string& locale = "de_DE.UTF-8") {
    engine::testing::World::registerTypes(&registerGameTypes);
    ApplicationConfig app;
    app.headless = true;
    app.locale = locale;
    Application::configure(app);
    GameObject* go = world.engine().createGameObject("Region");
    region = go->addComponent<GDPRRegion>();
    asker = go->addComponent<CountryAsker>();
  }

  // Steps frames of fixed game time, letting real time pass for the loopback server, until the
  // lookup answered or `frames` frames have run. Returns the longest frame in real time.
  double stepWhileWaiting(int frames) {
    // Runs all `frames` frames whether or not an answer arrives; stepUntilAnswered is the loop
    // that stops early, by calling this one frame at a time.
    double longest = 0;
    for (int i = 0; i < frames; ++i) {
      const auto before = std::chrono::steady_clock::now();
      world.step();
      // The clock is read again before the sleep, so the two milliseconds given to the server
      // never count as frame time.
      longest =
          std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return longest;
  }
  // The result alone does not tell an answer from giving up, since an answer on the last permitted
  // frame also returns maxFrames. Callers check `results` themselves.
  int stepUntilAnswered(int maxFrames) {
    int frames = 0;
    while (asker->results.empty() && frames < maxFrames) {
      stepWhileWaiting(1);
      ++frames;
    }
    return frames;
  }
};

struct LookupCase {
  const char* what;
  Route route;
  bool tls;
  const char* expected;
  bool warns;
};

class GDPRRegionLookup : public ::testing::TestWithParam<LookupCase> {};

// No route's body contains "DE", so under the German locale that result can only come from the
// fallback, while "BR" can only come from the service.
TEST_P(GDPRRegionLookup, CallsOnResultExactlyOnce) {
  const LookupCase& c = GetParam();
  LoopbackServer server(c.tls);
  server.route("/json", c.route);
  RegionWorld w("de_DE.UTF-8");
  w.region->serviceUrl = server.url("/json");
  // Capturing starts before the lookup does, so a warning logged right at its start is counted
  // too.
  LogCapture log;
  w.asker->ask(*w.region, 10.0f);
  w.stepUntilAnswered(600);
  // Ten more frames after the first answer give a second callback the chance to appear before the
  // count is checked.
  w.stepWhileWaiting(10);
  ASSERT_EQ(w.asker->results.size(), 1u) << c.what;
  EXPECT_EQ(w.asker->results[0], c.expected) << c.what;
  EXPECT_EQ(log.count(LogLevel::Warning, kFallback), c.warns ? 1 : 0) << c.what;
}

// Repeated ten times by the route, this makes 10 x 1,048,576 = 10,485,760 bytes of spaces.
const std::string kMegabyte(1024 * 1024, ' ');

// The TLS case serves a country that would be accepted over plain HTTP, so only the certificate
// can turn its answer into "DE". Names come from the index because the descriptions hold spaces,
// which GoogleTest does not accept in test names; a case inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(
    Answers, GDPRRegionLookup,
    ::testing::Values(
        LookupCase{"a country answer is used unchanged", Route{.body = R"({"ip":"1.2.3.4","country":"BR"})"},
                   false, "BR", false},
        LookupCase{"a server error falls back", Route{.status = 500, .body = "down"}, false, "DE", true},
        LookupCase{"a 10 MB answer is refused at the cap", Route{.body = kMegabyte, .repeatBody = 10}, false,
                   "DE", true},
        LookupCase{"a self-signed certificate is refused", Route{.body = R"({"country":"BR"})"}, true, "DE",
                   true},
        LookupCase{"a non-JSON answer falls back", Route{.body = "<html>hello</html>"}, false, "DE", true},
        LookupCase{"JSON without a country falls back", Route{.body = R"({"ip":"1.2.3.4"})"}, false, "DE",
                   true},
        LookupCase{"a country that is not text falls back", Route{.body = R"({"country":42})"}, false, "DE",
                   true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(GDPRRegion, AStalledServiceFallsBackAtTheTimeoutWhileFramesKeepTheirPace) {
  LoopbackServer server;
  server.route("/json", Route{.body = R"({"country":"BR"})", .delayMs = 60000});
  RegionWorld w("sv_SE.UTF-8");
  w.region->serviceUrl = server.url("/json");
  LogCapture log;
  w.asker->ask(*w.region, 3.0f);
  // The timeout is measured in game time, while `longest` is real time: the first shows when the
  // fallback came, the second whether a frame blocked. The 10 second limit ends the loop if no
  // answer ever comes.
  const double started = w.world.engine().time().time;
  double longest = 0;
  while (w.asker->results.empty() && w.world.engine().time().time - started < 10.0)
    longest = std::max(longest, w.stepWhileWaiting(1));
  const double took = w.world.engine().time().time - started;
  ASSERT_EQ(w.asker->results.size(), 1u);
  EXPECT_EQ(w.asker->results[0], "US") << "Swedish has no entry of its own";
  EXPECT_GE(took, 3.0 - 1e-3);
  // With a 3 second timeout the accepted window is 2.999 to 3.6 seconds of game time.
  EXPECT_LE(took, 3.0 * 1.2);
  EXPECT_EQ(log.count(LogLevel::Warning, kFallback), 1);
  EXPECT_LT(longest, 0.25) << "a frame waited on the network";
}

TEST(GDPRRegion, ALateAnswerAfterTheFallbackReachesNobody) {
  LoopbackServer server;
  server.route("/json", Route{.body = R"({"country":"BR"})", .delayMs = 400});
  RegionWorld w("ja_JP.UTF-8");
  w.region->serviceUrl = server.url("/json");
  w.asker->ask(*w.region, 0.1f);
  w.stepUntilAnswered(600);
  ASSERT_EQ(w.asker->results.size(), 1u);
  EXPECT_EQ(w.asker->results[0], "JP");
  // Each frame sleeps at least 2 ms, so 300 frames take at least 600 ms of real time against the
  // server's 400 ms delay.
  w.stepWhileWaiting(300);  // well past the server's answer
  EXPECT_EQ(w.asker->results.size(), 1u);
}

TEST(GDPRRegion, ALookupWhoseOwnerGoesAwayIsCancelledAndCallsNothing) {
  LoopbackServer server;
  server.route("/json", Route{.body = R"({"country":"BR"})", .delayMs = 200});
  RegionWorld w;
  w.region->serviceUrl = server.url("/json");
  bool called = false;
  GameObject* owner = w.world.engine().createGameObject("Selector");
  auto* asker = owner->addComponent<CountryAsker>();
  asker->results.clear();
  // Here the routine is started on the region itself, so destroying the region's object takes away
  // the routine's owner.
  w.region->startRoutine(w.region->GetCountryCode([&](const std::string&) { called = true; }, 5.0f));
  w.world.engine().destroy(&w.region->gameObject());
  // At least 400 ms pass, twice the server's delay, so an answer still being waited for would have
  // arrived by now.
  w.stepWhileWaiting(200);
  EXPECT_FALSE(called);
  // A silent callback is not enough: the web client must also have no request left running.
  EXPECT_EQ(w.world.engine().system<WebClient>()->runningCount(), 0u);
}

TEST(GDPRRegion, TheSystemLanguageTableGivesUSForEveryLanguageWithoutAnEntry) {
  struct Case {
    SystemLanguage language;
    const char* country;
  };
  // Both Chinese values share one country, and Unknown is treated like a language without an
  // entry.
  for (Case c : {Case{SystemLanguage::German, "DE"}, Case{SystemLanguage::ChineseTraditional, "CN"},
                 Case{SystemLanguage::Chinese, "CN"}, Case{SystemLanguage::Portuguese, "PT"},
                 Case{SystemLanguage::Turkish, "TR"}, Case{SystemLanguage::English, "US"},
                 Case{SystemLanguage::Swedish, "US"}, Case{SystemLanguage::Unknown, "US"}}) {
    EXPECT_EQ(GDPRRegion::countryForLanguage(c.language), c.country) << systemLanguageName(c.language);
  }
}

}  // namespace
