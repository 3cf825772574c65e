// The one place the guns write their on-screen texts (the ammunition count and the refill
// offer). Keeping the label type and its write behind these functions lets the HUD's text
// component change without touching the gun logic. The guns refresh their labels every frame;
// a label is only written when its text changes, and the text is built in memory kept between
// calls, so an unchanged value costs no allocation. Main thread only.
#pragma once

#include "engine/core/ref.h"

#include <fmt/format.h>

#include <iterator>
#include <string>
#include <string_view>

namespace engine {
class Text;
}

// Shows `text` on `label`; a missing label throws MissingReference like any required field.
void setLabelText(const engine::Ref<engine::Text>& label, std::string_view text);

// Shows the fmt-formatted text on `label` (formatted on the stack, written only when changed).
template <typename... Args>
void setLabelFormat(const engine::Ref<engine::Text>& label, fmt::format_string<Args...> format,
                    Args&&... args) {
  fmt::memory_buffer text;
  fmt::format_to(std::back_inserter(text), format, std::forward<Args>(args)...);
  setLabelText(label, std::string_view(text.data(), text.size()));
}

// Shows localizedCount(key, count) on `label`.
void setLabelCount(const engine::Ref<engine::Text>& label, std::string_view key, int count);
