/*
 * Writes the translated text of a key into a Text, and has update compare the language and key
 * last handled with the present ones so that the text is rewritten only on a change.
 */
#include "game/settings/localized_label.h"

#include "engine/core/game_object.h"
#include "engine/i18n/localization.h"
#include "engine/ui/text.h"

void LocalizedLabel::onEnable() { refresh(); }

void LocalizedLabel::update() {
  if (shownLanguage_ != engine::Localization::currentLanguageIndex() || shownKey_ != key) refresh();
}

void LocalizedLabel::refresh() {
  // Recorded before the early returns, so an empty key or a missing Text is not retried every
  // frame.
  shownLanguage_ = engine::Localization::currentLanguageIndex();
  shownKey_ = key;
  if (key.empty()) return;
  engine::Text* text = label.get();
  if (!text) text = getComponent<engine::Text>();
  if (!text) return;
  text->setText(engine::Localization::text(key));
  text->textKey = key;
}

void LocalizedLabel::reflect(engine::TypeBuilder<LocalizedLabel>& t) {
  t.field("key", &LocalizedLabel::key);
  t.field("label", &LocalizedLabel::label);
  t.op("refresh", &LocalizedLabel::refresh);
}
