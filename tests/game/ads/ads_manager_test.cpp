// AdsManager with the test ad network: initialisation, the two kept-loaded units, the ad
// buttons, the rewards and the banner, through the same callbacks a real SDK would make.
#include "game/ads/ads_manager.h"

#include <gtest/gtest.h>

#include "engine/ads/test_ad_network.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "game/ads/consent_and_buttons.h"
#include "game/game_types.h"
#include "game/weapons/grenade_throw.h"
#include "game/weapons/gun_script.h"
#include "game/weapons/pistol_gun_script.h"
#include "game/weapons/sniper_gun_script.h"
#include "game/weapons/spray_decal_script.h"
#include "game/weapons/weapon_controller.h"

using namespace engine;

namespace {

// A manager and one ad button of each kind, registered through their registrars.
constexpr const char* kAdsScene = R"({"name": "Ads", "objects": [
  {"name": "AdsManager", "components": [{"type": "AdsManager", "testMode": true}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "MapAdButton", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
      {"type": "InfoButtonRegistrar", "buttonType": "Interstitial"}, {"type": "ButtonScript"}]},
    {"name": "AmmoAdButton", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
      {"type": "InfoButtonRegistrar", "buttonType": "Rewarded"}, {"type": "ButtonScript"}]}]}]})";

// Sets short, known timings on the network before loading the scene, so the manager starts under
// them. The configure callback runs after these defaults and can override them.
struct AdsWorld {
  engine::testing::World world;
  // Bound from world's engine in the initialiser list, so world has to be declared before it.
  TestAdNetwork& network;

  explicit AdsWorld(const std::function<void(TestAdNetworkConfig&)>& configure = {})
      : network(*world.engine().system<TestAdNetwork>()) {
    engine::testing::World::registerTypes(&registerGameTypes);
    network.config().initSeconds = 0.2f;
    network.config().loadSeconds = 0.5f;
    network.config().cardSeconds = 5.0f;
    if (configure) configure(network.config());
    world.loadSceneJson(kAdsScene);
  }
  // Dereferences the class-wide instance, so it may be called only once a manager has registered
  // itself; loading the scene is enough, as the reward tests use it without a step.
  AdsManager& manager() { return *AdsManager::Instance.get(); }
  GameObject& button(const char* name) { return *world.engine().find(std::string("HUD/") + name); }
  // Passes true to liveObjects so that deactivated objects, such as hidden ad buttons, are found
  // as well. Returns the first match, or null.
  GameObject* findAny(const char* name) {
    for (GameObject* go : world.engine().liveObjects(true))
      if (go->name() == name) return go;
    return nullptr;
  }
  // A missing object counts as not visible. Only the object's own active flag is read, not that of
  // its parents.
  bool visible(const char* name) { return findAny(name) && findAny(name)->activeSelf(); }
};

TEST(AdsManager, ButtonsShowExactlyWhileTheirKindIsLoaded) {
  AdsWorld w;
  w.world.step();
  EXPECT_FALSE(w.visible("MapAdButton")) << "hidden until an interstitial is loaded";
  EXPECT_FALSE(w.visible("AmmoAdButton"));
  // Initialisation takes 0.2 s and a load 0.5 s, so both units should be ready after roughly 0.7
  // s, well inside the 3 s limit.
  ASSERT_TRUE(
      w.world.stepUntil([&] { return w.manager().interstitialLoaded && w.manager().rewardedLoaded; }, 3.0f));
  // The flags turn true during a step; one more frame lets the buttons follow them.
  w.world.step();
  EXPECT_TRUE(w.visible("MapAdButton"));
  EXPECT_TRUE(w.visible("AmmoAdButton"));
  EXPECT_EQ(w.manager().interstitialButtons.size(), 1u);
  EXPECT_EQ(w.manager().rewardedButtons.size(), 1u);
}

TEST(AdsManager, AFailedInitialisationLeavesEveryButtonHiddenAndLogsTheSdkError) {
  AdsWorld w([](TestAdNetworkConfig& c) { c.failInitialization = true; });
  LogCapture log;
  // Far longer than the 0.2 s initialisation, so the count of exactly one below also rules out
  // repeated attempts.
  w.world.stepSeconds(5.0f);
  EXPECT_EQ(log.countContaining("Nimbus Ads Initialization Failed: INTERNAL_ERROR - "), 1);
  EXPECT_FALSE(w.visible("MapAdButton"));
  EXPECT_FALSE(w.visible("AmmoAdButton"));
  EXPECT_FALSE(w.network.bannerShown());
}

TEST(AdsManager, AFailedLoadHidesItsButtonsAndIsNotRetried) {
  AdsWorld w([](TestAdNetworkConfig& c) { c.failLoads = true; });
  LogCapture log;
  // Leaves time for several 0.5 s loads, so a count of one per unit shows that no second attempt
  // was made.
  w.world.stepSeconds(5.0f);
  EXPECT_EQ(log.countContaining("Failed to load Interstitial_Bidding: "), 1);
  EXPECT_EQ(log.countContaining("Failed to load BIDDING_Unit: "), 1);
  EXPECT_EQ(log.countContaining("Banner Load error: "), 1);
  EXPECT_FALSE(w.visible("AmmoAdButton"));
}

