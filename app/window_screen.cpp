#include "app/window_screen.h"

#include <algorithm>

namespace hollowrun {

std::vector<engine::Resolution> WindowScreen::resolutions() const {
  std::vector<engine::Resolution> out;
  for (const auto& m : window_.displayModes())
    out.push_back({m.width, m.height, m.refreshRate > 0 ? m.refreshRate : 60});
  // The window lists largest first; the settings panel wants smallest first.
  std::sort(out.begin(), out.end(),
            [](const auto& a, const auto& b) { return a.width * a.height < b.width * b.height; });
  return out;
}

engine::Resolution WindowScreen::currentResolution() const {
  auto m = window_.desktopMode();
  return {m.width, m.height, m.refreshRate > 0 ? m.refreshRate : 60};
}

}  // namespace hollowrun
