// The level builder: text rows to walls, floors, ceilings, props, lamps and markers; faces only
// where a player can see them; grid coordinates; navmesh sources; and a clear refusal of
// unusable descriptions.
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/levels/maze_level.h"
#include "engine/levels/nav_geometry_source.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "level_test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Looks at direct children only and keeps their order. A prefix is enough because chunked pieces
// carry their chunk in the name, as in "Walls 0,0"; "MetalWalls" does not match "Walls".
std::vector<GameObject*> childrenNamed(GameObject* root, std::string_view prefix) {
  std::vector<GameObject*> out;
  for (int i = 0; i < root->childObjectCount(); ++i)
    if (root->childObject(i)->name().starts_with(prefix)) out.push_back(root->childObject(i));
  return out;
}

TEST(MazeBuilder, BuildsOnlyTheFacesAPlayerCanSee) {
  struct Case {
    const char* label;
    std::vector<std::string> rows;
    int wallFaces;
    int floorCells;
  };
  // A face is counted for each side where a floor cell meets a wall. The corridor has three above,
  // three below and one at each end, so 8. In the ragged maze the short middle row leaves nothing
  // to the right of its last floor cell, so the count is 2 + 2 + 1 = 5.
  const Case cases[] = {
      {"one room", {"###", "#.#", "###"}, 4, 1},
      {"corridor", {"#####", "#...#", "#####"}, 8, 3},
      // Walls towards nothing (outside the level) get no faces; nor do walls between walls.
      {"open side", {"    ", " #. ", "    "}, 1, 1},
      {"solid block", {"###", "###"}, 0, 0},
      {"ragged rows", {"####", "#..", "####"}, 5, 2},
  };
  for (const Case& c : cases) {
    LevelTestWorld w;
    LogCapture log;
    MazeBuildResult r = w.build(c.rows);
    ASSERT_NE(r.root, nullptr) << c.label;
    EXPECT_EQ(r.wallFaces, c.wallFaces) << c.label;
    EXPECT_EQ(r.floorCells, c.floorCells) << c.label;
  }
}

// Steps a little way from each wall face along its normal and asks the level which cell that is. A
// normal turned the wrong way would land inside the wall and fail the walkable check.
TEST(MazeBuilder, WallFacesPointIntoTheFloorCellsTheyBound) {
  LevelTestWorld w;
  MazeBuildResult r = w.build({"#####", "#.#.#", "#...#", "#####"});
  auto* level = r.root->getComponent<MazeLevel>();
  ASSERT_NE(level, nullptr);
  int checked = 0;
  for (GameObject* walls : childrenNamed(r.root, "Walls")) {
    const Mesh& m = *walls->getComponent<MeshFilter>()->mesh;
    // Each quad takes six indices, so a stride of six visits the first triangle of each.
    for (size_t i = 0; i + 5 < m.indices().size(); i += 6) {
      const Vertex& a = m.vertices()[m.indices()[i]];
      // Wall tops share the mesh with the faces but point up, and the cell above them is the wall
      // itself.
      if (std::abs(a.normal.y) > 0.5f) continue;  // wall tops
      Vector3 centre{};
      // The middle of a triangle lies well away from the cell's edges, so the small step along the
      // normal cannot end in a neighbouring column or row.
      for (int k = 0; k < 3; ++k) centre += m.vertices()[m.indices()[i + k]].position;
      centre = centre / 3.0f;
      int col = 0, row = 0;
      ASSERT_TRUE(level->worldToCell(centre + a.normal * 0.2f, col, row));
      EXPECT_TRUE(level->isWalkable(col, row)) << "face at " << centre.x << "," << centre.z;
      ++checked;
    }
  }
  // Also guards against a loop that skipped everything: with no face checked, the expectations
  // above would pass unnoticed.
  EXPECT_EQ(checked, r.wallFaces);  // one triangle of each face looked at
}

TEST(MazeBuilder, GeometryIsStaticGroupedInChunksAndTaggedBySurface) {
  LevelTestWorld w;
  std::vector<std::string> rows(10, "#........#");
  rows.front() = rows.back() = "##########";
  // The three metal cells are columns 1 to 3 of row 4. They share one chunk, hence the single
  // "MetalWalls" object expected below.
  rows[4] = "#===.....#";
  MazeBuildResult r = w.build(rows);
  // 10x10 cells in chunks of 4: chunks 0..2 on each axis.
  auto floors = childrenNamed(r.root, "Floor");
  // Ten cells split as 4 + 4 + 2 on each axis, and each of the 3 x 3 chunks contains some floor.
  EXPECT_EQ(floors.size(), 9u);
  auto metal = childrenNamed(r.root, "MetalWalls");
  ASSERT_EQ(metal.size(), 1u);
  EXPECT_EQ(metal[0]->tag(), "Metal");
  for (GameObject* f : floors) {
    auto* mr = f->getComponent<MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    EXPECT_TRUE(mr->isStatic);
    EXPECT_NE(mr->material, nullptr);
  }
  EXPECT_EQ(childrenNamed(r.root, "Ceiling").size(), 9u);
}

