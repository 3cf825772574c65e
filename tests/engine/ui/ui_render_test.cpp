// Draws a settings panel with every widget over a touch HUD (joystick, virtual buttons,
// minimap, health bar, timer) through the GL pass into a hidden 1280×720 window (run under
// xvfb-run), once in English and once in Japanese, and writes
// docs/screenshots/ui_widgets_en.png and ui_widgets_ja.png. The checks are loose: colours at
// known places, text ink present, the draw-call budget.
#include "engine/input/input_system.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/testing/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_joystick.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_gl_renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/virtual_button.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace engine {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

const Color kAccent = *Color::fromHex("#B7003D");
const Color kPanel = *Color::fromHex("#232833");
const Color kTrack = *Color::fromHex("#12151B");
const Color kLabel = *Color::fromHex("#D8DCE4");

using Strings = std::map<std::string, std::string>;

// Both tables need the same keys, because buildScene() reads them with at(), which throws on a
// missing one. The title also tells buildScene() which language it has, so "Settings" must stay in
// step with the comparison there.
const Strings kEnglish = {{"title", "Settings"},
                          {"music", "Music volume"},
                          {"effects", "Sound effects"},
                          {"fullscreen", "Full screen"},
                          {"language", "Language"},
                          {"framerate", "Frame rate"},
                          {"fps", "Frame Rate: <color=#FF2D6A>60</color> FPS"},
                          {"play", "Play"},
                          {"back", "Back"},
                          {"health", "Health"},
                          {"time", "Time"},
                          {"fire", "FIRE"},
                          {"jump", "JUMP"},
                          {"reload", "RELOAD"},
                          {"grenade", "GRENADE"},
                          {"message", "Rescue the four hostages before time runs out!"},
                          {"sensitivity", "Look sensitivity"}};
const Strings kJapanese = {{"title", "設定"},
                           {"music", "音楽の音量"},
                           {"effects", "効果音"},
                           {"fullscreen", "フルスクリーン"},
                           {"language", "言語"},
                           {"framerate", "フレームレート"},
                           {"fps", "フレームレート: <color=#FF2D6A>60</color> FPS"},
                           {"play", "プレイ"},
                           {"back", "戻る"},
                           {"health", "体力"},
                           {"time", "時間"},
                           {"fire", "射撃"},
                           {"jump", "ジャンプ"},
                           {"reload", "リロード"},
                           {"grenade", "手榴弾"},
                           {"message", "時間切れになる前に人質を四人救出せよ！"},
                           {"sensitivity", "視点感度"}};

// Builds widgets out of plain game objects, one method per kind, by setting the same fields a
// scene file would. It keeps only a reference to the engine, which must outlive it. The methods
// return the object or component so that the caller can go on changing it.
class PanelBuilder {
 public:
  explicit PanelBuilder(Engine& e) : e_(e) {}

  GameObject* node(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                   Vector2 pos, Vector2 size) {
    GameObject* go = e_.createGameObject(name);
    // With a null parent the object stays at the root.
    if (parent) go->transform().setParent(&parent->transform(), false);
    auto* rt = go->addComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
  }
  // Placed by its centre relative to the parent's centre.
  GameObject* at(GameObject* parent, const char* name, Vector2 pos, Vector2 size) {
    return node(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  }
  GameObject* fill(GameObject* parent, const char* name, float inset = 0.0f) {
    // Anchored to both corners, the size is the parent's plus sizeDelta, so an inset of 5 becomes
    // -10 in each direction and leaves 5 units free on every side.
    return node(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset});
  }
  Image* image(GameObject* go, Color c, float radius = 0.0f) {
    auto* img = go->addComponent<Image>();
    img->color = c;
    // A radius of half the side turns a square into a disc, which is how the scene draws its round
    // shapes.
    img->cornerRadius = radius;
    return img;
  }
  Text* text(GameObject* go, const std::string& s, int size, TextAnchor align, Color c = kLabel) {
    auto* t = go->addComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->alignment = align;
    t->color = c;
    return t;
  }
  Text* label(GameObject* parent, const std::string& s, Vector2 pos, Vector2 size, int fontSize = 30,
              TextAnchor align = TextAnchor::MiddleLeft) {
    // The position is the centre of the box, so left-aligned text starts half a width before it:
    // at x = -250 with a width of 460 it starts at -480.
    return text(at(parent, "Label", pos, size), s, fontSize, align);
  }

