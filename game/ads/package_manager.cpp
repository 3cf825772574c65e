/*
 * Compares the application identifier with three store ids on the first query and answers later
 * ones from the stored result.
 */
#include "game/ads/package_manager.h"

#include "engine/platform/application.h"

const PackageManager::Facts& PackageManager::facts() {
  Facts& f = facts_.get();
  if (!f.known) {
    // An identifier that matches none of the ids leaves all three flags false.
    f.known = true;
    f.packageName = engine::Application::identifier();
    f.googlePlay = f.packageName == kGooglePlayId;
    f.galaxyStore = f.packageName == kGalaxyStoreId;
    f.appGallery = f.packageName == kAppGalleryId;
  }
  return f;
}

const std::string& PackageManager::PackageName() { return facts().packageName; }
bool PackageManager::IsGooglePlay() { return facts().googlePlay; }
bool PackageManager::IsGalaxyStore() { return facts().galaxyStore; }
bool PackageManager::IsAppGalleryStore() { return facts().appGallery; }
