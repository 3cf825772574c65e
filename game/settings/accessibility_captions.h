// Captions: short lines at the bottom of the HUD for the sounds that tell the player something
// — an enemy's roar or shot from out of sight with the side it came from, a hostage's call,
// the final countdown of the level timer, a door or wall opening. Off by default; the
// accessibility options switch them on ("Captions" in the preference store).
//
// It listens to every sound the audio system starts (AudioSystem::onSoundStarted) and looks
// the clip up in `captionsFile` (assets/config/captions.json: clip path prefix -> text key,
// whether the side is named, whether the sound is only captioned when its source is out of
// sight). A source is in sight when it lies inside the view cone of the listener (the player's
// camera) and nothing solid stands between them; a positioned sound's side is ahead, behind,
// left or right of the listener. Texts come from the localisation tables, so they follow the
// language; the same caption arriving again while shown only renews it. Up to `maxLines`
// lines show at once, each for `holdSeconds` of game time.
//
// It sits in the HUD's accessibility prefab with a Ref to the Text it writes. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

#include <string>
#include <vector>

namespace engine {
class Text;
struct SoundStarted;
}  // namespace engine

class Captions : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> captionText;
  std::string captionsFile = "config/captions.json";
  float holdSeconds = 3.0f;
  int maxLines = 3;
  float viewConeDegrees = 50.0f;  // half angle of what counts as seen
  // Unset (-1): the stored choice; 0/1 force it (designer previews, tests of the HUD).
  int forceEnabled = -1;

  struct Rule {
    std::string clipPrefix;
    std::string key;
    bool direction = false;
    bool outOfSightOnly = false;
  };
  struct Line {
    std::string text;
    double until = 0.0;
  };

  static constexpr const char* kTypeName = "Captions";
  static void reflect(engine::TypeBuilder<Captions>& t);
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  bool enabledNow() const;
  void SetEnabled(bool on);
  const std::vector<Line>& lines() const { return lines_; }
  // Whether `position` can be seen from the listener (exposed for tests and the inspector).
  bool inSight(const engine::Vector3& position, const engine::GameObject* source) const;

 private:
  void onSound(const engine::SoundStarted& s);
  void show(std::string text);
  void refreshText();
  std::string sideOf(const engine::Vector3& position) const;

  std::vector<Rule> rules_;
  std::vector<Line> lines_;
  int listenerToken_ = 0;
};
