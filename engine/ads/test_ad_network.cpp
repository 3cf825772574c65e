/*
 * Plays an advertising service inside the game. Requests put timed answers in a queue, and
 * beginFrame fires those that are due, then refreshes the card on screen. A full-screen ad goes
 * through initialize, load and show, and ends when the player closes or skips its card; one shows
 * at a time, and showing it uses up the load. Banners keep separate state and stay apart from that
 * cycle. The configuration sets delays and forced failures, so the game's error paths can be tried
 * without a real service.
 */
#include "engine/ads/test_ad_network.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/io/asset_database.h"
#include "engine/io/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// ok tells a recognised kind from an unknown one; the Interstitial returned with ok false is only
// a filler that the caller must not use.
AdUnitKind kindFromName(const std::string& name, bool& ok) {
  ok = true;
  if (name == "rewarded") return AdUnitKind::Rewarded;
  if (name == "interstitial") return AdUnitKind::Interstitial;
  if (name == "banner") return AdUnitKind::Banner;
  ok = false;
  return AdUnitKind::Interstitial;
}

}  // namespace

// Starts from the defaults and overwrites only the entries that are present with the right JSON
// type, so a partial file is fine.
TestAdNetworkConfig TestAdNetworkConfig::fromFile(const std::filesystem::path& file) {
  TestAdNetworkConfig c;
  std::ifstream in(file);
  // With exceptions off, a missing or malformed file gives a discarded value. That is not an
  // object, so both cases end in the branch below.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) {
    Log::error("Ads: {} is missing or not a JSON object; the test ad network uses its defaults",
               file.string());
    return c;
  }
  auto text = [](const nlohmann::json& o, const char* key, std::string& out) {
    if (o.contains(key) && o[key].is_string()) out = o[key].get<std::string>();
  };
  auto number = [](const nlohmann::json& o, const char* key, float& out) {
    // Negative numbers become 0, so no delay can lie in the past: -2 is read as 0.
    if (o.contains(key) && o[key].is_number()) out = std::max(0.0f, o[key].get<float>());
  };
  auto flag = [](const nlohmann::json& o, const char* key, bool& out) {
    if (o.contains(key) && o[key].is_boolean()) out = o[key].get<bool>();
  };
  text(doc, "gameId", c.gameId);
  if (doc.contains("units") && doc["units"].is_object()) {
    // A units object replaces the default units as a whole instead of adding to them; an empty
    // object leaves the game with no units.
    c.units.clear();
    for (const auto& [unit, kind] : doc["units"].items()) {
      bool ok = false;
      const AdUnitKind k =
          kind.is_string() ? kindFromName(kind.get<std::string>(), ok) : AdUnitKind::Interstitial;
      // A unit of unknown kind is logged and left out, so later requests for it are answered as an
      // unknown unit while the others keep working.
      if (ok)
        c.units[unit] = k;
      else
        Log::error("Ads: {}: unit '{}' has kind {}; expected \"rewarded\", \"interstitial\" or \"banner\"",
                   file.string(), unit, kind.dump());
    }
  }
  if (doc.contains("testNetwork") && doc["testNetwork"].is_object()) {
    const auto& t = doc["testNetwork"];
    flag(t, "supported", c.supported);
    number(t, "initSeconds", c.initSeconds);
    number(t, "loadSeconds", c.loadSeconds);
    number(t, "slowFactor", c.slowFactor);
    flag(t, "failInitialization", c.failInitialization);
    flag(t, "failLoads", c.failLoads);
    flag(t, "failShows", c.failShows);
    number(t, "cardSeconds", c.cardSeconds);
    number(t, "skipAfterSeconds", c.skipAfterSeconds);
    text(t, "cardPrefab", c.cardPrefab);
    text(t, "bannerPrefab", c.bannerPrefab);
    if (t.contains("tips") && t["tips"].is_array()) {
      // As with units, a tips array replaces the default tips, and entries that are not strings
      // are passed over.
      c.tips.clear();
      for (const auto& tip : t["tips"])
        if (tip.is_string()) c.tips.push_back(tip.get<std::string>());
    }
  }
  return c;
}

TestAdNetwork::TestAdNetwork(Engine& engine, TestAdNetworkConfig config)
    : engine_(engine), config_(std::move(config)) {}

// The unscaled clock keeps ad delays and the countdown independent of the game's time scale.
double TestAdNetwork::now() const { return engine_.time().unscaledTime; }

