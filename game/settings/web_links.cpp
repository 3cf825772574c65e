/*
 * Hands the dropdown over at start only if both it and the FpsManager exist, and returns openURL's
 * result to the caller unchanged.
 */
#include "game/settings/web_links.h"

#include "engine/platform/application.h"
#include "engine/ui/dropdown.h"
#include "game/settings/fps_manager.h"

void WebLinks::start() {
  if (FpsManager::Instance && sceneDropdown) FpsManager::Instance->AssignDropdown(sceneDropdown);
}

bool WebLinks::OpenLink(const std::string& link) { return engine::Application::openURL(link); }

void WebLinks::reflect(engine::TypeBuilder<WebLinks>& t) {
  t.field("sceneDropdown", &WebLinks::sceneDropdown);
  t.op("OpenLink", &WebLinks::OpenLink);
}
