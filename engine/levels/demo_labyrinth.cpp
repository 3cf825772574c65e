/*
 * Builds a fixed showcase maze in the engine's active scene and dresses it with lights, particles,
 * a looping tracer, decals, props and a camera. The maze comes first, because its markers place
 * the lamp glows and its cell size places nearly everything else. Most positions are a grid cell
 * plus an offset in metres, so editing the rows means checking the cells named in the builder.
 * DemoTracer then moves its own object each frame, while the returned struct gives the caller the
 * maze and the camera.
 */
#include "engine/levels/demo_labyrinth.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/decal.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DemoTracer::update() {
  float length = Vector3::distance(from, to);
  // Guards the divisions below: a path without length or a speed of 0 leaves the object where it
  // is.
  if (length < 1e-3f || speed <= 0.0f) return;
  // One cycle is the flight plus the pause. A 20 m path at 10 m/s with a 1 s pause repeats every 3
  // s: at t = 1 the object is halfway, and from t = 2 it waits at its last position with the trail
  // switched off.
  float cycle = length / speed + std::max(0.0f, pause);
  float t = std::fmod(Time::time() + phase, cycle);
  auto* trail = getComponent<TrailRenderer>();
  bool flying = t < length / speed;
  if (trail) trail->emitting = flying;
  if (flying) transform().setPosition(Vector3::lerp(from, to, t * speed / length));
}

void DemoTracer::reflect(TypeBuilder<DemoTracer>& t) {
  t.field("from", &DemoTracer::from);
  t.field("to", &DemoTracer::to);
  t.field("speed", &DemoTracer::speed);
  t.field("pause", &DemoTracer::pause);
  t.field("phase", &DemoTracer::phase);
}

// Fifteen rows of fifteen symbols, with the first row at the far, high-z end. The list is built on
// the first call and lives until the program ends, so the returned reference stays valid.
const std::vector<std::string>& demoLabyrinthRows() {
  static const std::vector<std::string> rows = {
      "###############",
      "#%%%%%rEr%%%%%#",
      "#%...%%.%%...%#",
      "#%.c.%l.l%.b.%#",
      "#%...%%.%%...%#",
      "#%%.%%%l%%%.%%#",
      "##....c.b....##",
      "###.###.###.###",
      "#c..#.....#.b.#",
      "#.=.=.=.=.=.=.#",
      "#...#c.l.#..H.#",
      "###.###.###.###",
      "#X..b.l.l.c..A#",
      "#######P#######",
      "###############",
  };
  return rows;
}