TEST(MazeBuilder, MarkersPropsAndLampsComeFromTheirCharacters) {
  LevelTestWorld w;
  MazeBuildResult r = w.build({"#######", "#P.cbH#", "#l.r.?#", "#######"});
  ASSERT_NE(r.root, nullptr);
  auto* level = r.root->getComponent<MazeLevel>();
  // Cell (1, 1) of a 4-row maze: x = 1.5 cells, z = (4 - 1 - 0.5) cells.
  ASSERT_EQ(level->markers('P').size(), 1u);
  // With cells 4 units wide, 1.5 cells is x = 6 and 2.5 cells is z = 10. Row 0 is the far row, so
  // z falls as the row number grows.
  EXPECT_EQ(level->markers('P')[0].position, (Vector3{6, 0, 10}));
  EXPECT_EQ(childrenNamed(r.root, "PlayerStart").size(), 1u);
  EXPECT_EQ(childrenNamed(r.root, "Hostage").size(), 1u);
  EXPECT_EQ(childrenNamed(r.root, "Marker_?").size(), 1u);
  auto crates = childrenNamed(r.root, "Crate");
  ASSERT_FALSE(crates.empty());
  EXPECT_EQ(crates[0]->tag(), "Boxes");
  EXPECT_GT(crates[0]->transform().position().y, 0.5f) << "stands on the floor";
  EXPECT_EQ(childrenNamed(r.root, "Barrel")[0]->tag(), "Barrel");
  std::vector<Light*> lights = r.root->getComponentsInChildren<Light>();
  ASSERT_EQ(lights.size(), 2u);
  int red = 0;
  // Adds one for a light with almost no green, which tells the red lamp from the ordinary one.
  for (Light* l : lights) red += l->color.g < 0.2f;
  EXPECT_EQ(red, 1);
  // Props and lamps are recorded as markers too: P, c, b, H, l, r and ?.
  EXPECT_EQ(r.markers.size(), 7u);
}

TEST(MazeBuilder, CellCoordinatesRoundTripThroughTheWorld) {
  LevelTestWorld w;
  MazeDesc d = LevelTestWorld::desc({"#####", "#...#", "#...#", "#####"});
  d.origin = {100, 0, -50};
  d.cellSize = 3;
  MazeBuildResult r = buildMaze(w.engine, w.engine.activeScene(), d);
  auto* level = r.root->getComponent<MazeLevel>();
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 5; ++col) {
      int c = -1, rr = -1;
      // The cells are 3 wide, so 1.2 off the centre is still inside the 1.5 half width. The uneven
      // offset shows that any point of a cell maps back to it, not just its centre.
      ASSERT_TRUE(level->worldToCell(level->cellCenter(col, row) + Vector3{1.2f, 0, -1.2f}, c, rr));
      EXPECT_EQ(c, col);
      EXPECT_EQ(rr, row);
    }
  int c = 0, rr = 0;
  // The maze starts at x = 100, so 99 is just outside it. Reading a symbol outside the grid gives
  // a space, the same as void, so callers may look past the edge.
  EXPECT_FALSE(level->worldToCell({99, 0, 0}, c, rr));
  EXPECT_EQ(level->at(-1, 0), ' ');
  EXPECT_EQ(level->at(2, 9), ' ');
}

TEST(MazeBuilder, NavGeometryHoldsFloorsWallsAndPropsInWorldSpace) {
  LevelTestWorld w;
  MazeDesc d = LevelTestWorld::desc({"####", "#.c#", "####"});
  d.origin = {10, 0, 0};
  MazeBuildResult r = buildMaze(w.engine, w.engine.activeScene(), d);
  std::vector<Vector3> v;
  std::vector<int> idx;
  NavGeometrySource::collectAll(w.engine, v, idx);
  // Everything but the ceiling (two floor cells) and the wall tops (ten wall cells).
  EXPECT_EQ(static_cast<int>(idx.size() / 3), r.triangles - 2 * 2 - 10 * 2);
  // The box must start out empty: if it began at the world origin, the smallest x would be 0 and
  // not 14.
  Aabb b;
  for (int i : idx) b.encapsulate(v[static_cast<size_t>(i)]);
  // The origin's x of 10 plus one 4-unit wall cell gives 14; local coordinates would give 4.
  EXPECT_NEAR(b.min.x, 14.0f, 1e-4f);  // the inner faces of the first wall column
  EXPECT_NEAR(b.min.y, 0.0f, 1e-4f);
  EXPECT_NEAR(b.max.y, 4.0f, 1e-4f);
}