// Queues fire for a later beginFrame, with the delay stretched by slowFactor: 1.5 s requested at
// time 10 with a factor of 2 is due at 13. A delay of 0 still waits for the next beginFrame, which
// keeps answers out of the call that asked for them.
void TestAdNetwork::after(float seconds, std::function<void()> fire) {
  pending_.push_back({now() + seconds * config_.slowFactor, std::move(fire)});
}

void TestAdNetwork::initialize(const std::string& gameId, bool testMode,
                               AdsInitializationCallbacks callbacks) {
  // A repeated call while one is pending, or after success, is ignored and its callbacks are never
  // called. A failure clears initializing_, so the game may try again.
  if (initialized_ || initializing_) return;
  initializing_ = true;
  after(config_.initSeconds, [this, gameId, callbacks = std::move(callbacks)] {
    initializing_ = false;
    // An empty game id fails even when no failure is configured, and its InvalidArgument takes
    // precedence over the configured InternalError.
    if (config_.failInitialization || gameId.empty()) {
      initFailed_ = true;
      if (callbacks.failed) {
        callbacks.failed(
            gameId.empty() ? AdsInitializationError::InvalidArgument : AdsInitializationError::InternalError,
            gameId.empty() ? "game id is empty" : "the test network was told to fail initialisation");
      }
      return;
    }
    initialized_ = true;
    if (callbacks.complete) callbacks.complete();
  });
}

// All checks run when the answer is due, not when load is called. A load requested during
// initialisation therefore succeeds if that finishes first: with 0.5 s to initialise and 1 s to
// load, both requested together, the SDK is ready when the load is checked.
void TestAdNetwork::load(const std::string& unit, AdsLoadCallbacks callbacks) {
  after(config_.loadSeconds, [this, unit, callbacks = std::move(callbacks)] {
    auto fail = [&](AdsLoadError e, const std::string& message) {
      // A failed load also clears an earlier successful one, so the unit cannot be shown until it
      // loads again.
      loaded_[unit] = false;
      if (callbacks.failed) callbacks.failed(unit, e, message);
    };
    if (!initialized_) return fail(AdsLoadError::InitializeFailed, "the SDK is not initialised");
    const auto kind = config_.units.find(unit);
    // Banner units are refused here because they have their own path through loadBanner.
    if (kind == config_.units.end() || kind->second == AdUnitKind::Banner) {
      return fail(AdsLoadError::InvalidArgument, fmt::format("no ad unit '{}' in this game", unit));
    }
    if (config_.failLoads) return fail(AdsLoadError::NoFill, "the test network was told to fail loads");
    loaded_[unit] = true;
    if (callbacks.loaded) callbacks.loaded(unit);
  });
}

// Returns null when the prefab cannot be loaded or instantiated, and callers must check. The copy
// is kept across scene changes, so an ad on screen outlives the scene that asked for it.
GameObject* TestAdNetwork::spawn(const std::string& prefab) {
  GameObject* templ = loadPrefab(engine_, prefab);
  if (!templ) return nullptr;
  GameObject* go = engine_.instantiate(*templ);
  if (go) engine_.dontDestroyOnLoad(*go);
  return go;
}

