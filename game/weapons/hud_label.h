// The one place the guns write their on-screen texts (the ammunition count and the refill
// offer). Keeping the label type and its write behind this function lets the HUD's text
// component change without touching the gun logic. Main thread only.
#pragma once

#include "engine/core/ref.h"

#include <string>

namespace engine {
class Text;
}

// Shows `text` on `label`; a missing label throws MissingReference like any required field.
void setLabelText(const engine::Ref<engine::Text>& label, std::string text);
