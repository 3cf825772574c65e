// PackageManager: which store the installed build came from, told by the application identifier
// (assets/config/game.json "identifier"). Worked out once, the first time it is asked, and fixed
// for the run; exact, case-sensitive comparisons, so at most one flag is true.
#pragma once

#include <string>

#include "engine/core/class_wide.h"

class PackageManager {
 public:
  static const std::string& PackageName();
  static bool IsGooglePlay();
  static bool IsGalaxyStore();
  static bool IsAppGalleryStore();

  static constexpr const char* kGooglePlayId = "com.Brightfold.Hollowrun";
  static constexpr const char* kGalaxyStoreId = "com.Brightfold.Hollowrun.gs";
  static constexpr const char* kAppGalleryId = "com.Brightfold.Hollowrun.huawei";

 private:
  struct Facts {
    bool known = false;
    std::string packageName;
    bool googlePlay = false;
    bool galaxyStore = false;
    bool appGallery = false;
  };
  static const Facts& facts();
  // Reset with every run, so a test world can choose its identifier.
  static inline engine::ClassWide<Facts> facts_{};
};
