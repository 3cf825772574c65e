/*
 * Adds the settings components to the one shared type registry, each with engine::Behaviour as its
 * base. The work is split into an audio group and an options group, and the audio function ends by
 * calling the options one. A caller that wants both therefore calls registerAudioManagerTypes
 * alone.
 */
#include "game/settings/settings_types.h"

#include "engine/core/reflection.h"
#include "game/settings/audio_control_settings.h"
#include "game/settings/audio_controller.h"
#include "game/settings/audio_manager.h"
#include "game/settings/bg_music_manager.h"
#include "game/settings/controls_panel.h"
#include "game/settings/controls_settings.h"
#include "game/settings/fps_display.h"
#include "game/settings/fps_manager.h"
#include "game/settings/graphics_script.h"
#include "game/settings/language_selector.h"
#include "game/settings/localized_label.h"
#include "game/settings/menu_navigator.h"
#include "game/settings/options_menu.h"
#include "game/settings/sound.h"
#include "game/settings/trigger_pause_song.h"
#include "game/settings/trigger_play_song.h"
#include "game/settings/web_links.h"

void registerAudioManagerTypes() {
  auto& registry = engine::TypeRegistry::instance();
  // The first template argument is the component and the second its base class. Each line names
  // the class itself, so a component added here also needs its header included above.
  registry.add<AudioManager, engine::Behaviour>();
  registry.add<AudioController, engine::Behaviour>();
  registry.add<AudioControlSettings, engine::Behaviour>();
  registry.add<BG_MusicManager, engine::Behaviour>();
  registry.add<Trigger_PlaySong, engine::Behaviour>();
  registry.add<Trigger_PauseSong, engine::Behaviour>();
  registry.add<Sound, engine::Behaviour>();
  // Calling registerSettingsTypes separately as well would add its ten types a second time.
  registerSettingsTypes();
}

void registerSettingsTypes() {
  auto& registry = engine::TypeRegistry::instance();
  registry.add<FpsManager, engine::Behaviour>();
  registry.add<FPSDisplay, engine::Behaviour>();
  registry.add<GraphicsScript, engine::Behaviour>();
  registry.add<WebLinks, engine::Behaviour>();
  registry.add<LanguageSelector, engine::Behaviour>();
  registry.add<LocalizedLabel, engine::Behaviour>();
  registry.add<ControlsSettings, engine::Behaviour>();
  registry.add<ControlsPanel, engine::Behaviour>();
  registry.add<OptionsMenu, engine::Behaviour>();
  registry.add<MenuNavigator, engine::Behaviour>();
}