TEST(MazeBuilder, RefusesUnusableDescriptionsWithAClearError) {
  LevelTestWorld w;
  struct Case {
    MazeDesc desc;
    const char* fragment;
  };
  MazeDesc empty;
  MazeDesc flat;
  flat.rows = {"#.#"};
  flat.wallHeight = 0;
  for (const Case& c : {Case{empty, "has no rows"}, Case{flat, "must be positive"}}) {
    LogCapture log;
    // A refusal must leave no half-built objects in the engine, so the count is taken before the
    // call and compared after it.
    size_t before = w.engine.objectCount();
    MazeBuildResult r = buildMaze(w.engine, w.engine.activeScene(), c.desc);
    EXPECT_EQ(r.root, nullptr);
    EXPECT_EQ(log.countContaining(c.fragment), 1);
    EXPECT_EQ(w.engine.objectCount(), before);
  }
}

// Another legend gives the same rows other names, tags, walls and props: nothing of the game
// is built in.
TEST(MazeBuilder, TheLegendNamesTagsAndShapesWhatIsBuilt) {
  LevelTestWorld w;
  MazeDesc d;
  d.rows = {"OOOOO", "O_s_O", "O_?tO", "OOOOO"};
  d.legend.voidSymbols = " ";
  d.legend.floorSymbols = "_";
  // Of the four strings in a surface, the second becomes the object's name and the third its tag,
  // as the checks on "Rock" and "Stone" show.
  d.legend.walls = {{'O', {"rock", "Rock", "Stone", ""}}};
  d.legend.floor = {"floor", "Sand", "Soft", ""};
  d.legend.markers = {{'s', "Start"}};
  d.legend.otherMarkerPrefix = "Spot_";
  MazeProp torch;
  torch.symbol = 't';
  torch.shape = MazePropShape::Lamp;
  torch.surface = {"torch", "Torch", "", ""};
  torch.lightColor = {0.2f, 0.4f, 1.0f, 1.0f};
  d.legend.props = {torch};
  MazeBuildResult r = buildMaze(w.engine, w.engine.activeScene(), d);
  ASSERT_NE(r.root, nullptr);
  // Cells holding a marker or a prop still get a floor: two rows of three.
  EXPECT_EQ(r.floorCells, 6);
  ASSERT_FALSE(childrenNamed(r.root, "Rock").empty());
  EXPECT_EQ(childrenNamed(r.root, "Rock")[0]->tag(), "Stone");
  EXPECT_EQ(childrenNamed(r.root, "Sand")[0]->tag(), "Soft");
  EXPECT_EQ(childrenNamed(r.root, "Start").size(), 1u);
  EXPECT_EQ(childrenNamed(r.root, "Spot_?").size(), 1u);
  // "Walls" is the name the project's legend gives, so finding it here would mean the name is
  // fixed in the builder.
  EXPECT_TRUE(childrenNamed(r.root, "Walls").empty());
  std::vector<Light*> lights = r.root->getComponentsInChildren<Light>();
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_FLOAT_EQ(lights[0]->color.b, 1.0f);
  auto* level = r.root->getComponent<MazeLevel>();
  EXPECT_EQ(level->cell(0, 0), MazeCell::Wall);
  EXPECT_TRUE(level->isWalkable(1, 1));
  EXPECT_EQ(level->allMarkers().size(), 3u);  // s, ? and t; '_' is plain floor
}

// The demo labyrinth is a scene file; it builds headless with every marker and a camera on a
// walkable cell, and its effects run without a window.
TEST(DemoLabyrinth, TheSceneFileBuildsWithEveryMarkerAndACamera) {
  LevelTestWorld w;
  // The capture has to exist before loading starts, or messages from the build would be missed.
  LogCapture log;
  ASSERT_TRUE(loadDemoLabyrinth(w.engine));
  EXPECT_EQ(log.countLevel(LogLevel::Error), 0);
  EXPECT_EQ(log.countLevel(LogLevel::Warning), 0);
  auto* level = w.engine.findObjectOfType<MazeLevel>();
  ASSERT_NE(level, nullptr);
  for (char m : {'P', 'E', 'H', 'X', 'A'}) EXPECT_EQ(level->markers(m).size(), 1u) << m;
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  int col = 0, row = 0;
  // The position is resolved to a cell first; the walkable check would mean nothing for a camera
  // outside the grid.
  ASSERT_TRUE(level->worldToCell(camera->transform().position(), col, row));
  EXPECT_TRUE(level->isWalkable(col, row));
  bool directional = false;
  for (Light* l : w.engine.findObjectsOfType<Light>()) directional |= l->type == LightType::Directional;
  EXPECT_TRUE(directional) << "lightType is read from the file";
  // Half a second of frames, with no expectation beyond running through them.
  for (int i = 0; i < 30; ++i) w.engine.tick(1.0f / 60.0f);
}

}  // namespace
}  // namespace engine
