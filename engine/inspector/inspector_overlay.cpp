/*
 * Draws the developer panel and turns its widgets into edits of the live scene. One system, owned
 * by the engine, holds the ImGui context, the selected handle and the last error, and the free
 * functions at the end reach it through gOverlay. Events pass through handleEvent, which feeds
 * ImGui and reports what it claims. The render callback then calls draw, which rebuilds the panel
 * from the Inspector model in each frame it is shown, so only handles and flags live from one
 * frame to the next.
 */
#include "engine/inspector/inspector_overlay.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/inspector/inspector.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace {

class InspectorOverlaySystem;
// Not an owner. It is set only after start() has succeeded and cleared by the system's destructor,
// so the free functions never reach a half-started or destroyed overlay.
InspectorOverlaySystem* gOverlay = nullptr;

// Owns the ImGui context for as long as the engine lives; draws through a render overlay.
class InspectorOverlaySystem : public EngineSystem {
 public:
  InspectorOverlaySystem(Engine& engine, RenderSystem& render, Window& window)
      : engine_(engine), render_(render), window_(window) {}

  ~InspectorOverlaySystem() override {
    // When start() failed it has already undone its own steps, so there is nothing to shut down
    // here. The backends go before the context because they still use it while shutting down.
    if (started_) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
    }
    // The comparison matters when an overlay that failed to start dies after a later one was
    // installed: the pointer must stay with the later one.
    if (gOverlay == this) gOverlay = nullptr;
  }

  bool start() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini dropped next to the game
    ImGui::StyleColorsDark();
    // Needs the window's GL context to be current on this thread. Each failure path below undoes
    // only the steps that had succeeded.
    if (!ImGui_ImplSDL2_InitForOpenGL(window_.sdlWindow(), SDL_GL_GetCurrentContext())) {
      ImGui::DestroyContext();
      return false;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
      return false;
    }
    started_ = true;
    // Registered last, so a failed start leaves no callback behind. The callback holds `this`, so
    // the system must exist whenever the overlay is drawn.
    render_.addOverlay([this](int w, int h) { draw(w, h); });
    return true;
  }

  bool visible() const { return visible_; }
  void select(ObjectHandle h) { selected_ = h; }

  void setVisible(bool v) {
    // Without this return, a second setVisible(true) would save the already freed cursor and lose
    // the state the game had.
    if (v == visible_) return;
    visible_ = v;
    // The game locks and hides the cursor for mouse look; the panel needs a free pointer.
    if (v) {
      savedLocked_ = window_.cursorLocked();
      savedVisible_ = window_.cursorVisible();
      window_.setCursorLocked(false);
      window_.setCursorVisible(true);
    } else {
      window_.setCursorLocked(savedLocked_);
      window_.setCursorVisible(savedVisible_);
    }
  }

  bool handleEvent(const SDL_Event& e) {
    if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_F1) {
      // Key repeats are ignored, so holding F1 toggles once. The release is claimed as well, so
      // the game never sees a key-up without its key-down.
      if (e.type == SDL_KEYDOWN && !e.key.repeat) setVisible(!visible_);
      return true;
    }
    if (!visible_) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    // ImGui refreshes the WantCapture flags in NewFrame, so an event is judged against the panel
    // as it was last drawn.
    switch (e.type) {
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEWHEEL:
        return io.WantCaptureMouse;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
      case SDL_TEXTINPUT:
      case SDL_TEXTEDITING:
        return io.WantCaptureKeyboard || io.WantTextInput;
      default:
        // Other events, such as a window close, have reached ImGui but are never claimed, so the
        // game still handles them.
        return false;
    }
  }

 private:
  void draw(int width, int height) {
    // A live F1 is taken in handleEvent before the game sees it; an F1 that reaches the game's
    // input comes from a replay or a script, and toggles the panel the same way.
    if (Input::getKeyDown(Key::F1)) setVisible(!visible_);
    // Tested after the toggle, so a panel opened by the line above is drawn in this same frame.
    if (!visible_) return;
    // Both backends come before ImGui::NewFrame, which reads the display size and input they set.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // With no ini file there is no stored layout, so these defaults apply on every run; after that
    // the user's own moves and resizes hold.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(460, static_cast<float>(height) * 0.9f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector (F1)")) {
      drawStats();
      drawTree();
      drawSelection();
    }
    // ImGui requires End even when Begin returned false for a collapsed window.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  }

  void drawStats() {
    if (!ImGui::CollapsingHeader("Frame", ImGuiTreeNodeFlags_DefaultOpen)) return;
    // Unscaled, so the figures stay real while the game is paused or slowed. A dt of 0.02 shows
    // 20.00 ms and 50 fps; a dt of 0 shows 0 fps instead of dividing by zero.
    const float dt = engine_.time().unscaledDeltaTime;
    ImGui::Text("Frame %.2f ms (%.0f fps)   time scale %.2f", dt * 1000.0f, dt > 0 ? 1.0f / dt : 0.0f,
                engine_.time().timeScale);
    const RenderStats& s = render_.stats();
    ImGui::Text("Render %.2f ms   draw calls %d   triangles %lld", s.frameMs, s.drawCalls,
                static_cast<long long>(s.triangles));
    ImGui::Text("Renderers %d drawn, %d culled   static batches %d   lights %d", s.visibleRenderers,
                s.culledRenderers, s.staticBatches, s.lights);
    ImGui::Text("Objects %zu", engine_.objectCount());
  }

  // Draws nodes[i] and its subtree (the following nodes deeper than it); returns the index
  // after the subtree.
  size_t drawNode(const std::vector<InspectorNode>& nodes, size_t i) {
    const InspectorNode& n = nodes[i];
    // For depths 0, 1, 2, 1, 0 and i = 0 the scan stops at index 4, so the subtree is nodes 1 to
    // 3; for i = 1 it stops at 3.
    size_t end = i + 1;
    while (end < nodes.size() && nodes[end].depth > n.depth) ++end;
    const bool leaf = end == i + 1;
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // A leaf pushes nothing on the tree stack, which is why it returns below without a TreePop.
    if (leaf) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    if (n.handle == selected_) flags |= ImGuiTreeNodeFlags_Selected;
    if (!n.activeInHierarchy)
      ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // Every node has the label "node", so the handle index is what tells them apart. Names may
    // repeat or change without mixing up which branches are open.
    ImGui::PushID(static_cast<int>(n.handle.index));
    const bool open = ImGui::TreeNodeEx("node", flags, "%s", n.name.c_str());
    ImGui::PopID();
    if (!n.activeInHierarchy) ImGui::PopStyleColor();
    // Must run before the children are drawn, since it asks about the last item. A click on the
    // arrow only opens or closes the branch and leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = n.handle;
    if (leaf) return end;
    if (open) {
      // Each call returns the index after the child's whole subtree, so j steps from one direct
      // child to the next.
      for (size_t j = i + 1; j < end;) j = drawNode(nodes, j);
      ImGui::TreePop();
    }
    return end;
  }

  void drawTree() {
    if (!ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen)) return;
    const std::vector<InspectorNode> nodes = Inspector::sceneTree(engine_);
    // The tree takes a third of the panel; the selection's fields get the rest.
    const float treeHeight = std::max(120.0f, ImGui::GetContentRegionAvail().y * 0.33f);
    ImGui::BeginChild("tree", ImVec2(0, treeHeight), true);
    ImGui::TextDisabled("%s", engine_.activeScene().name().c_str());
    // Relies on sceneTree listing the active scene first: the first persistent node ends this loop
    // and starts the second section.
    size_t i = 0;
    while (i < nodes.size() && !nodes[i].persistent) i = drawNode(nodes, i);
    if (i < nodes.size()) {
      ImGui::Separator();
      ImGui::TextDisabled("Persistent");
      while (i < nodes.size()) i = drawNode(nodes, i);
    }
    ImGui::EndChild();
  }

  void drawSelection() {
    // Resolved anew in each frame because the object may have died since it was selected; the
    // selection is then cleared.
    auto* go = dynamic_cast<GameObject*>(Object::resolve(selected_));
    if (!go) {
      selected_ = {};
      ImGui::TextDisabled("Select an object in the tree.");
      return;
    }
    bool active = go->activeSelf();
    if (ImGui::Checkbox("##active", &active)) go->setActive(active);
    ImGui::SameLine();
    ImGui::Text("%s", go->name().c_str());
    int index = 0;
    for (const auto& owned : go->components()) {
      Component* c = owned.get();
      if (!c) continue;
      // Two components of the same type would share a label and so an ImGui ID; the index keeps
      // their widgets apart.
      ImGui::PushID(index++);
      const std::string type = Inspector::typeNameOf(*c);
      if (ImGui::CollapsingHeader(type.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        // A transform cannot be switched off; every other component can.
        bool enabled = c->enabled();
        // The cast is tested first, so the checkbox is not even drawn for a transform.
        if (!dynamic_cast<Transform*>(c) && ImGui::Checkbox("enabled", &enabled)) c->setEnabled(enabled);
        for (const InspectorField& f : Inspector::fieldsOf(*c)) drawField(*c, f);
      }
      ImGui::PopID();
    }
    if (!lastError_.empty()) ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), "%s", lastError_.c_str());
  }

  void apply(Component& c, const InspectorField& f, const std::string& text) {
    // The error is kept in a member because the edit lasts one frame while the message must stay
    // readable. The next accepted edit of any field clears it.
    std::string message;
    if (!Inspector::setField(c, f.name, text, &message))
      lastError_ = message;
    else
      lastError_.clear();
  }

  // Each widget edits a copy read back from the field's text and writes through setField, so
  // the overlay has one write path with the same checks as everything else.
  void drawField(Component& c, const InspectorField& f) {
    const char* label = f.name.c_str();
    switch (f.kind) {
      case FieldKind::Bool: {
        bool v = f.value == "True";
        if (ImGui::Checkbox(label, &v)) apply(c, f, v ? "true" : "false");
        return;
      }
      case FieldKind::Int: {
        int v = 0;
        std::sscanf(f.value.c_str(), "%d", &v);
        if (ImGui::DragInt(label, &v)) apply(c, f, fmt::format("{}", v));
        return;
      }
      case FieldKind::Float:
      case FieldKind::Double: {
        float v = 0;
        std::sscanf(f.value.c_str(), "%f", &v);
        // Equal bounds of 0 and 0 mean no limits in ImGui; the value moves 0.05 per pixel dragged.
        if (ImGui::DragFloat(label, &v, 0.05f, 0.0f, 0.0f, "%.3f")) apply(c, f, fmt::format("{}", v));
        return;
      }
      case FieldKind::String: {
        char buf[512];
        // Refilled from the field in each frame. Typing survives this because ImGui keeps its own
        // copy of the text being edited, and the field is written only on Enter.
        std::snprintf(buf, sizeof buf, "%s", f.value.c_str());
        if (ImGui::InputText(label, buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue)) apply(c, f, buf);
        return;
      }
      case FieldKind::Vector3: {
        float v[3] = {0, 0, 0};
        // The pattern must match the text the model gives; the edit goes back without parentheses.
        // From "(0.5, 2.5, 3.5)", dragging x to 1.5 writes "1.5, 2.5, 3.5".
        std::sscanf(f.value.c_str(), "(%f, %f, %f)", &v[0], &v[1], &v[2]);
        if (ImGui::DragFloat3(label, v, 0.05f)) apply(c, f, fmt::format("{}, {}, {}", v[0], v[1], v[2]));
        return;
      }
      case FieldKind::Color: {
        // Components that cannot be parsed keep these defaults, opaque white.
        float v[4] = {1, 1, 1, 1};
        std::sscanf(f.value.c_str(), "RGBA(%f, %f, %f, %f)", &v[0], &v[1], &v[2], &v[3]);
        if (ImGui::ColorEdit4(label, v, ImGuiColorEditFlags_Float)) {
          apply(c, f, fmt::format("{}, {}, {}, {}", v[0], v[1], v[2], v[3]));
        }
        return;
      }
      default:
        ImGui::LabelText(label, "%s", f.value.c_str());
        return;
    }
  }

  Engine& engine_;
  RenderSystem& render_;
  Window& window_;
  bool started_ = false;
  bool visible_ = false;
  // The game's cursor state, taken when the panel opens and put back when it closes.
  bool savedLocked_ = false;
  bool savedVisible_ = true;
  ObjectHandle selected_;
  std::string lastError_;
};

}  // namespace

