// The navmesh cache: a level loaded again skips the bake, a changed level is baked again, and a
// damaged cache file is never trusted.
#include "engine/nav/nav_mesh_cache.h"

#include "engine/nav/nav_mesh.h"

#include "nav_test_maze.h"
#include "nav_test_world.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using engine::NavBakeSource;
using engine::NavMesh;
using engine::NavMeshPath;
using navtest::TestMaze;

// Loads small mazes in new worlds that share only a cache folder, and tells from lastBake() and
// bakeCount() whether the mesh was baked or reused. Comparing the corners of the same walk from S
// to G shows whether a reused mesh is the right one. The tests then damage the stored file, turn
// the folder off to leave only the cache in memory, and try awkward scene names.
const TestMaze kLevel{{
    "#######",
    "#S....#",
    "#.###.#",
    "#....G#",
    "#######",
}};

// The same level with one more wall.
const TestMaze kChangedLevel{{
    "#######",
    "#S....#",
    "#.###.#",
    "#..#.G#",
    "#######",
}};

// Each test has a temporary folder of its own, so no file from another test or an earlier run can
// turn a bake into a cache hit.
class NavMeshCaching : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hollowrun-navcache-XXXXXX").string();
    // mkdtemp() replaces the X characters in place, which is why it gets the string's own buffer
    // and cacheDir is set only afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    cacheDir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(cacheDir); }

  // Holds copies of all that a test compares, because the world and its log are gone when load()
  // returns.
  struct Load {
    NavBakeSource source;
    int bakes;
    std::vector<engine::Vector3> corners;
    int damagedWarnings;
  };
  // Loads `maze` in a fresh world (a new run of the game) sharing the cache folder.
  Load load(const TestMaze& maze) {
    engine::testing::World world;
    engine::NavMeshSystem& nav = navtest::installNavigation(world);
    // Has to come before bakeNow(), which looks into the cache first and stores a new bake there.
    nav.setCacheDir(cacheDir);
    navtest::buildTestMaze(world.engine(), maze);
    EXPECT_TRUE(nav.bakeNow("Level 1"));
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::calculatePath(*maze.find('S'), *maze.find('G'), NavMesh::AllAreas, path));
    // The system is new on each load, so a count of 0 means that this load baked nothing at all.
    return {nav.lastBake().source, nav.bakeCount(), path.corners(),
            world.log().countContaining("is damaged")};
  }
  // A directory is listed in no particular order, so the tests use the first entry only after
  // checking that there is just one.
  std::vector<std::filesystem::path> cacheFiles() const {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(cacheDir)) out.push_back(e.path());
    return out;
  }

  std::filesystem::path cacheDir;
};

TEST_F(NavMeshCaching, ASecondLoadOfAnUnchangedLevelSkipsTheBake) {
  Load first = load(kLevel);
  EXPECT_EQ(first.source, NavBakeSource::Baked);
  EXPECT_EQ(first.bakes, 1);
  ASSERT_EQ(cacheFiles().size(), 1u);
  // rfind() with position 0 can only match at the start, so this is a prefix test. The space in
  // "Level 1" has become an underscore.
  EXPECT_EQ(cacheFiles()[0].filename().string().rfind("Level_1-", 0), 0u) << "named after the scene, safely";

  Load second = load(kLevel);
  EXPECT_EQ(second.source, NavBakeSource::DiskCache);
  EXPECT_EQ(second.bakes, 0);
  EXPECT_EQ(second.corners, first.corners) << "the cached mesh is the baked one";

  Load changed = load(kChangedLevel);
  EXPECT_EQ(changed.source, NavBakeSource::Baked);
  EXPECT_EQ(changed.bakes, 1);
  // The new wall closes the lower way round the block, so the walk has to take the upper one.
  // Reusing the old mesh would give the old corners.
  EXPECT_NE(changed.corners, first.corners);
  EXPECT_EQ(cacheFiles().size(), 1u) << "the level's old bake is removed";
}

TEST_F(NavMeshCaching, ADamagedCacheFileIsBakedAgain) {
  Load first = load(kLevel);
  ASSERT_EQ(cacheFiles().size(), 1u);
  const std::filesystem::path file = cacheFiles()[0];
  // The size of the good file, measured once: it places the damage and is what each rewritten file
  // must match.
  const auto size = std::filesystem::file_size(file);
  struct Damage {
    const char* what;
    void (*apply)(const std::filesystem::path&, uintmax_t);
  };
  const Damage damages[] = {
      {"cut short",
       [](const std::filesystem::path& f, uintmax_t n) { std::filesystem::resize_file(f, n / 2); }},
      {"a flipped byte",
       [](const std::filesystem::path& f, uintmax_t n) {
         // Opening for both reading and writing keeps the contents; writing alone would empty the
         // file.
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekg(static_cast<std::streamoff>(n - 10));
         char c = 0;
         io.read(&c, 1);
         // XOR with a value other than zero changes the byte whatever it was, so the damage never
         // depends on the contents.
         c = static_cast<char>(c ^ 0x5a);
         // Reading moved the position on by one, and a file stream needs a seek between reading
         // and writing.
         io.seekp(static_cast<std::streamoff>(n - 10));
         io.write(&c, 1);
       }},
      {"not a cache file at all",
       [](const std::filesystem::path& f, uintmax_t) { std::ofstream(f, std::ios::trunc) << "hello"; }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Each round starts from an intact file, because the load in the round before has written it
    // anew.
    d.apply(file, size);
    Load again = load(kLevel);
    EXPECT_EQ(again.source, NavBakeSource::Baked);
    EXPECT_EQ(again.damagedWarnings, 1);
    EXPECT_EQ(again.corners, first.corners);
    EXPECT_EQ(std::filesystem::file_size(file), size) << "the bake rewrote the file";
  }
}

TEST(NavMeshMemoryCache, ALevelLoadedAgainInTheSameRunIsNotBakedAgain) {
  engine::testing::World world;
  engine::NavMeshSystem& nav = navtest::installNavigation(world);
  // An empty path switches the files off, which leaves the memory cache as the only place a second
  // load can come from.
  nav.setCacheDir({});
  navtest::buildTestMaze(world.engine(), kLevel);
  ASSERT_TRUE(nav.bakeNow("Level1"));
  EXPECT_EQ(nav.lastBake().source, NavBakeSource::Baked);
  // Drops the mesh in use but not the remembered copy, so the next bakeNow() has something to
  // find.
  nav.clearMesh();
  EXPECT_FALSE(NavMesh::isReady());
  ASSERT_TRUE(nav.bakeNow("Level1"));
  EXPECT_EQ(nav.lastBake().source, NavBakeSource::MemoryCache);
  EXPECT_EQ(nav.bakeCount(), 1);
  EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "navcache")) << "no folder, no files";
}

TEST(NavMeshCacheFiles, SceneNamesNeverLeaveTheFolder) {
  engine::NavMeshCache cache("/tmp/navcache");
  for (const char* name : {"../../etc/passwd", "/abs/path", "a\\b", "", "Level 1"}) {
    SCOPED_TRACE(name);
    std::filesystem::path file = cache.fileFor(name, 0x1234);
    // An equal parent folder means that no separator of the name got through as part of the path,
    // neither an absolute one nor a climbing one.
    EXPECT_EQ(file.parent_path(), std::filesystem::path("/tmp/navcache"));
    EXPECT_EQ(file.filename().string().find(".."), std::string::npos);
  }
}

}  // namespace
