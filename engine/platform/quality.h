// Quality: the ordered graphics quality levels ("Very Low" .. "Ultra", index 0 is the lowest),
// the level in use, and vertical sync. The settings panel and the frame-rate manager change the
// level; the renderer reads the settings of the level and listens for changes. Levels split
// their settings in cheap ones (take effect at once) and expensive ones (anti-aliasing samples,
// shadow-map size: buffers must be rebuilt, which costs a hitch); setQualityLevel(i, false)
// defers the expensive part until applyExpensiveChanges() — the renderer calls it at a moment
// where a hitch is hidden, such as a resolution change or a scene load. The state belongs to the
// current engine (engine/core/engine_context.h); main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class ShadowQuality { Disable, HardOnly, All };

struct QualityLevel {
  std::string name;
  int pixelLightCount = 1;  // per-pixel lights per object; the rest are per vertex
  ShadowQuality shadows = ShadowQuality::HardOnly;
  float shadowDistance = 40.0f;  // metres from the camera
  float lodBias = 1.0f;          // > 1 keeps detailed meshes farther away
  int textureMipOffset = 0;      // 1 = textures at half resolution
  bool anisotropicFiltering = true;
  bool softParticles = false;
  // Expensive settings.
  int antiAliasing = 0;         // MSAA samples: 0, 2, 4 or 8
  int shadowResolution = 1024;  // shadow-map size in texels
};

struct QualityChange {
  enum class What { Level, ExpensiveApplied, VSync };
  What what = What::Level;
  int previousLevel = 0;
  int level = 0;  // the level in use after the change
  bool expensiveChangesApplied = false;
  int vSyncCount = 0;
};

class Quality {
 public:
  using Listener = std::function<void(const QualityChange&)>;
  using ListenerId = int;

  // The six built-in levels, lowest first.
  static std::vector<QualityLevel> defaultLevels();
  // Built-in levels; "High" on desktop, "Medium" on phones; vertical sync on; no listeners.
  static void reset(bool mobile = false);
  // Custom levels (at least one); `current` is clamped into range.
  static void configure(std::vector<QualityLevel> levels, int current);

  static int levelCount();
  static std::vector<std::string> names();
  static int qualityLevel();             // index of the level in use
  static const QualityLevel& current();  // its settings
  // Settings of level `index`; an index out of range logs a warning and gives the current level.
  static const QualityLevel& level(int index);
  // An index out of range logs a warning and changes nothing.
  static void setQualityLevel(int index, bool applyExpensiveChanges = true);
  // The level whose expensive settings are in effect (differs from qualityLevel() while a
  // change made without its expensive part is pending).
  static int expensiveLevel();
  static bool expensiveChangesPending();
  static void applyExpensiveChanges();

  // Number of display refreshes per frame: 0 off (the target frame rate paces the game), 1..4.
  // Values outside 0..4 are clamped with a warning.
  static int vSyncCount();
  static void setVSyncCount(int count);

  static ListenerId addListener(Listener listener);
  static void removeListener(ListenerId id);
};

}  // namespace engine
