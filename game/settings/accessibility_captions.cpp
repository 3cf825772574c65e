/*
 * Turns sounds started by the audio system into timed text lines. awake() reads the rules, and
 * onEnable() subscribes onSound(), which finds a rule for the clip, may drop the sound if its
 * source is visible, and hands the localised text to show(). update() removes lines whose time is
 * up. The label is rewritten by refreshText() only when the set of lines changes, so code that
 * edits lines_ must call it.
 */
#include "game/settings/accessibility_captions.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/i18n/localization.h"
#include "engine/io/asset_database.h"
#include "engine/physics/physics.h"
#include "engine/ui/text.h"
#include "game/settings/accessibility_settings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

using namespace engine;

void Captions::reflect(TypeBuilder<Captions>& t) {
  t.field("captionText", &Captions::captionText)
      .field("captionsFile", &Captions::captionsFile)
      .field("holdSeconds", &Captions::holdSeconds)
      .field("maxLines", &Captions::maxLines)
      .field("viewConeDegrees", &Captions::viewConeDegrees)
      .field("forceEnabled", &Captions::forceEnabled);
  t.op("SetEnabled", &Captions::SetEnabled);
}

void Captions::awake() {
  const auto path = AssetDatabase::instance().root() / captionsFile;
  std::ifstream in(path);
  // Parsing without exceptions yields a discarded value on bad JSON, which is no object, so a
  // missing file and a broken one both end in the error below.
  nlohmann::json j = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  if (!j.is_object() || !j.contains("captions") || !j["captions"].is_array()) {
    Log::error("Captions: {} must hold {{\"captions\": [...]}}; no sound will be captioned", path.string());
    return;
  }
  const auto& list = j["captions"];
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& c = list[i];
    if (!c.is_object() || !c.contains("clip") || !c["clip"].is_string() || !c.contains("key") ||
        !c["key"].is_string()) {
      Log::error("Captions: {} captions[{}] needs a \"clip\" and a \"key\"; skipped", path.string(), i);
      continue;
    }
    rules_.push_back({c["clip"].get<std::string>(), c["key"].get<std::string>(), c.value("direction", false),
                      c.value("outOfSight", false)});
  }
}

void Captions::onEnable() {
  if (auto* audio = Engine::require().system<AudioSystem>())
    listenerToken_ = audio->onSoundStarted([this](const SoundStarted& s) { onSound(s); });
}

void Captions::onDisable() {
  // Token 0 stands for no subscription, which makes a second call harmless.
  if (listenerToken_ == 0) return;
  if (auto* audio = Engine::require().system<AudioSystem>())
    audio->removeSoundStartedListener(listenerToken_);
  listenerToken_ = 0;
}

bool Captions::enabledNow() const {
  return forceEnabled >= 0 ? forceEnabled == 1 : AccessibilitySettings::captions();
}

void Captions::SetEnabled(bool on) {
  AccessibilitySettings::setCaptions(on);
  // Drops a forced setting, so that the choice just stored is the one enabledNow() returns.
  forceEnabled = -1;
  if (!on) {
    lines_.clear();
    refreshText();
  }
}

bool Captions::inSight(const Vector3& position, const GameObject* source) const {
  auto* audio = Engine::require().system<AudioSystem>();
  AudioListener* ear = audio ? audio->activeListener() : nullptr;
  // Without a listener nothing counts as seen, so an out-of-sight rule still produces its caption.
  if (!ear) return false;
  Transform& t = ear->transform();
  Vector3 to = position - t.position();
  float distance = to.magnitude();
  // Returning here also keeps the division by distance below away from zero.
  if (distance < 0.5f) return true;  // at the player's own ears
  if (Vector3::angle(t.forward(), to) > viewConeDegrees) return false;
  // Something solid in between hides it; the source's own colliders do not.
  RaycastHit hit;
  // The ray stops 0.3 short of the sound, so a surface right at the source does not hide it: at
  // distance 10 only the first 9.7 are tested.
  if (!Physics::raycast(t.position(), to / distance, hit, distance - 0.3f, Physics::kDefaultRaycastLayers,
                        QueryTriggerInteraction::Ignore))
    return true;
  Transform* hitT = hit.transform();
  // A hit on the source, on one of its children or on one of its parents still counts as seeing
  // it.
  if (source && hitT &&
      (hitT == &source->transform() || hitT->isChildOf(source->transform()) ||
       source->transform().isChildOf(*hitT)))
    return true;
  return false;
}

