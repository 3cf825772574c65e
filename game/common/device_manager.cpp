/*
 * Turns the running platform into a yes-or-no answer, kept as 1 or 0 once a negative cached value
 * has forced the lookup.
 */
#include "game/common/device_manager.h"

#include "engine/platform/application.h"

bool Device_Manager::isMobilePlatform() {
  if (cached_ < 0) {
    auto p = engine::Application::platform();
    cached_ = (p == engine::RuntimePlatform::Android || p == engine::RuntimePlatform::IPhone) ? 1 : 0;
  }
  return cached_ == 1;
}
