// toInputEvent: turns one SDL event into the engine's InputEvent, for the window's event pump:
//
//   SDL_Event e;
//   while (SDL_PollEvent(&e))
//     if (auto ev = toInputEvent(e)) input.handleEvent(*ev);
//
// Keys use the layout's key codes (the key printing "R" is Key::R); key repeats, keys the game
// has no name for, mouse events SDL makes up from fingers and finger events it makes up from the
// mouse give nothing. Mouse positions come in window pixels (origin top-left), finger positions
// normalised; the input system converts both with the screen size. A controller plugged in is
// opened here (the window must initialise SDL with SDL_INIT_GAMECONTROLLER) and closed when
// pulled out. The SDL types stay out of this header so that including it costs nothing.
#pragma once

#include "engine/input/input_event.h"

#include <optional>

union SDL_Event;

namespace engine {

std::optional<InputEvent> toInputEvent(const SDL_Event& event);
// The engine key for an SDL key code (SDL_Keycode); Key::None when the game has no name for it.
Key keyFromSdlKeycode(int keycode);

}  // namespace engine