  Slider* slider(GameObject* parent, Vector2 pos, float width, float value) {
    GameObject* root = at(parent, "Slider", pos, {width, 44});
    auto* s = root->addComponent<Slider>();
    // The -20 takes 10 units off each end, the same for track, fill area and handle area, so the
    // three stay aligned and the handle's centre can stop short of the root's edges.
    GameObject* track = node(root, "Track", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-20, 14});
    image(track, kTrack, 7);
    GameObject* fillArea = node(root, "Fill Area", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-20, 14});
    // The pivot on the left edge and the anchors from 0 to 0.5 are a starting state, a fill that
    // begins at the left and covers half the area.
    GameObject* fillGo = node(fillArea, "Fill", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    image(fillGo, kAccent, 7);
    GameObject* handleArea = node(root, "Handle Area", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0});
    // The handle is as tall as the 44-unit root less 4, so 40 by 40, and the radius of 20 makes it
    // round.
    GameObject* handle = node(handleArea, "Handle", {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {40, -4});
    image(handle, Color::white(), 20);
    s->fillRect = Ref<RectTransform>(fillGo->getComponent<RectTransform>());
    s->handleRect = Ref<RectTransform>(handle->getComponent<RectTransform>());
    s->targetGraphic = Ref<Graphic>(handle->getComponent<Image>());
    // The value comes after the fill, handle and target graphic have been wired up.
    s->setValueWithoutNotify(value);
    return s;
  }

  Button* button(GameObject* parent, const std::string& caption, Vector2 pos, Vector2 size, Color c) {
    GameObject* go = at(parent, "Button", pos, size);
    image(go, c, 16);
    auto* b = go->addComponent<Button>();
    // The caption is a child stretched over the button, so it is centred at whatever size the
    // button is given.
    text(fill(go, "Caption"), caption, 32, TextAnchor::MiddleCenter, Color::white());
    return b;
  }

  Dropdown* dropdown(GameObject* parent, Vector2 pos, Vector2 size, const std::vector<std::string>& options,
                     int value) {
    GameObject* go = at(parent, "Dropdown", pos, size);
    image(go, kTrack, 12);
    auto* d = go->addComponent<Dropdown>();
    // In a box 400 wide the caption is 340 wide and shifted 14 to the left, so it runs from 16 to
    // 356; the arrow ends 16 units before the right edge.
    GameObject* caption = node(go, "Caption", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-14, 0}, {-60, 0});
    // The caption starts empty, as its text depends on the chosen option.
    d->captionText = Ref<Text>(text(caption, "", 28, TextAnchor::MiddleLeft));
    GameObject* arrow = node(go, "Arrow", {1, 0}, {1, 1}, {1, 0.5f}, {-16, 0}, {30, 0});
    text(arrow, "▼", 22, TextAnchor::MiddleCenter, kAccent);
    // The options go in before the value, which is an index into them counted from 0.
    d->addOptions(options);
    d->setValueWithoutNotify(value);
    return d;
  }

  Toggle* toggle(GameObject* parent, Vector2 pos, bool on) {
    GameObject* go = at(parent, "Toggle", pos, {52, 52});
    image(go, kTrack, 10);
    auto* t = go->addComponent<Toggle>();
    GameObject* check = at(go, "Check", {0, 0}, {30, 30});
    // The check is the graphic that the toggle shows and hides; the box behind it stays visible in
    // both states.
    t->graphic = Ref<Graphic>(image(check, kAccent, 6));
    t->setIsOnWithoutNotify(on);
    return t;
  }

  GameObject* roundButton(GameObject* parent, const std::string& caption, const char* name, Vector2 pos,
                          float d, Color c) {
    // Anchored to the parent's bottom right corner, so x is negative to bring the button onto the
    // screen. The one name serves for both the object and the input button, while the caption is
    // what gets translated.
    GameObject* go = node(parent, name, {1, 0}, {1, 0}, {0.5f, 0.5f}, pos, {d, d});
    image(go, c, d * 0.5f);
    go->addComponent<VirtualButton>()->buttonName = name;
    // The larger caption is for a diameter above 200: the fire button at 210 gets 34, the others
    // at 120 and 130 get 24.
    text(fill(go, "Caption"), caption, d > 200 ? 34 : 24, TextAnchor::MiddleCenter, Color::white());
    return go;
  }

 private:
  Engine& e_;
};