bool installInspectorOverlay(Engine& engine, RenderSystem& render, Window& window) {
  if (engine.headless()) {
    Log::warning("Inspector: no overlay in a headless engine (use Inspector::dump)");
    return false;
  }
  if (gOverlay) {
    Log::warning("Inspector: the overlay is already installed");
    return false;
  }
  // The engine owns the system from here on, even if start() fails. It then stays idle, because
  // gOverlay is not set and no callback was registered.
  auto& system = engine.addSystem<InspectorOverlaySystem>(engine, render, window);
  if (!system.start()) {
    Log::warning("Inspector: ImGui could not start on this window; F1 does nothing");
    return false;
  }
  gOverlay = &system;
  Log::info("Inspector: F1 shows the developer inspector");
  return true;
}

bool inspectorHandleEvent(const SDL_Event& event) { return gOverlay && gOverlay->handleEvent(event); }

bool inspectorVisible() { return gOverlay && gOverlay->visible(); }

void setInspectorVisible(bool visible) {
  if (gOverlay) gOverlay->setVisible(visible);
}

void inspectorSelect(const GameObject* go) {
  // Keeps a handle rather than the pointer, so the object may be destroyed while selected.
  if (gOverlay) gOverlay->select(go ? go->handle() : ObjectHandle{});
}

}  // namespace engine
