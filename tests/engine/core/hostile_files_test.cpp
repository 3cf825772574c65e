// Scene and prefab files written to break the loader — by mistake or on purpose — fail fast with
// one clear error naming the file, in bounded time and memory, and the game goes on.
#include "engine/core/log.h"
#include "engine/io/scene_loader.h"
#include "engine/testing/world.h"
#include "probes.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using engine::testing::World;

namespace {

enum class Mode { Force, Impulse };

}  // namespace

// The specialisation has to stand outside the anonymous namespace, which is why that namespace is
// closed here and reopened below. It also has to come before EnumHolder, whose reflected field is
// of type Mode.
template <>
struct engine::EnumNames<Mode> {
  static const std::vector<std::string>* names() {
    // The position in the list is the enum value: 0 is "Force" and 1 is "Impulse". A new value of
    // Mode needs its name at the matching place, and the "0..1" in the expected error of the enum
    // case then changes too. The list is static, so the returned pointer stays valid.
    static const std::vector<std::string> n{"Force", "Impulse"};
    return &n;
  }
};

namespace {

// Gives the enum case a component to load: the scene names it by kTypeName and sets "mode" to 7,
// which neither value of Mode has.
class EnumHolder : public engine::Behaviour {
 public:
  Mode mode = Mode::Force;
  static constexpr const char* kTypeName = "EnumHolder";
  static void reflect(engine::TypeBuilder<EnumHolder>& t) { t.field("mode", &EnumHolder::mode); }
};

// The cases use Holder from the probe types ("numbers", "count") as well as EnumHolder, so both
// registrations are needed. Without them a scene would fail on an unknown type instead of on the
// fault under test.
void registerHostileTypes() {
  probes::registerProbeTypes();
  engine::TypeRegistry::instance().add<EnumHolder, engine::Behaviour>();
}

// Sanitizer builds run several times slower; the bounds are about orders of magnitude.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kTimeBound = 10.0;
#else
constexpr double kTimeBound = 1.0;
#endif
// Limits the growth between two readings of residentMb, not the size of the whole process.
constexpr long kMemoryBoundMb = 200;

long residentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  // The second number in statm is the resident size in pages, so it is multiplied by the page
  // size: 25600 pages of 4096 bytes give 100.
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

struct HostileCase {
  const char* what;
  // Files beside the scene; "$DIR" in any text is the folder they are written to.
  std::map<std::string, std::string> files;
  std::string scene;
  const char* error;  // the one line that must say what is wrong
};

// Opens all the brackets, then closes them: nested(3) is "[[[]]]". The text is valid JSON, so
// depth is the only thing wrong with it.
std::string nested(int levels) {
  return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

// A prefab whose every level holds `width` instances of the next: width^depth objects.
std::map<std::string, std::string> fanOut(int width, int depth) {
  std::map<std::string, std::string> files;
  // Each level is one file, however many objects it stands for. fanOut(40, 3) writes only four
  // files, fan0 to fan3, but they expand to 40 * 40 * 40 = 64000 leaves, plus 1 + 40 + 1600
  // objects above them.
  for (int level = 0; level < depth; ++level) {
    std::string children;
    for (int i = 0; i < width; ++i)
      children +=
          std::string(i ? "," : "") + R"({"prefab": "$DIR/fan)" + std::to_string(level + 1) + R"(.json"})";
    files["fan" + std::to_string(level) + ".json"] = R"({"name": "Fan", "children": [)" + children + "]}";
  }
  // The last file has no children and ends the chain. Without it the deepest instances would name
  // a file that does not exist, and the case would test a missing prefab instead.
  files["fan" + std::to_string(depth) + ".json"] = R"({"name": "Leaf"})";
  return files;
}

// Each error text is a part of the message the loader must log, so rewording a message or changing
// a limit there means changing it here. The number 4294967296 is 2^32: cut to 32 bits it would
// become 0, a valid layer and a valid count, so these cases show that the range is checked before
// any narrowing.
const HostileCase kCases[] = {
    {"a prefab that includes itself twice",
     {{"self.json",
       R"({"name": "S", "children": [{"prefab": "$DIR/self.json"}, {"prefab": "$DIR/self.json"}]})"}},
     R"({"objects": [{"prefab": "$DIR/self.json"}]})",
     "includes itself"},
    {"two prefabs that include each other",
     {{"a.json", R"({"name": "A", "children": [{"prefab": "$DIR/b.json"}]})"},
      {"b.json", R"({"name": "B", "children": [{"prefab": "$DIR/a.json"}]})"}},
     R"({"objects": [{"prefab": "$DIR/a.json"}]})",
     "includes itself"},
    {"prefabs that expand to 64,000 objects", fanOut(40, 3), R"({"objects": [{"prefab": "$DIR/fan0.json"}]})",
     "makes more than 20000 objects"},
    {"100,000 levels of nesting",
     {},
     R"({"objects": [{"name": "Deep", "components": [{"type": "Holder", "numbers": )" + nested(100000) +
         "}]}]}",
     "nests deeper than 256 levels"},
    {"an enum number out of range",
     {},
     R"({"objects": [{"components": [{"type": "EnumHolder", "mode": 7}]}]})",
     "a value number 0..1 or a value name"},
    {"a layer of 4294967296",
     {},
     R"({"objects": [{"name": "L", "layer": 4294967296}]})",
     "expected a layer name or a number 0..31"},
    {"an int field of 4294967296",
     {},
     R"({"objects": [{"components": [{"type": "Holder", "count": 4294967296}]}]})",
     "a whole number from -2147483648 to 2147483647"},
    {"a key given twice", {}, R"({"objects": [{"name": "A", "name": "B"}]})", "\"name\" is given twice"},
    {"an empty prefab path", {}, R"({"objects": [{"prefab": ""}]})", "expected the path of a prefab file"},
    {"a prefab path that is a folder", {}, R"({"objects": [{"prefab": "$DIR"}]})", "is a folder, not a file"},
};

std::string expand(std::string text, const std::string& dir) {
  // Searches from the start again after each replacement, so `dir` must not contain "$DIR" itself
  // or the loop would not end. The 4 is the length of "$DIR".
  for (size_t at; (at = text.find("$DIR")) != std::string::npos;) text.replace(at, 4, dir);
  return text;
}

class HostileFiles : public ::testing::TestWithParam<HostileCase> {
 protected:
  void SetUp() override { World::registerTypes(&registerHostileTypes); }
};

TEST_P(HostileFiles, FailFastWithOneClearErrorNamingTheFile) {
  const HostileCase& c = GetParam();
  World w;
  const std::filesystem::path dir = w.dataDir() / "hostile";
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // scene is loaded. The folder is known only once the World exists, hence the expansion here and
  // not in kCases.
  for (const auto& [name, text] : c.files) std::ofstream(dir / name) << expand(text, dir.string());
  const std::filesystem::path scene = dir / "scene.json";
  std::ofstream(scene) << expand(c.scene, dir.string());

  // Read after the files are written, so that building the large texts is not counted as the
  // loader's work.
  const long memoryBefore = residentMb();
  const auto started = std::chrono::steady_clock::now();
  w.loadScene(scene.string());
  // One frame after the failed load shows that the loop still runs; it is inside the measured
  // time.
  w.step();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;

  EXPECT_EQ(w.log().countContaining(c.error), 1) << c.what;
  // A fault in a prefab may be reported with the prefab's path instead of the scene's, so any path
  // in the "hostile" folder will do.
  EXPECT_GE(w.log().countContaining(scene.string()) + w.log().countContaining("hostile/"), 1)
      << c.what << ": the message names the file";
  // Leaves room for one error besides the expected line, but not for one per object or level.
  EXPECT_LE(w.log().countLevel(engine::LogLevel::Error), 2) << c.what << ": no flood of errors";
  EXPECT_LT(took.count(), kTimeBound) << c.what;
  EXPECT_LT(residentMb() - memoryBefore, kMemoryBoundMb) << c.what;
}

// Test names may hold only letters, digits and underscores, so the `what` texts cannot serve. The
// index gives Case0 to Case9, and reordering kCases renames the tests.
INSTANTIATE_TEST_SUITE_P(Cases, HostileFiles, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