// Refusals are checked before any state changes, so a refused show leaves both the current ad and
// the unit's loaded flag as they were.
void TestAdNetwork::show(const std::string& unit, AdsShowCallbacks callbacks) {
  auto failure = [&](AdsShowError e, const std::string& message) {
    // Like the service, a refusal arrives as a callback, not during the call.
    after(0.0f, [unit, e, message, cb = callbacks.failure] {
      if (cb) cb(unit, e, message);
    });
  };
  if (!initialized_) return failure(AdsShowError::NotInitialized, "the SDK is not initialised");
  if (showing_.active) return failure(AdsShowError::AlreadyShowing, "another ad is showing");
  const auto kind = config_.units.find(unit);
  if (kind == config_.units.end() || kind->second == AdUnitKind::Banner) {
    return failure(AdsShowError::InvalidArgument, fmt::format("no ad unit '{}' in this game", unit));
  }
  if (!loaded_[unit]) return failure(AdsShowError::NotReady, fmt::format("'{}' is not loaded", unit));
  if (config_.failShows)
    return failure(AdsShowError::VideoPlayerError, "the test network was told to fail shows");

  loaded_[unit] = false;  // a shown ad is spent; the game loads the next one
  // The state is filled before the card is built, because the title and updateCard below read the
  // kind and the start time from it.
  showing_ = Showing{};
  showing_.active = true;
  showing_.unit = unit;
  showing_.kind = kind->second;
  showing_.callbacks = std::move(callbacks);
  showing_.startedAt = now();
  if (GameObject* card = spawn(config_.cardPrefab)) {
    showing_.card = card;
    Transform& t = card->transform();
    if (Transform* tip = t.find("Panel/Tip")) {
      if (auto* text = tip->gameObject().getComponent<Text>(); text && !config_.tips.empty()) {
        // Tips are taken in turn, one per card, and wrap round: with three tips, the fourth card
        // shows the first again. The emptiness check above keeps the remainder from dividing by
        // zero.
        text->setText(config_.tips[nextTip_++ % config_.tips.size()]);
      }
    }
    if (Transform* title = t.find("Panel/Title")) {
      if (auto* text = title->gameObject().getComponent<Text>()) {
        text->setText(showing_.kind == AdUnitKind::Rewarded ? "REWARDED AD (TEST NETWORK)"
                                                            : "AD (TEST NETWORK)");
      }
    }
    if (Transform* c = t.find("Panel/Countdown")) showing_.countdown = c->gameObject().getComponent<Text>();
    // Connects a card button, remembers its object for updateCard and hides it until its time
    // comes. A card without that button is accepted, and its reference stays empty.
    auto hook = [&](const char* path, Ref<GameObject>& into, auto action) {
      if (Transform* b = t.find(path)) {
        into = &b->gameObject();
        if (auto* button = b->gameObject().getComponent<Button>()) button->clicked().addListener(action);
        b->gameObject().setActive(false);
      }
    };
    hook("Panel/Close", showing_.closeButton, [this] { closeCard(); });
    hook("Panel/Skip", showing_.skipButton, [this] { skipCard(); });
    if (Transform* body = t.find("Panel/Advertiser")) {
      // A click on the advertiser panel is only reported; it does not end the ad.
      if (auto* button = body->gameObject().getComponent<Button>())
        button->clicked().addListener([this] { clickCard(); });
    }
  } else {
    Log::error("Ads: the test ad card '{}' could not be loaded; the ad ends at once", config_.cardPrefab);
  }
  // Sets the countdown and buttons at once, so the card does not first appear with the prefab's
  // own text.
  updateCard();
  // The callback is copied into the queued answer, so it does not depend on showing_ when it
  // fires.
  after(0.0f, [this, unit, cb = showing_.callbacks.start] {
    if (cb) cb(unit);
  });
}

// The wait is stretched by slowFactor like the other delays: 5 s with a factor of 2 makes the card
// closable after 10 s.
bool TestAdNetwork::cardClosable() const {
  return showing_.active && now() - showing_.startedAt >= config_.cardSeconds * config_.slowFactor;
}

// Only interstitials can be skipped, and only until they become closable. With a skip time of 2 s
// and a card time of 5 s, the skip button shows from 2 s up to 5 s; a skip time at or above the
// card time means it never shows.
bool TestAdNetwork::cardSkippable() const {
  return showing_.active && showing_.kind == AdUnitKind::Interstitial && !cardClosable() &&
         now() - showing_.startedAt >= config_.skipAfterSeconds * config_.slowFactor;
}

void TestAdNetwork::closeCard() {
  // Checked again on the click, so the rule does not rest on the button being hidden.
  if (!cardClosable()) return;
  endShow(AdsShowCompletionState::Completed);
}

void TestAdNetwork::skipCard() {
  if (!cardSkippable()) return;
  endShow(AdsShowCompletionState::Skipped);
}

void TestAdNetwork::clickCard() {
  if (!showing_.active) return;
  if (showing_.callbacks.click) showing_.callbacks.click(showing_.unit);
}

void TestAdNetwork::endShow(AdsShowCompletionState state) {
  // The state is moved out and reset before the callback runs, so a completion handler can show
  // another loaded ad without being told that one is already showing.
  Showing ended = std::move(showing_);
  showing_ = Showing{};
  // The reference is empty when no card was created or its object is gone.
  if (ended.card) engine_.destroy(ended.card.get());
  if (ended.callbacks.complete) ended.callbacks.complete(ended.unit, state);
}

