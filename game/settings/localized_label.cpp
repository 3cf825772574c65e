#include "game/settings/localized_label.h"

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/i18n/localization.h"
#include "engine/ui/text.h"

void LocalizedLabel::reflect(engine::TypeBuilder<LocalizedLabel>& t) {
  t.field("key", &LocalizedLabel::key);
  t.op("Refresh", &LocalizedLabel::Refresh);
}

void LocalizedLabel::Refresh() {
  if (key.empty()) return;
  if (auto* text = gameObject().getComponent<engine::Text>()) text->setText(engine::Localization::text(key));
}