TEST(AdsManager, AWatchedRewardedAdRefillsAndBothUnitsReload) {
  AdsWorld w;
  ASSERT_TRUE(w.world.stepUntil([&] { return w.manager().rewardedLoaded; }, 3.0f));
  LogCapture log;
  w.button("AmmoAdButton").getComponent<ButtonScript>()->Rewarded();
  w.world.step(2);
  ASSERT_TRUE(w.network.cardShowing());
  EXPECT_EQ(log.count("Ad Started: BIDDING_Unit"), 1);
  w.network.skipCard();  // a rewarded ad cannot be skipped
  // The card lasts 5 s: after about 2 s it must still be locked, and the further 3.5 s bring it to
  // about 5.5 s, past the end.
  w.world.stepSeconds(2.0f);
  EXPECT_FALSE(w.network.cardClosable()) << "the countdown is still running";
  w.world.stepSeconds(3.5f);
  ASSERT_TRUE(w.network.cardClosable());
  // No step follows the press, so the card must close and the reward must be logged within the
  // press itself.
  w.findAny("Close")->getComponent<Button>()->press();
  EXPECT_FALSE(w.network.cardShowing());
  EXPECT_EQ(log.count("Ad Completed: BIDDING_Unit - COMPLETED"), 1);
  EXPECT_EQ(log.count("REWARD THE PLAYER!"), 1);
  // Drops the earlier messages so the counts below cover only the reloads, which need 0.5 s of the
  // 1 s stepped. The interstitial reloads too, although only the rewarded ad was shown.
  log.clear();
  w.world.stepSeconds(1.0f);
  EXPECT_EQ(log.count("Ad Loaded: BIDDING_Unit"), 1) << "a new rewarded ad after each show";
  EXPECT_EQ(log.count("Ad Loaded: Interstitial_Bidding"), 1);
}

TEST(AdsManager, ASkippedInterstitialGrantsNothing) {
  AdsWorld w;
  ASSERT_TRUE(w.world.stepUntil([&] { return w.manager().interstitialLoaded; }, 3.0f));
  LogCapture log;
  w.manager().ShowInterstitial();
  // Halfway through the 5 s card: long enough for skipping to be allowed, too short for the ad to
  // complete.
  w.world.stepSeconds(2.5f);
  ASSERT_TRUE(w.network.cardSkippable());
  w.findAny("Skip")->getComponent<Button>()->press();
  EXPECT_EQ(log.count("Ad Completed: Interstitial_Bidding - SKIPPED"), 1);
  EXPECT_EQ(log.count("REWARD THE PLAYER!"), 0);
  EXPECT_EQ(log.count("Interstitial Reward Triggered"), 0);
}

TEST(AdsManager, ShowingWithNothingLoadedOrACardUpIsASdkShowFailure) {
  AdsWorld w;
  {
    // The inner scope ends this capture before the second one starts, so each failure is counted
    // on its own.
    LogCapture early;
    w.world.step();
    w.manager().ShowRewarded();  // before the SDK is even initialised
    w.world.step(2);
    EXPECT_EQ(early.countContaining("Failed To Show BIDDING_Unit: NOT_INITIALIZED - "), 1);
  }
  ASSERT_TRUE(w.world.stepUntil([&] { return w.manager().rewardedLoaded; }, 3.0f));
  LogCapture log;
  w.manager().ShowRewarded();
  w.world.step(2);
  w.manager().ShowInterstitial();  // the card is up: the SDK refuses a second one
  w.world.step(2);
  EXPECT_EQ(log.countContaining("Failed To Show Interstitial_Bidding: ALREADY_SHOWING - "), 1);
}

struct RewardCase {
  int weapon;
  int reserveBefore;
  int reserveAfter;
};

