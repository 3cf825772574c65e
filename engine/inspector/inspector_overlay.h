// The F1 developer overlay: a Dear ImGui panel over the game showing the frame time and render
// statistics, the scene tree (active and persistent scenes, inactive objects greyed), and the
// selected object's components with their reflected fields, editable for bool, int, float,
// string, Vector3 and Color. It reads and writes only through the Inspector model.
//
// The app calls installInspectorOverlay once after installRender, and passes every SDL event
// from its pump to inspectorHandleEvent first: F1 shows or hides the panel, and while it is
// shown the events ImGui wants (clicks on the panel, typing in a field) return true so the game
// does not also act on them. The overlay lives in a system owned by the engine and shuts ImGui
// down with it; the window must outlive the engine (as it already must for rendering).
// Main thread only; one overlay per process (ImGui keeps one global context).
#pragma once

union SDL_Event;

namespace engine {

class Engine;
class GameObject;
class RenderSystem;
class Window;

// Sets up ImGui on the window's GL context and adds the overlay (hidden until F1). Returns
// false, with a warning, in a headless engine, when one is already installed, or when ImGui
// cannot start.
bool installInspectorOverlay(Engine& engine, RenderSystem& render, Window& window);
// True when the event was for the inspector (F1, or input ImGui wants while the panel shows).
// Always false when no overlay is installed.
bool inspectorHandleEvent(const SDL_Event& event);
bool inspectorVisible();
void setInspectorVisible(bool visible);
// Selects `go` in the panel (nullptr clears), as a click on it in the tree does.
void inspectorSelect(const GameObject* go);

}  // namespace engine
