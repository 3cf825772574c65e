// Dropdown: a choice from a list of text options (the language list in native names, the
// frame-rate and resolution lists). The closed dropdown shows the chosen option in
// captionText; a click opens the list under it (above it when there is no room below), drawn
// by the dropdown itself over the rest of its canvas in the caption's font. Choosing an option
// sets `value` and fires onValueChanged with the index (scene calls, then listeners); a press
// outside the open list closes it and does nothing else.
//
// Code fills it with clearOptions / addOptions, selects with setValue (clamped into the
// options; fires when it changes) or setValueWithoutNotify, and calls refreshShownValue after
// editing the options so the caption follows.
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_call.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_geometry.h"

#include <string>
#include <vector>

namespace engine {

class Text;

struct DropdownOption {
  std::string text;
  static void describe(StructBuilder<DropdownOption>& s);
};

class Dropdown : public Selectable {
 public:
  Ref<Text> captionText;
  std::vector<DropdownOption> options;
  std::vector<UiCall> onValueChanged;
  float itemHeight = 0.0f;  // canvas units; 0: the dropdown's own height
  Color listColor{0.12f, 0.13f, 0.16f, 0.97f};
  Color itemTextColor{0.92f, 0.93f, 0.95f, 1.0f};
  Color selectedItemColor{0.85f, 0.0f, 0.24f, 0.85f};
  Color hoverItemColor{1.0f, 1.0f, 1.0f, 0.12f};

  static constexpr const char* kTypeName = "Dropdown";
  static void reflect(TypeBuilder<Dropdown>& t);
  void awake() override;

  int value() const { return value_; }
  void setValue(int index);
  void setValueWithoutNotify(int index);
  void refreshShownValue();
  void clearOptions();
  void addOptions(const std::vector<std::string>& texts);
  UiEvent<int>& valueChanged() { return valueChanged_; }

  void show();
  void hide();
  bool isExpanded() const { return expanded_; }

  void onPointerClick(const PointerEvent& e) override;
  void onDisable() override;

  // The open list, for the canvas and the event system. popupHit gives the option under a
  // screen point (-1 between options but inside the list); false outside the list.
  bool popupHit(Vector2 screen, int& option) const;
  void choose(int option);
  void setHoveredOption(int option) { hovered_ = option; }
  void populatePopup(UiDrawList& list);

 private:
  Rect popupRect(const Rect& own, float& rowHeight, bool& below) const;

  int value_ = 0;
  bool expanded_ = false;
  int hovered_ = -1;
  UiEvent<int> valueChanged_;
};

}  // namespace engine