std::string Captions::sideOf(const Vector3& position) const {
  auto* audio = Engine::require().system<AudioSystem>();
  AudioListener* ear = audio ? audio->activeListener() : nullptr;
  if (!ear) return {};
  // In the listener's space x points right and z forward, so an offset of (1, 0) gives 90 degrees,
  // the right side, and (0, -1) gives 180, behind. Height is ignored.
  Vector3 local = ear->transform().inverseTransformDirection(position - ear->transform().position());
  // Four quarters around the listener, flat on the floor.
  float angle = std::atan2(local.x, local.z) * 57.29578f;
  const char* key = std::fabs(angle) <= 45.0f    ? "caption.dir.ahead"
                    : std::fabs(angle) >= 135.0f ? "caption.dir.behind"
                    : angle > 0.0f               ? "caption.dir.right"
                                                 : "caption.dir.left";
  return Localization::text(key);
}

void Captions::onSound(const SoundStarted& s) {
  if (!enabledNow() || !isActiveAndEnabled()) return;
  const Rule* rule = nullptr;
  // Clips loaded from assets are named by their file ("enemy_roar_1"), clips made in code by
  // whatever their maker chose: a rule's prefix matches with or without its folder.
  auto startsWith = [](std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
  };
  // The first matching rule wins, so a longer, more specific prefix must come before a shorter one
  // in the file.
  for (const Rule& r : rules_) {
    std::string_view prefix = r.clipPrefix;
    // Without a slash find_last_of returns npos, and adding 1 wraps to 0, which keeps the whole
    // prefix.
    std::string_view file = prefix.substr(prefix.find_last_of('/') + 1);
    if (startsWith(s.clip, prefix) || startsWith(s.clip, file)) {
      rule = &r;
      break;
    }
  }
  if (!rule) return;
  // A sound with no spatial blend has no meaningful position, so it skips the sight test and names
  // no side.
  const bool positioned = s.spatialBlend > 0.0f;
  if (rule->outOfSightOnly && positioned && inSight(s.position, s.source)) return;
  std::string text = Localization::text(rule->key);
  if (rule->direction && positioned) {
    std::string side = sideOf(s.position);
    if (!side.empty()) text += " (" + side + ")";
  }
  show(std::move(text));
}

void Captions::show(std::string text) {
  const double until = Time::timeAsDouble() + holdSeconds;
  for (Line& l : lines_)
    if (l.text == text) {
      // The shown text stays the same, so only the expiry moves and no redraw is needed.
      l.until = until;
      return;
    }
  // New lines go last, so trimming from the front drops the one added first; at least one line is
  // kept even if maxLines is 0.
  lines_.push_back({std::move(text), until});
  while (static_cast<int>(lines_.size()) > std::max(maxLines, 1)) lines_.erase(lines_.begin());
  refreshText();
}

void Captions::update() {
  const double now = Time::timeAsDouble();
  size_t before = lines_.size();
  std::erase_if(lines_, [now](const Line& l) { return l.until <= now; });
  if (lines_.size() != before) refreshText();
}

void Captions::refreshText() {
  Text* t = captionText.get();
  if (!t) return;
  std::string all;
  for (const Line& l : lines_) {
    if (!all.empty()) all += "\n";
    all += "[" + l.text + "]";
  }
  // With no lines left this writes an empty string, which clears the label.
  t->setText(std::move(all));
}
