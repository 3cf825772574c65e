// LocalizedLabel: keeps a label in the player's language. It shows the text of `key` in the
// current language on the Text of its own object (or `label`), and when the language changes
// it shows the new text in that same frame — the options' language dropdown fires before any
// update(), so menus and the HUD never show a frame of the old language. A label with an empty
// key is left alone. Put it next to every fixed text of a menu or the HUD. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <string>

namespace engine {
class Text;
}

class LocalizedLabel : public engine::Behaviour {
 public:
  std::string key;
  engine::Ref<engine::Text> label;  // empty: the Text on this object

  void onEnable() override;
  void update() override;
  // Shows the text now (after code changed `key`).
  void refresh();

  static constexpr const char* kTypeName = "LocalizedLabel";
  static void reflect(engine::TypeBuilder<LocalizedLabel>& t);

 private:
  int shownLanguage_ = -1;
  std::string shownKey_;
};