std::shared_ptr<Texture> mapTexture() {
  // A little labyrinth of corridors for the minimap.
  const int n = 128;
  std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The map is a grid of 4 by 4 cells of 32 pixels, with a wall 6 pixels thick along the low x
      // and low y side of each cell.
      bool wall = (x % 32 < 6) || (y % 32 < 6);
      // Openings are 13 pixels long, from 13 to 25 within a cell. The first term opens the wall at
      // low x in cells whose column and row add up to an even number, the second the wall at low y
      // in column 1. So (2, 20) in cell (0, 0) is open, while (34, 20) in cell (1, 0) stays solid.
      bool gap = ((x / 32 + y / 32) % 2 == 0 && y % 32 > 12 && y % 32 < 26) ||
                 ((x / 32) % 3 == 1 && x % 32 > 12 && x % 32 < 26);
      bool solid = wall && !gap;
      uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
      p[0] = solid ? 70 : 26;
      p[1] = solid ? 92 : 48;
      p[2] = solid ? 110 : 52;
      p[3] = 255;
    }
  // The pixels are moved into the texture, so px must not be used after this.
  auto t = std::make_shared<Texture>(n, n, std::move(px));
  t->srgb = false;
  t->mipmaps = false;
  return t;
}

// Creates the whole scene under one canvas, going from back to front: the sky comes before the HUD
// and the panel's shadow before the panel, because later siblings cover earlier ones.
// checkCommonLayout() looks at fixed places, so moving the Play button, the title, the frame-rate
// list or the fire button means changing its coordinates as well.
void buildScene(Engine& e, const Strings& s) {
  PanelBuilder b(e);
  GameObject* canvasGo = e.createGameObject("Canvas");
  canvasGo->addComponent<Canvas>();

  // The 3D view stands behind the interface; a plain gradient of two bands stands in for it.
  GameObject* sky = b.node(canvasGo, "Sky", {0, 0.45f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  b.image(sky, *Color::fromHex("#2E3A4A"));
  GameObject* ground = b.node(canvasGo, "Ground", {0, 0}, {1, 0.45f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  b.image(ground, *Color::fromHex("#3B3530"));

  // HUD: health bar, message, timer, minimap.
  GameObject* health = b.node(canvasGo, "Health", {0, 1}, {0, 1}, {0, 1}, {40, -40}, {440, 44});
  b.image(health, kTrack, 10);
  GameObject* healthFill = b.fill(health, "Fill", 5);
  Image* hf = b.image(healthFill, *Color::fromHex("#3FBF6F"), 6);
  hf->type = ImageType::Filled;
  // Kept in step by hand with the 72 / 100 in the label.
  hf->fillAmount = 0.72f;
  // Stretched over the bar and moved down by the bar's height of 44, so the label sits right below
  // it.
  b.text(b.node(health, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -44}, {0, 0}),
         s.at("health") + "  72 / 100", 26, TextAnchor::MiddleLeft);

  GameObject* msg = b.node(canvasGo, "Message", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -30}, {900, 60});
  b.image(msg, {0, 0, 0, 0.45f}, 30);
  b.text(b.fill(msg, "Text"), s.at("message"), 30, TextAnchor::MiddleCenter, *Color::fromHex("#FFE08A"));

  GameObject* mapRoot = b.node(canvasGo, "Minimap", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {260, 260});
  b.image(mapRoot, {1, 1, 1, 0.85f}, 130);
  // The inset of 6 leaves a pale rim of the 260-unit disc showing around the round map.
  GameObject* mapImage = b.fill(mapRoot, "Map", 6);
  auto* raw = mapImage->addComponent<RawImage>();
  raw->setTexture(mapTexture());
  raw->circular = true;
  // Offsets from the centre of the map with a rotation. The map's radius is 124, and the lowest
  // marker, 105 down and 30 long, reaches 120, so it stays inside.
  const std::pair<Vector2, float> markers[] = {{{60, 40}, -56.0f}, {{-70, 50}, 54.0f}, {{0, -105}, 180.0f}};
  for (const auto& [pos, angle] : markers) {
    GameObject* m = b.at(mapImage, "Marker", pos, {16, 30});
    b.image(m, *Color::fromHex("#FF3B5C"), 8);
    m->getComponent<RectTransform>()->setRotation(angle);
  }
  b.image(b.at(mapImage, "Player", {0, 0}, {18, 18}), Color::white(), 9);

  // The minimap takes up the 300 units next to the right edge, so -320 leaves a gap of 20 between
  // the two.
  GameObject* timer = b.node(canvasGo, "Timer", {1, 1}, {1, 1}, {1, 1}, {-320, -60}, {110, 110});
  b.image(timer, kTrack, 55);
  Image* ring = b.image(b.fill(timer, "Ring", 6), kAccent, 49);
  ring->type = ImageType::Filled;
  ring->fillMethod = FillMethod::Radial360;
  ring->fillOrigin = 2;
  ring->fillAmount = 0.65f;
  // The hole covers the middle of the filled disc and makes a ring of it: radius 49 less radius 37
  // leaves a band of 12 units.
  b.image(b.fill(timer, "Hole", 18), kTrack, 37);
  b.text(b.fill(timer, "Label"), "2:10", 26, TextAnchor::MiddleCenter, Color::white());
  // Hangs 6 units below the timer, and is 60 units wider than it to give the translated word room.
  b.text(b.node(timer, "Caption", {0, 0}, {1, 0}, {0.5f, 1}, {0, -6}, {60, 34}), s.at("time"), 24,
         TextAnchor::UpperCenter);

  // Touch controls.
  GameObject* stick = b.node(canvasGo, "Joystick", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  stick->addComponent<OnScreenJoystick>()->restPosition = {0.14f, 0.22f};
  // The three smaller buttons stand around this one without touching it. Jump, the nearest, is
  // about 215 units away from centre to centre, against radii of 105 and 65.
  b.roundButton(canvasGo, s.at("fire"), "Fire", {-180, 190}, 210, {0.72f, 0.0f, 0.24f, 0.9f});
  b.roundButton(canvasGo, s.at("jump"), "Jump", {-380, 110}, 130, {1, 1, 1, 0.28f});
  b.roundButton(canvasGo, s.at("reload"), "Reload", {-370, 300}, 130, {1, 1, 1, 0.28f});
  b.roundButton(canvasGo, s.at("grenade"), "Grenade", {-200, 410}, 120, {1, 1, 1, 0.28f});

  // The settings panel.
  GameObject* shadow = b.at(canvasGo, "Shadow", {6, -28}, {1024, 704});
  b.image(shadow, {0, 0, 0, 0.3f}, 30);
  GameObject* panel = b.at(canvasGo, "Panel", {0, -20}, {1020, 700});
  b.image(panel, kPanel, 28);
  GameObject* header = b.node(panel, "Header", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 96});
  b.image(header, {1, 1, 1, 0.04f}, 28);
  b.text(b.fill(header, "Title"), s.at("title"), 48, TextAnchor::MiddleCenter, Color::white());
  b.image(b.node(panel, "Rule", {0, 1}, {1, 1}, {0.5f, 1}, {0, -96}, {-60, 3}), {0.72f, 0.0f, 0.24f, 0.8f});

  // Centres of the two columns, measured from the panel's centre, which lies 20 units below the
  // canvas centre.
  const float left = -250, right = 250;
  b.label(panel, s.at("music"), {left, 200}, {460, 40});
  b.slider(panel, {left, 155}, 460, 0.65f);
  b.label(panel, s.at("effects"), {left, 95}, {460, 40});
  b.slider(panel, {left, 50}, 460, 0.35f);
  b.label(panel, s.at("sensitivity"), {left, -10}, {460, 40});
  // Shorter than the sliders above but with the same left edge, -480; the number beside it ends at
  // -20, where those sliders end.
  b.slider(panel, {left - 40, -55}, 380, 0.4f);
  b.label(panel, "4", {left + 200, -55}, {60, 40}, 30, TextAnchor::MiddleRight);
  b.label(panel, s.at("fullscreen"), {left + 56, -125}, {420, 52});
  b.toggle(panel, {left - 204, -125}, true);
  b.label(panel, s.at("fps"), {left, -190}, {460, 40});

  b.label(panel, s.at("language"), {right, 200}, {400, 40});
  bool ja = s.at("title") != "Settings";
  // Index 3 is 日本語, so the list shows the language that the panel is drawn in.
  b.dropdown(panel, {right, 150}, {400, 60}, {"English", "Deutsch", "Русский", "日本語", "中文", "한국어"},
             ja ? 3 : 0);
  b.label(panel, s.at("framerate"), {right, 85}, {400, 40});
  Dropdown* fps = b.dropdown(panel, {right, 35}, {400, 60}, {"30 FPS", "60 FPS", "90 FPS", "120 FPS"}, 1);
  // The row height is set before the list opens. Four rows of 50 reach about 200 units below the
  // dropdown, over the spot that checkCommonLayout() samples.
  fps->itemHeight = 50;
  fps->show();

  b.button(panel, s.at("play"), {right - 105, -290}, {190, 68}, kAccent);
  b.button(panel, s.at("back"), {right + 105, -290}, {190, 68}, *Color::fromHex("#3A4150"));
}

// Gives each test a hidden window with its GL context, a UI renderer and GPU resources. A test
// either calls draw() or captures a frame through the render system, then passes the pixels, top
// row first, to checkCommonLayout().
class UiRender : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = Window::create(
        {.width = kWidth, .height = kHeight, .resizable = false, .hidden = true, .vsync = false});
    // Skipping ends SetUp here and the test body does not run, but TearDown still does and then
    // resets pointers that are null.
    if (!window_) GTEST_SKIP() << "no display with OpenGL 3.3 (run under xvfb-run)";
    renderer_ = std::make_unique<UiGlRenderer>();
    ASSERT_TRUE(renderer_->init());
    gpu_ = std::make_unique<GpuResources>();
  }
  void TearDown() override {
    // GL objects go while their context is still there.
    renderer_.reset();
    gpu_.reset();
    window_.reset();
  }

  // Builds the panel in `strings`, draws a frame and returns its pixels (top row first).
  std::vector<uint8_t> draw(const Strings& strings, const std::string& file) {
    testing::World::registerTypes(&registerUiTypes);
    testing::World world;
    // Done after the world exists, so that the size applies to its screen, and before the scene is
    // built and stepped.
    Screen::resetHeadless(kWidth, kHeight);  // the world's screen
    // Worlds may come with input and the interface installed already (as a desktop).
    if (!world.engine().system<InputSystem>()) {
      InputConfig input;
      input.mobile = true;
      installInput(world.engine(), input);
    }
    UiSystem* installed = world.engine().system<UiSystem>();
    UiSystem& ui = installed ? *installed : installUi(world.engine());
    ui.setMobile(true);
    buildScene(world.engine(), strings);
    // One step lets the new components run and be laid out before their draw lists are gathered.
    world.step();

    std::vector<UiDrawList> lists;
    ui.buildDrawLists(kWidth, kHeight, lists);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer_->draw(lists, kWidth, kHeight, *gpu_);
    // Kept for the budget check in checkCommonLayout(), so draw() has to come first.
    drawCalls_ = renderer_->lastDrawCalls();
    size_t vertices = 0, triangles = 0;
    for (const UiDrawList& l : lists) {
      vertices += l.vertices().size();
      triangles += l.indices().size() / 3;
    }
    std::printf("%s: %d draw calls, %zu vertices, %zu triangles\n", file.c_str(), drawCalls_, vertices,
                triangles);

    std::vector<uint8_t> px(static_cast<size_t>(kWidth) * kHeight * 4);
    // Rows are packed without padding, which the row size of width times 4 used below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    std::vector<uint8_t> flipped(px.size());
    const size_t row = static_cast<size_t>(kWidth) * 4;
    // GL returns the bottom row first while the PNG and at() expect the top row first, so row 0
    // goes to row 719.
    for (int y = 0; y < kHeight; ++y)
      std::copy_n(px.begin() + static_cast<ptrdiff_t>(y * row), row,
                  flipped.begin() + static_cast<ptrdiff_t>((kHeight - 1 - y) * row));
    // The path is relative to the working directory, and this is the only folder created, so
    // `file` should lie in it.
    std::filesystem::create_directories("docs/screenshots");
    EXPECT_NE(stbi_write_png(file.c_str(), kWidth, kHeight, 4, flipped.data(), static_cast<int>(row)), 0);
    return flipped;
  }

  // The pixel at a canvas position (1920×1080 units, origin bottom-left).
  static const uint8_t* at(const std::vector<uint8_t>& px, float cx, float cy) {
    int x = static_cast<int>(cx * kWidth / 1920.0f);
    // Turns y over as well as scaling it: the canvas centre (960, 540) becomes pixel (640, 359).
    // There is no range check, so cx must be at least 0 and below 1920, and cy at least 0 and
    // below 1080.
    int y = kHeight - 1 - static_cast<int>(cy * kHeight / 1080.0f);
    return &px[(static_cast<size_t>(y) * kWidth + x) * 4];
  }
  // Pixels in a canvas-unit box that are much brighter than the panel: text ink.
  static int brightPixels(const std::vector<uint8_t>& px, Rect canvasBox) {
    int n = 0;
    for (float y = canvasBox.yMin(); y < canvasBox.yMax(); y += 1.5f)
      for (float x = canvasBox.xMin(); x < canvasBox.xMax(); x += 1.5f) {
        const uint8_t* p = at(px, x, y);
        // All three channels must be high, so the accent colour does not count: its red of 183
        // passes but its green of 0 does not.
        if (p[0] > 170 && p[1] > 170 && p[2] > 170) ++n;
      }
    return n;
  }

  void checkCommonLayout(const std::vector<uint8_t>& px) {
    // The Play button: the accent colour beside its caption.
    const uint8_t* play = at(px, 960 + 250 - 105 - 80, 540 - 20 - 290);
    EXPECT_NEAR(play[0], 0xB7, 12);
    EXPECT_LT(play[1], 30);
    // The panel body is dark and opaque-ish; the title has white ink.
    const uint8_t* body = at(px, 960 - 480, 540 - 20 - 300);
    EXPECT_LT(body[0], 60);
    // The box holds some 14,000 samples, and 40 bright ones are enough, so a short title of two
    // characters passes too.
    EXPECT_GT(brightPixels(px, {960 - 200, 540 - 20 + 260, 400, 80}), 40);
    // The open frame-rate list covers the space below its dropdown.
    const uint8_t* list = at(px, 960 + 250 + 150, 540 - 20 + 35 - 180);
    EXPECT_LT(list[0], 60);
    // The fire button, lower right.
    const uint8_t* fire = at(px, 1920 - 180 - 70, 190);
    EXPECT_GT(fire[0], 120);
    EXPECT_LT(fire[1], 60);
    EXPECT_LE(drawCalls_, 4);  // text and shapes share the atlas; the minimap breaks the batch
  }

  // Members are destroyed in reverse order, so even without TearDown the renderer and the GPU
  // resources would go before the window that holds their context.
  std::unique_ptr<Window> window_;
  std::unique_ptr<GpuResources> gpu_;
  std::unique_ptr<UiGlRenderer> renderer_;
  int drawCalls_ = 0;
};