void TestAdNetwork::updateCard() {
  if (!showing_.active) return;
  const double elapsed = now() - showing_.startedAt;
  const double total = config_.cardSeconds * config_.slowFactor;
  // Rounds up, so 1.8 s left reads as 2. It reaches 0 at the moment cardClosable becomes true,
  // since both use the same total.
  const int left = static_cast<int>(std::ceil(std::max(0.0, total - elapsed)));
  if (showing_.countdown) {
    const bool rewarded = showing_.kind == AdUnitKind::Rewarded;
    std::string line;
    if (left > 0)
      line = rewarded ? fmt::format("Your reward in {}", left) : fmt::format("The game goes on in {}", left);
    else if (rewarded)
      line = "Reward earned";
    // The text is set only when it differs; at 60 frames a second the number changes about once in
    // 60 frames.
    if (showing_.countdown->text != line) showing_.countdown->setText(std::move(line));
  }
  // Visibility follows the same two conditions that closeCard and skipCard test, so the skip
  // button gives way to the close button.
  if (showing_.closeButton) showing_.closeButton->setActive(cardClosable());
  if (showing_.skipButton) showing_.skipButton->setActive(cardSkippable());
}

// Follows the same pattern as load, with the checks made when the answer is due. Only one banner
// unit is remembered, so a later successful load replaces the earlier one.
void TestAdNetwork::loadBanner(const std::string& unit, BannerLoadCallbacks callbacks) {
  after(config_.loadSeconds, [this, unit, callbacks = std::move(callbacks)] {
    const auto kind = config_.units.find(unit);
    if (!initialized_) {
      if (callbacks.error) callbacks.error("the SDK is not initialised");
      return;
    }
    if (kind == config_.units.end() || kind->second != AdUnitKind::Banner) {
      if (callbacks.error) callbacks.error(fmt::format("no banner unit '{}' in this game", unit));
      return;
    }
    if (config_.failLoads) {
      if (callbacks.error) callbacks.error("the test network was told to fail loads");
      return;
    }
    bannerLoaded_ = true;
    bannerUnit_ = unit;
    if (callbacks.loaded) callbacks.loaded();
  });
}

void TestAdNetwork::showBanner(const std::string& unit, BannerShowCallbacks callbacks) {
  // The show callbacks have no failure entry, so a banner that is not loaded, has another name or
  // is already up is ignored without an answer.
  if (!bannerLoaded_ || unit != bannerUnit_ || bannerShown_) return;
  if (GameObject* banner = spawn(config_.bannerPrefab)) {
    banner_ = banner;
    if (Transform* strip = banner->transform().find("Strip")) {
      if (auto* rect = strip->gameObject().getComponent<RectTransform>()) {
        const bool top = bannerPosition_ == BannerPosition::TopCenter ||
                         bannerPosition_ == BannerPosition::TopLeft ||
                         bannerPosition_ == BannerPosition::TopRight;
        // Left is 0, right is 1 and the rest are centred at 0.5; y runs from 0 at the bottom to 1
        // at the top. TopRight gives (1, 1) and BottomCenter gives (0.5, 0).
        const float x =
            bannerPosition_ == BannerPosition::TopLeft || bannerPosition_ == BannerPosition::BottomLeft ? 0.0f
            : bannerPosition_ == BannerPosition::TopRight || bannerPosition_ == BannerPosition::BottomRight
                ? 1.0f
                : 0.5f;
        const float y = bannerPosition_ == BannerPosition::Center ? 0.5f : top ? 1.0f : 0.0f;
        // The same pair is passed first and last, which ties the strip's own edge or corner to the
        // matching one on screen; its size is kept.
        rect->place({x, y}, {0.0f, 0.0f}, rect->sizeDelta, {x, y});
      }
      if (auto* button = strip->gameObject().getComponent<Button>()) {
        button->clicked().addListener([cb = callbacks.click] {
          if (cb) cb();
        });
      }
    }
  }
  bannerShown_ = true;
  after(0.0f, [cb = callbacks.show] {
    if (cb) cb();
  });
}

void TestAdNetwork::beginFrame() {
  // Answers due now; an answer may queue more (a completion that loads again), which wait for
  // the next frame like a service's would.
  const double t = now();
  std::vector<Pending> due;
  // Due answers are moved out of the queue before any is fired, because a callback may add to
  // pending_ and would upset this loop. They fire in the order they were queued, even if a later
  // one was due earlier.
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= t) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) p.fire();
  // Runs after the answers, so the card reflects whatever they changed in this frame.
  updateCard();
}

// The configuration is read once, at installation; changes to the file later have no effect on the
// running network.
void installAds(Engine& engine) {
  engine.addSystem<TestAdNetwork>(
      engine, TestAdNetworkConfig::fromFile(AssetDatabase::instance().resolve("config/ads.json")));
}

}  // namespace engine