TEST(AdsManager, TheRewardRefillsTheGunInHandOnlyFromItsExactRewardLevel) {
  // Each gun refills from one exact level: sniper 10 to 90, rifle 60 to 180, pistol 12 to 36. The
  // neighbours 9 and 11 leave the sniper alone. Weapon 7 matches no gun, so the 12 that would
  // become 36 under weapon 0 stays 12.
  const RewardCase cases[] = {
      {2, 10, 90}, {2, 9, 9},   {2, 11, 11}, {1, 60, 180}, {1, 59, 59},
      {1, 0, 0},   {0, 12, 36}, {0, 36, 36}, {7, 12, 12},
  };
  for (const RewardCase& c : cases) {
    AdsWorld w;
    GameObject* guns = w.world.engine().createGameObject("Guns");
    auto* pistol = guns->addComponent<PistolGun_Script>();
    auto* rifle = guns->addComponent<Gun_Script>();
    auto* sniper = guns->addComponent<SniperGun_Script>();
    for (Behaviour* b :
         {static_cast<Behaviour*>(pistol), static_cast<Behaviour*>(rifle), static_cast<Behaviour*>(sniper)})
      b->setEnabled(false);
    // Set by hand so that the reward code finds these guns through their class-wide instances.
    PistolGun_Script::Instance = pistol;
    Gun_Script::Instance = rifle;
    SniperGun_Script::Instance = sniper;
    // All three start from the same reserve, so a refill that reached the wrong gun would show.
    pistol->magazine_Size = rifle->magazine_Size = sniper->magazine_Size = c.reserveBefore;
    WeaponController::currentWeaponIndex = c.weapon;
    // Calls the completion callback directly, so no ad has to load or play and no frame runs that
    // could alter the reserves.
    w.manager().OnAdShowComplete("BIDDING_Unit", AdsShowCompletionState::Completed);
    // An index other than 1 or 2 reads the pistol, which is how the weapon 7 case is checked.
    const int inHand = c.weapon == 2   ? sniper->magazine_Size
                       : c.weapon == 1 ? rifle->magazine_Size
                                       : pistol->magazine_Size;
    EXPECT_EQ(inHand, c.reserveAfter) << "weapon " << c.weapon << " from " << c.reserveBefore;
    if (c.weapon != 1) EXPECT_EQ(rifle->magazine_Size, c.reserveBefore) << "only the gun in hand";
  }
}

TEST(AdsManager, TheRewardTopsUpSprayAtFiveOrLessAndGrenadesAtTwoOrLess) {
  struct Case {
    int spray, grenades, sprayAfter, grenadesAfter;
  };
  // The second case sits on both limits and refills, 5 to 20 and 2 to 5; the third is one above
  // each and stays at 6 and 3.
  for (Case c : {Case{3, 1, 20, 5}, Case{5, 2, 20, 5}, Case{6, 3, 6, 3}, Case{0, 0, 20, 5}}) {
    AdsWorld w;
    GameObject* kit = w.world.engine().createGameObject("Kit");
    auto* spray = kit->addComponent<SprayDecalScript>();
    auto* grenades = kit->addComponent<Grenade_Throw>();
    spray->setEnabled(false);
    grenades->setEnabled(false);
    SprayDecalScript::Instance = spray;
    Grenade_Throw::Instance = grenades;
    spray->Availableslot = c.spray;
    grenades->totalThrows = c.grenades;
    w.manager().OnAdShowComplete("BIDDING_Unit", AdsShowCompletionState::Completed);
    EXPECT_EQ(spray->Availableslot, c.sprayAfter) << "spray " << c.spray;
    EXPECT_EQ(grenades->totalThrows, c.grenadesAfter) << "grenades " << c.grenades;
    w.manager().OnAdShowComplete("BIDDING_Unit", AdsShowCompletionState::Skipped);
    EXPECT_EQ(spray->Availableslot, c.sprayAfter) << "a skipped ad grants nothing";
  }
}

TEST(AdsManager, ASecondManagerRemovesItselfAndTheFirstKeepsItsState) {
  AdsWorld w;
  ASSERT_TRUE(w.world.stepUntil([&] { return w.manager().rewardedLoaded; }, 3.0f));
  AdsManager* first = &w.manager();
  // The new scene brings its own manager, while the first must survive the scene change with its
  // loaded flag intact.
  w.world.loadSceneJson(R"({"name": "Next", "objects": [
    {"name": "AdsManager", "components": [{"type": "AdsManager"}]}]})");
  w.world.step(2);
  EXPECT_EQ(AdsManager::Instance.get().get(), first);
  EXPECT_TRUE(first->rewardedLoaded);
  // Inactive objects are counted too, so a duplicate that was merely switched off would still be
  // caught.
  int managers = 0;
  for (GameObject* go : w.world.engine().liveObjects(true))
    if (go->getComponent<AdsManager>()) ++managers;
  EXPECT_EQ(managers, 1);
}

TEST(AdsManager, TheBannerShowsOnceAtTheTopCentreAfterItsDelay) {
  AdsWorld w;
  LogCapture log;
  ASSERT_TRUE(w.world.stepUntil([&] { return log.count("Banner Loaded") == 1; }, 3.0f));
  EXPECT_EQ(log.count("Banner will show in 3 seconds..."), 1);
  // The wait starts once the banner has loaded: 2.8 s is just short of the 3 s delay, and the next
  // 0.4 s reach 3.2 s, just past it.
  w.world.stepSeconds(2.8f);
  EXPECT_FALSE(w.network.bannerShown());
  w.world.stepSeconds(0.4f);
  EXPECT_TRUE(w.network.bannerShown());
  // Longer than another full delay, so a repeated show would raise the count above one.
  w.world.stepSeconds(5.0f);
  EXPECT_EQ(log.count("Banner Shown"), 1);
  EXPECT_NE(w.findAny("TestAdBanner(Clone)"), nullptr);
}

}  // namespace
