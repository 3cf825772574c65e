// TouchLayout: where the phone's on-screen controls sit — the player's own arrangement made in
// the layout editor, or the default one. Each control has a name ("Fire", "Joystick"), the
// object path it lives at in the HUD ("Mobile/Fire": the end of its hierarchy path), the
// corner or edge of the screen it is tied to (`anchor`, 0..1), its centre as an offset from
// that anchor point, its size (canvas units of a 1920×1080 reference canvas) and its opacity.
// Tying each control to its own anchor keeps a bottom-right button at the bottom right on a
// 16:9 and a 20:9 screen alike.
//
// The rules every layout keeps, checked by `check`: a control lies wholly on the screen, out
// of the banner slot at the top centre, and clear of every other control. Edits (`tryMove`,
// `tryResize`) that would break a rule are refused and leave the layout as it was; the editor
// shows the refusal with a red outline.
//
// Stored in the preference store, one key per control: "TouchLayout_<name>" holds
// "x y width height opacity". Keys that are missing or unreadable give the default for that
// control (an unreadable one is reported once with a warning naming the key).
//
// Who calls it: the LayoutEditor widget edits one; the game's layout applier loads the stored
// layout at every level start and places the HUD's controls with applyTouchLayout.
#pragma once

#include "engine/math/vector2.h"
#include "engine/ui/ui_geometry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

struct TouchControlLayout {
  std::string name;      // key part and editor label fallback: "Fire"
  std::string path;      // the end of the object's hierarchy path: "Mobile/Fire"
  std::string label;     // what the editor writes on the control's stand-in
  Vector2 anchor;        // 0..1 of the screen
  Vector2 position;      // centre minus the anchor point, canvas units
  Vector2 size;          // canvas units
  float opacity = 1.0f;  // 0.2..1, multiplies the designer's alpha

  bool operator==(const TouchControlLayout&) const = default;
};

enum class LayoutConflict { None, OffScreen, Banner, Control };

struct LayoutCheck {
  LayoutConflict conflict = LayoutConflict::None;
  int other = -1;  // the control it overlaps (Control)
  bool ok() const { return conflict == LayoutConflict::None; }
};

struct TouchLayoutRules {
  Vector2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.5f;
  float gridStep = 20.0f;              // canvas units
  Vector2 bannerSize{748.0f, 110.0f};  // the 728×90 banner and a margin, at the top centre
  float minScale = 0.6f;               // of the default size
  float maxScale = 1.6f;
  float minOpacity = 0.2f;
};

inline constexpr std::string_view kTouchLayoutKeyPrefix = "TouchLayout_";

class TouchLayout {
 public:
  TouchLayout() = default;
  TouchLayout(std::vector<TouchControlLayout> defaults, TouchLayoutRules rules = {});

  // Reads defaults and rules from a JSON file ({"gridStep": 20, "controls": [{"name", "path",
  // "label", "anchor", "position", "size", "opacity"}]}). Nothing, with an error naming the
  // file and the entry, when it cannot be used.
  static std::optional<TouchLayout> fromFile(const std::filesystem::path& file);
  static std::optional<TouchLayout> fromJsonText(std::string_view text, const std::string& label);

  const std::vector<TouchControlLayout>& controls() const { return controls_; }
  const std::vector<TouchControlLayout>& defaults() const { return defaults_; }
  const TouchLayoutRules& rules() const { return rules_; }
  int indexOf(std::string_view name) const;
  int count() const { return static_cast<int>(controls_.size()); }

  // The screen in canvas units for a w×h pixel screen, and canvas pixels per unit.
  Vector2 canvasSize(int screenWidth, int screenHeight) const;
  float canvasScale(int screenWidth, int screenHeight) const;
  // Canvas units, origin bottom-left.
  Rect rectOf(int index, Vector2 canvas) const;
  static Rect rectOf(const TouchControlLayout& c, Vector2 canvas);
  Rect bannerRect(Vector2 canvas) const;

  LayoutCheck check(int index, Vector2 canvas) const;
  // The first control that breaks a rule, with its check.
  std::optional<std::pair<int, LayoutCheck>> firstConflict(Vector2 canvas) const;

  // Moves the control's centre to `centre` (canvas units), on the grid when `snap`. Refused
  // (nothing changes) when the new place breaks a rule.
  LayoutCheck tryMove(int index, Vector2 centre, Vector2 canvas, bool snap);
  // Sets the size to `scale` × the default size (clamped to the rules' range), keeping the
  // centre. Refused like tryMove.
  LayoutCheck tryResize(int index, float scale, Vector2 canvas);
  float scaleOf(int index) const;
  void setOpacity(int index, float opacity);
  Vector2 snapped(Vector2 position) const;

  // Back to the defaults (does not touch the store; see clearStored).
  void reset() { controls_ = defaults_; }

  // Preference store: load reads every control's key (missing ones give the default), save
  // writes one key per control and saves the store, clearStored deletes them.
  void load();
  void save() const;
  void clearStored() const;
  static std::string keyFor(std::string_view name);

 private:
  std::vector<TouchControlLayout> defaults_;
  std::vector<TouchControlLayout> controls_;
  TouchLayoutRules rules_;
};

// Places the controls of `layout` found among the engine's live objects (an object matches
// when its hierarchy path ends with the control's path) for the current screen: position and
// size through the object's own canvas and parent, opacity on every graphic of the control and
// its children (times the alpha it had when first placed). Returns how many objects were placed.
int applyTouchLayout(Engine& engine, const TouchLayout& layout, int screenWidth, int screenHeight);

}  // namespace engine
