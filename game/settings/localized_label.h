// LocalizedLabel: sets the Text on its object to the current language's text for `key` when
// the object starts, so panel captions and hint names in prefabs follow the player's language.
#pragma once

#include "engine/core/component.h"

#include <string>

class LocalizedLabel : public engine::Behaviour {
 public:
  std::string key;

  static void reflect(engine::TypeBuilder<LocalizedLabel>& t);
  void start() override { Refresh(); }
  void Refresh();
};
