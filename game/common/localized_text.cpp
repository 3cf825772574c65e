/*
 * Looks up the text for a key, then fills in the count; the two overloads differ only in where the
 * result goes.
 */
#include "game/common/localized_text.h"

#include "engine/i18n/localization.h"

std::string localizedCount(std::string_view key, int count) {
  return engine::Localization::replaceCount(engine::Localization::textView(key), count);
}

void localizedCount(std::string_view key, int count, std::string& out) {
  engine::Localization::replaceCount(engine::Localization::textView(key), count, out);
}
