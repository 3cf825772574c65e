// InterstitialAd: how the menus ask for an interstitial advertisement (after Continue, and on
// the way back from the pause menu to the main menu). The ad manager belongs to the ads layer
// and is optional: when it starts it sets `Instance` to its show call, and a request made while
// nothing is set does nothing, so the menus work the same in builds and tests without ads.
// Class-wide; main thread only.
#pragma once

#include "engine/core/class_wide.h"

#include <functional>

class InterstitialAd {
 public:
  // The ad manager's show call; empty while there is no ad manager.
  static inline engine::ClassWide<std::function<void()>> Instance;

  // Asks the ad manager, when there is one, to show its interstitial. True when it was asked.
  static bool request();
};
