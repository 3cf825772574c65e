/*
 * Turns the SDK's error and completion values into the fixed names used in logs, and gives the
 * game its way to the installed SDK. The names are string literals, so the returned views stay
 * valid for the whole run.
 */
#include "engine/ads/ads_sdk.h"

#include "engine/ads/test_ad_network.h"
#include "engine/core/engine.h"

namespace engine {

// Unknown has no case of its own in these overloads: it falls to the default together with any
// value outside the enum, so a name always comes back.
std::string_view adsName(AdsInitializationError e) {
  switch (e) {
    case AdsInitializationError::InternalError:
      return "INTERNAL_ERROR";
    case AdsInitializationError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case AdsInitializationError::AdBlockerDetected:
      return "AD_BLOCKER_DETECTED";
    default:
      return "UNKNOWN";
  }
}

std::string_view adsName(AdsLoadError e) {
  switch (e) {
    case AdsLoadError::InitializeFailed:
      return "INITIALIZE_FAILED";
    case AdsLoadError::InternalError:
      return "INTERNAL_ERROR";
    case AdsLoadError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case AdsLoadError::NoFill:
      return "NO_FILL";
    case AdsLoadError::Timeout:
      return "TIMEOUT";
    default:
      return "UNKNOWN";
  }
}

std::string_view adsName(AdsShowError e) {
  switch (e) {
    case AdsShowError::NotInitialized:
      return "NOT_INITIALIZED";
    case AdsShowError::NotReady:
      return "NOT_READY";
    case AdsShowError::VideoPlayerError:
      return "VIDEO_PLAYER_ERROR";
    case AdsShowError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case AdsShowError::NoConnection:
      return "NO_CONNECTION";
    case AdsShowError::AlreadyShowing:
      return "ALREADY_SHOWING";
    case AdsShowError::InternalError:
      return "INTERNAL_ERROR";
    default:
      return "UNKNOWN";
  }
}

std::string_view adsName(AdsShowCompletionState s) {
  switch (s) {
    case AdsShowCompletionState::Skipped:
      return "SKIPPED";
    case AdsShowCompletionState::Completed:
      return "COMPLETED";
    default:
      return "UNKNOWN";
  }
}

// Looks up the concrete type that installAds registers and returns it as the interface, so callers
// need not know which network is behind it.
AdsSdk* ads(Engine& engine) { return engine.system<TestAdNetwork>(); }

}  // namespace engine
