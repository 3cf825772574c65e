// The advertising SDK as the game sees it: initialise once with a game id, load and show ad
// units by name, and a banner. Every answer comes later, through the callbacks given with the
// call, on the main thread at the start of a frame. Error and completion values carry the
// names the SDK logs them by ("NO_FILL", "COMPLETED", ...).
//
// The only SDK in this build is the test ad network (test_ad_network.h): no advertising
// service can be reached from a development machine, so the network plays one in-game. The
// game reaches it through `ads()`.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Engine;

enum class AdsInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class AdsLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class AdsShowError {
  Unknown,
  NotInitialized,
  NotReady,
  VideoPlayerError,
  InvalidArgument,
  NoConnection,
  AlreadyShowing,
  InternalError,
};
enum class AdsShowCompletionState { Skipped, Completed, Unknown };
enum class BannerPosition { TopCenter, TopLeft, TopRight, BottomCenter, BottomLeft, BottomRight, Center };

// "INTERNAL_ERROR", "NO_FILL", "COMPLETED", ...
std::string_view adsName(AdsInitializationError e);
std::string_view adsName(AdsLoadError e);
std::string_view adsName(AdsShowError e);
std::string_view adsName(AdsShowCompletionState s);

struct AdsInitializationCallbacks {
  std::function<void()> complete;
  std::function<void(AdsInitializationError, const std::string& message)> failed;
};
struct AdsLoadCallbacks {
  std::function<void(const std::string& unit)> loaded;
  std::function<void(const std::string& unit, AdsLoadError, const std::string& message)> failed;
};
struct AdsShowCallbacks {
  std::function<void(const std::string& unit, AdsShowError, const std::string& message)> failure;
  std::function<void(const std::string& unit)> start;
  std::function<void(const std::string& unit)> click;
  std::function<void(const std::string& unit, AdsShowCompletionState)> complete;
};
struct BannerLoadCallbacks {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> error;
};
struct BannerShowCallbacks {
  std::function<void()> click;
  std::function<void()> hide;
  std::function<void()> show;
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  virtual bool isInitialized() const = 0;
  virtual bool isSupported() const = 0;
  virtual void initialize(const std::string& gameId, bool testMode, AdsInitializationCallbacks callbacks) = 0;
  virtual void load(const std::string& unit, AdsLoadCallbacks callbacks) = 0;
  virtual void show(const std::string& unit, AdsShowCallbacks callbacks) = 0;
  virtual void setBannerPosition(BannerPosition position) = 0;
  virtual void loadBanner(const std::string& unit, BannerLoadCallbacks callbacks) = 0;
  virtual void showBanner(const std::string& unit, BannerShowCallbacks callbacks) = 0;
};

// The engine's SDK, or nullptr when the ads module is not installed.
AdsSdk* ads(Engine& engine);

}  // namespace engine