TEST_F(UiRender, EveryWidgetInEnglish) {
  std::vector<uint8_t> px = draw(kEnglish, "docs/screenshots/ui_widgets_en.png");
  checkCommonLayout(px);
}

// The same places are checked as in English, since the layout does not depend on the language;
// only the text and the selected language differ.
TEST_F(UiRender, EveryWidgetInJapanese) {
  std::vector<uint8_t> px = draw(kJapanese, "docs/screenshots/ui_widgets_ja.png");
  checkCommonLayout(px);
}

TEST_F(UiRender, TheRenderOverlayDrawsTheInterfaceOverTheView) {
  // No testing::World is made here, so the engine's own types are registered explicitly along with
  // those of the interface.
  testing::World::registerEngineTypes();
  testing::World::registerTypes(&registerUiTypes);
  {
    // The inner scope destroys the engine, and the render system installed in it, before TearDown
    // closes the window they draw to.
    Engine engine(EngineConfig{.headless = false});
    Screen::resetHeadless(kWidth, kHeight);  // the engine's screen
    InputConfig input;
    input.mobile = true;
    installInput(engine, input);
    installUi(engine, UiConfig{.mobile = true});
    RenderSystem* render = installRender(engine, *window_);
    ASSERT_NE(render, nullptr);
    ASSERT_TRUE(render->ready());
    // After a swap the contents of the back buffer are undefined, so swapping is turned off before
    // the frame is captured.
    render->setSwapEachFrame(false);
    EXPECT_NE(installUiOverlay(engine, *render), 0);
    buildScene(engine, kEnglish);
    // A single tick updates the scene and draws the view with the overlay on top, and that frame
    // is what capture() reads.
    engine.tick(1.0f / 60);
    int w = 0, h = 0;
    std::vector<uint8_t> px = render->capture(w, h);
    // The sizes are asserted because at() computes its index from kWidth and kHeight and would
    // land on wrong pixels, or outside the buffer, at another size.
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    checkCommonLayout(px);
  }
}

}  // namespace
}  // namespace engine
