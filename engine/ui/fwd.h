// Forward declarations of the user-interface types, for game headers that only hold
// references to them (Ref<Slider> healthSlider; Ref<Text> AmmoInfo_text;).
#pragma once

namespace engine {
class Button;
class Canvas;
class Dropdown;
class EventSystem;
class Graphic;
class Image;
class MobileOnly;
class OnScreenJoystick;
class RawImage;
class RectTransform;
class Selectable;
class Slider;
class Text;
class Toggle;
class UiSystem;
class VirtualButton;
struct UiCall;
}  // namespace engine
