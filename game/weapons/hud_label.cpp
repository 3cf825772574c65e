#include "game/weapons/hud_label.h"

#include "game/common/localized_text.h"

#include "engine/ui/text.h"

void setLabelText(const engine::Ref<engine::Text>& label, std::string_view text) {
  engine::Text& t = *label;
  // Writing the same text again every frame would only churn the label's layout cache.
  if (t.text != text) t.setText(std::string(text));
}

void setLabelCount(const engine::Ref<engine::Text>& label, std::string_view key, int count) {
  // The text is rebuilt every call (the language may have changed) in memory kept for the next.
  static std::string scratch;
  localizedCount(key, count, scratch);
  setLabelText(label, scratch);
}