DemoLabyrinth buildDemoLabyrinth(Engine& engine) {
  DemoLabyrinth demo;
  Scene& scene = engine.activeScene();

  GameObject* settingsObj = engine.createGameObject("RenderSettings", &scene);
  auto* settings = settingsObj->addComponent<RenderSettings>();
  settings->ambientColor = {0.27f, 0.31f, 0.40f, 1};
  settings->ambientIntensity = 0.6f;
  settings->fogMode = FogMode::ExponentialSquared;
  settings->fogColor = {0.045f, 0.05f, 0.06f, 1};
  settings->fogDensity = 0.022f;

  MazeDesc desc;
  desc.name = "DemoLabyrinth";
  desc.rows = demoLabyrinthRows();
  demo.maze = buildMaze(engine, scene, desc);
  const float cs = desc.cellSize;
  const int rows = static_cast<int>(desc.rows.size());
  // Centre of column c and row r at height y. Rows count down from the top of the text while z
  // grows upwards, hence the flip: with 15 rows, row 14 is centred at z = 0.5 cells and row 0 at
  // 14.5.
  auto cell = [&](int c, int r, float y) { return Vector3{(c + 0.5f) * cs, y, (rows - r - 0.5f) * cs}; };

  // Cold grey light from above, as if through shafts; the lamps do the rest.
  GameObject* sun = engine.createGameObject("Cold Fill", &scene);
  sun->transform().setEulerAngles({55, -30, 0});
  auto* fill = sun->addComponent<Light>();
  fill->type = LightType::Directional;
  fill->color = {0.62f, 0.7f, 0.85f, 1};
  fill->intensity = 0.3f;

  // A glow under every lamp fixture.
  auto amberGlow = Material::load("materials/glow_amber.json");
  auto redGlow = Material::load("materials/glow_red.json");
  // Only the symbols l and r get a glow, amber and red. The two materials are loaded once before
  // the loop and shared by the sprites.
  for (const MazeMarker& m : demo.maze.markers) {
    if (m.symbol != 'l' && m.symbol != 'r') continue;
    GameObject* g = engine.createGameObject("Lamp Glow", &scene);
    g->transform().setPosition(m.position + Vector3{0, desc.wallHeight - 0.25f, 0});
    auto* s = g->addComponent<SpriteRenderer>();
    s->material = m.symbol == 'l' ? amberGlow : redGlow;
    s->size = {1.6f, 1.6f};
  }

  // Sparks falling from a broken fixture over the first crossing.
  GameObject* sparks = engine.createGameObject("Sparks", &scene);
  sparks->transform().setPosition(cell(7, 10, desc.wallHeight - 0.3f) + Vector3{1.3f, 0, 0.5f});
  sparks->transform().setEulerAngles({90, 0, 0});  // forward points down
  auto* ps = sparks->addComponent<ParticleSystem>();
  ps->material = Material::load("materials/spark.json");
  ps->looping = true;
  ps->duration = 2.0f;
  ps->emissionRate = 60.0f;
  ps->bursts = {{0.0f, 25}, {1.1f, 15}};
  ps->startLifetime = 0.9f;
  ps->startSpeed = 2.5f;
  ps->startSize = 0.2f;
  ps->coneAngle = 40.0f;
  ps->gravityModifier = 1.0f;
  ps->startColor = {1.0f, 0.85f, 0.5f, 1};
  ps->endColor = {1.0f, 0.3f, 0.05f, 0};
  ps->randomSeed = 7;

  // Dust drifting in the lamp light near the start.
  GameObject* dust = engine.createGameObject("Dust", &scene);
  dust->transform().setPosition(cell(7, 11, 2.2f));
  auto* dps = dust->addComponent<ParticleSystem>();
  dps->material = Material::load("materials/smoke.json");
  dps->looping = true;
  dps->duration = 4.0f;
  dps->emissionRate = 6.0f;
  dps->bursts = {{0.0f, 12}};
  dps->shape = ParticleShape::Sphere;
  dps->shapeRadius = 1.6f;
  dps->startLifetime = 4.0f;
  dps->startSpeed = 0.15f;
  dps->startSize = 1.4f;
  dps->sizeOverLifetimeEnd = 1.8f;
  dps->startColor = {0.6f, 0.58f, 0.55f, 0.18f};
  // Differs from the start colour only in alpha, so the dust fades out without changing tint.
  dps->endColor = {0.6f, 0.58f, 0.55f, 0.0f};
  dps->randomSeed = 11;

  // A tracer round flying across the corridor just ahead of the player.
  GameObject* tracer = engine.createGameObject("Tracer", &scene);
  auto* tr = tracer->addComponent<TrailRenderer>();
  tr->material = Material::load("materials/tracer.json");
  tr->time = 0.08f;
  tr->startWidth = 0.06f;
  tr->endWidth = 0.0f;
  tr->startColor = {1.0f, 0.9f, 0.6f, 1};
  tr->endColor = {1.0f, 0.5f, 0.1f, 0};
  tr->minVertexDistance = 0.2f;
  auto* fly = tracer->addComponent<DemoTracer>();
  fly->from = cell(1, 12, 2.3f);
  // Both ends lie in row 12, so the flight runs twelve cells along x and sinks 0.4 m on the way.
  fly->to = cell(13, 12, 1.9f);
  fly->phase = 1.0f;  // one second in, it crosses the player's view
  // DemoTracer sets the position only while flying, so without this the object would sit at the
  // origin if its first update fell into a pause.
  tracer->transform().setPosition(fly->from);

  // A red laser tripwire across the corridor ahead.
  GameObject* laser = engine.createGameObject("Tripwire", &scene);
  auto* line = laser->addComponent<LineRenderer>();
  line->material = Material::load("materials/laser.json");
  // The beam is 3.9 m wide, given in metres around the cell centre, so it does not follow a change
  // of cellSize.
  line->positions = {cell(7, 10, 0.35f) + Vector3{-1.95f, 0, 0}, cell(7, 10, 0.35f) + Vector3{1.95f, 0, 0}};
  line->setWidth(0.025f);
  line->setColor({1.0f, 0.12f, 0.08f, 1});

  // Decals: blood on the floor, bullet holes on the west wall of the start corridor, a paint
  // mark left by a player.
  auto decal = [&](const char* name, const char* material, const Vector3& pos, const Vector3& intoSurface,
                   const Vector3& up, Vector2 size, float spin) {
    GameObject* d = engine.createGameObject(name, &scene);
    d->transform().setPosition(pos);
    // The look rotation points the decal's forward axis into the surface. The spin is multiplied
    // on the right, so it acts in the decal's own space and turns the picture within the surface
    // without tilting it.
    d->transform().setRotation(Quaternion::lookRotation(intoSurface, up) *
                               Quaternion::angleAxis(spin, Vector3::forward()));
    auto* dc = d->addComponent<Decal>();
    dc->material = Material::load(material);
    dc->size = size;
  };
  // Floor decals look straight down, so they pass forward as the up hint; a vertical one would be
  // parallel to the view direction and leave the rotation undefined.
  decal("Blood", "materials/blood_decal.json", cell(7, 12, 0.0f) + Vector3{0.9f, 0, 0.6f}, Vector3::down(),
        Vector3::forward(), {1.8f, 1.8f}, 30.0f);
  decal("Blood", "materials/blood_decal.json", cell(7, 9, 0.0f) + Vector3{-0.9f, 0, 0.3f}, Vector3::down(),
        Vector3::forward(), {1.2f, 1.2f}, 120.0f);
  // The south face of the wall east of the corridor opening, facing the start.
  const float southFaceZ = (rows - 12) * cs;
  // Row 12 covers z from 2 to 3 cells, so southFaceZ is where the wall of row 11 begins. The holes
  // run 0.38 m apart in x, and (i * 7) % 3 cycles through 0, 1, 2, giving heights of 1.1, 1.37 and
  // 1.64 m so they do not form a straight line.
  for (int i = 0; i < 6; ++i) {
    Vector3 p{8 * cs + 0.6f + 0.38f * i, 1.1f + 0.27f * ((i * 7) % 3), southFaceZ};
    decal("Bullet Hole", "materials/bullet_hole.json", p, Vector3::forward(), Vector3::up(), {0.22f, 0.22f},
          37.0f * i);
  }
  decal("Spray Mark", "materials/paint_mark.json", {6 * cs + 1.9f, 1.9f, southFaceZ}, Vector3::forward(),
        Vector3::up(), {1.3f, 1.3f}, 0.0f);

  // Crates and barrels pushed against the corridor walls, where the player will look for cover.
  auto prop = [&](const char* name, const char* tag, std::shared_ptr<Mesh> mesh, const char* material,
                  const Vector3& pos, const Vector3& scale, float yaw) {
    GameObject* p = engine.createGameObject(name, &scene);
    p->setTag(tag);
    p->transform().setPosition(pos);
    p->transform().setLocalScale(scale);
    p->transform().setEulerAngles({0, yaw, 0});
    p->addComponent<MeshFilter>()->mesh = std::move(mesh);
    auto* mr = p->addComponent<MeshRenderer>();
    mr->isStatic = true;
    mr->material = Material::load(material);
  };
  // The two side edges of column 7, the main corridor; props are set in from them by roughly half
  // their width.
  const float westX = 7 * cs, eastX = 8 * cs;
  prop("Crate", "Boxes", Primitives::cube(), "materials/wood_crate.json", {westX + 0.8f, 0.65f, cell(7, 10, 0).z + 0.6f},
       {1.3f, 1.3f, 1.3f}, 8.0f);
  // Stacked on the crate before it: that one is 1.3 high and this one 0.9, so the centre sits at
  // 1.3 + 0.45 = 1.75. Changing either scale means changing this height.
  prop("Crate", "Boxes", Primitives::cube(), "materials/wood_crate.json", {westX + 0.75f, 1.75f, cell(7, 10, 0).z + 0.5f},
       {0.9f, 0.9f, 0.9f}, 31.0f);
  prop("Crate", "Boxes", Primitives::cube(), "materials/wood_crate.json", {westX + 0.7f, 0.55f, cell(7, 10, 0).z - 0.9f},
       {1.1f, 1.1f, 1.1f}, -12.0f);
  prop("Barrel", "Barrel", Primitives::cylinder(), "materials/barrel.json", {eastX - 0.45f, 0.45f, cell(7, 9, 0).z + 0.4f},
       {0.6f, 0.45f, 0.6f}, 0.0f);
  prop("Barrel", "Barrel", Primitives::cylinder(), "materials/barrel.json", {eastX - 0.5f, 0.45f, cell(7, 9, 0).z - 0.4f},
       {0.6f, 0.45f, 0.6f}, 70.0f);
  prop("Barrel", "Barrel", Primitives::cylinder(), "materials/barrel.json", {westX + 0.5f, 0.45f, cell(7, 7, 0).z},
       {0.6f, 0.45f, 0.6f}, 20.0f);

  // The player's eye at the start, looking north down the main corridor.
  GameObject* camObj = engine.createGameObject("Main Camera", &scene);
  camObj->setTag("MainCamera");
  camObj->transform().setPosition(cell(7, 13, 1.7f) + Vector3{0.9f, 0, 0.9f});
  // The eye stands 0.9 m east of the cell centre, so the yaw of -7 turns the view slightly back
  // west across the corridor.
  camObj->transform().setEulerAngles({2, -7, 0});
  auto* cam = camObj->addComponent<Camera>();
  cam->fieldOfView = 65.0f;
  cam->farClipPlane = 120.0f;
  // Matching the fog colour lets distant geometry fade into the background without a visible edge.
  cam->backgroundColor = settings->fogColor;
  demo.camera = cam;
  return demo;
}

}  // namespace engine
