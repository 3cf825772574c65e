// TextSize: makes every text of the scene 100, 125 or 150 % of the size its designer gave it
// ("TextSize" in the preference store). It sits in the HUD's accessibility prefab (levels) and
// on the main menu's Settings object (one per scene), and applies the stored size when the scene
// starts and again when the panel changes it (Apply).
//
// A text in a box of fixed size gets a box grown by the same factor, so a longer label does
// not wrap or cut off; it grows away from the side its text is aligned to (a left-aligned
// label beside an icon keeps its left edge), so it does not run over its neighbour; a box that would then
// stick out of the screen is moved back inside it, so the layout holds on 16:9 and 20:9 screens alike. Texts
// that stretch with their parent keep their box. The designer's sizes are remembered the first time, so
// applying twice never compounds. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"

#include <unordered_map>
#include <vector>

namespace engine {
class Text;
}

class TextSize : public engine::Behaviour {
 public:
  // Unset (0): the stored choice.
  int forcePercent = 0;

  static constexpr const char* kTypeName = "TextSize";
  static void reflect(engine::TypeBuilder<TextSize>& t);
  void start() override;

  // Applies the stored (or forced) size to every text of the scene now.
  void Apply();
  // From the panel: stores the choice (100/125/150, the nearest) and applies it.
  void SetPercent(int percent);
  float scaleNow() const;
  // A copy made from an object this already sized (rows built from a template) carries the
  // grown sizes; this hands it the original's designer sizes, so the next Apply does not grow
  // it a second time. `original` and `copy` are the same objects' texts, in the same order.
  void adoptCopies(const std::vector<engine::Text*>& original, const std::vector<engine::Text*>& copy);

 private:
  struct Base {
    int fontSize = 0;
    int maxSize = 0;
    engine::Vector2 size;
    engine::Vector2 position;
  };
  void applyTo(engine::Text& text, const Base& base, float scale);

  std::unordered_map<uint64_t, Base> bases_;
};
