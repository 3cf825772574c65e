// TestAdNetwork: an advertising SDK that needs no network, for development machines and tests.
// It behaves like a real service from the game's side: initialisation and loads answer after a
// short delay; a shown interstitial or rewarded ad is a full-screen in-game card (a game tip, a
// countdown, then a close button; interstitials offer Skip after a while) that reports a show
// start, clicks, and completion or skip; the banner is a strip at the top centre of the screen.
//
// Its behaviour comes from assets/config/ads.json ("testNetwork"): the delays, the ad units the
// account knows, and switches that make initialisation, loads or shows fail, or make every
// answer slow, so that each failure path of the game can be seen and tested.
//
// Lifecycle: one per engine (installAds). Timers count real (unscaled) time: an ad plays while
// the game is paused. Its card and banner live in the scene kept across loads. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ads/ads_sdk.h"
#include "engine/core/engine_system.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Text;

enum class AdUnitKind { Interstitial, Rewarded, Banner };

struct TestAdNetworkConfig {
  std::string gameId = "5731904";
  bool supported = true;
  float initSeconds = 0.3f;
  float loadSeconds = 0.8f;
  float slowFactor = 1.0f;  // every delay is multiplied by it ("slow": 20)
  bool failInitialization = false;
  bool failLoads = false;
  bool failShows = false;
  float cardSeconds = 5.0f;       // the countdown before the card can be closed
  float skipAfterSeconds = 2.0f;  // interstitials: Skip appears after this
  std::map<std::string, AdUnitKind> units{{"BIDDING_Unit", AdUnitKind::Rewarded},
                                          {"Interstitial_Bidding", AdUnitKind::Interstitial},
                                          {"Banner_Bidding", AdUnitKind::Banner}};
  std::string cardPrefab = "prefabs/ui/test_ad_card.json";
  std::string bannerPrefab = "prefabs/ui/test_ad_banner.json";
  std::vector<std::string> tips{"Spray a mark at every junction: in the dark every corridor looks alike."};

  // Reads the "testNetwork" object (and "gameId") of an ads.json; missing values keep their
  // defaults, a broken file logs an error and gives the defaults.
  static TestAdNetworkConfig fromFile(const std::filesystem::path& file);
};

class TestAdNetwork : public EngineSystem, public AdsSdk {
 public:
  explicit TestAdNetwork(Engine& engine, TestAdNetworkConfig config = {});

  TestAdNetworkConfig& config() { return config_; }

  bool isInitialized() const override { return initialized_; }
  bool isSupported() const override { return config_.supported; }
  void initialize(const std::string& gameId, bool testMode, AdsInitializationCallbacks callbacks) override;
  void load(const std::string& unit, AdsLoadCallbacks callbacks) override;
  void show(const std::string& unit, AdsShowCallbacks callbacks) override;
  void setBannerPosition(BannerPosition position) override { bannerPosition_ = position; }
  void loadBanner(const std::string& unit, BannerLoadCallbacks callbacks) override;
  void showBanner(const std::string& unit, BannerShowCallbacks callbacks) override;

  // What a player does with the card (its buttons call these too).
  bool cardShowing() const { return showing_.active; }
  bool cardClosable() const;
  bool cardSkippable() const;
  void closeCard();  // after the countdown: completed
  void skipCard();   // before the end, where allowed: skipped
  void clickCard();  // the advertiser's link
  bool bannerShown() const { return bannerShown_; }
  const std::string& bannerUnit() const { return bannerUnit_; }

  void beginFrame() override;
  void sceneLoaded(Scene& scene) override {}

 private:
  struct Pending {
    double due = 0.0;
    std::function<void()> fire;
  };
  struct Showing {
    bool active = false;
    std::string unit;
    AdUnitKind kind = AdUnitKind::Interstitial;
    AdsShowCallbacks callbacks;
    double startedAt = 0.0;
    Ref<GameObject> card;
    Ref<Text> countdown;
    Ref<GameObject> closeButton;
    Ref<GameObject> skipButton;
  };

  double now() const;
  void after(float seconds, std::function<void()> fire);
  void endShow(AdsShowCompletionState state);
  GameObject* spawn(const std::string& prefab);
  void updateCard();

  Engine& engine_;
  TestAdNetworkConfig config_;
  bool initialized_ = false;
  bool initializing_ = false;
  bool initFailed_ = false;
  std::map<std::string, bool> loaded_;
  std::vector<Pending> pending_;
  Showing showing_;
  size_t nextTip_ = 0;
  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
  bool bannerLoaded_ = false;
  bool bannerShown_ = false;
  std::string bannerUnit_;
  Ref<GameObject> banner_;
};

// Adds the test network, configured from assets/config/ads.json.
void installAds(Engine& engine);

}  // namespace engine
