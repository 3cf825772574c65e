/*
 * Passes a request on to the show call, testing it first because calling an empty std::function
 * throws.
 */
#include "game/flow/interstitial_ad.h"

bool InterstitialAd::request() {
  const std::function<void()>& show = Instance.get();
  if (!show) return false;
  show();
  return true;
}
