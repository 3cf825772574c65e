#include "game/weapons/hud_label.h"

#include "engine/ui/text.h"

void setLabelText(const engine::Ref<engine::Text>& label, std::string text) {
  engine::Text& t = *label;
  // Writing the same text again every frame would only churn the label's layout cache.
  if (t.text != text) t.setText(std::move(text));
}
