// Feeds arbitrary bytes to the scene loader as a scene file: it must report and survive, never
// crash, hang or touch freed memory. A few component types with every kind of field give the
// fuzzer something to aim at.
#include "engine/core/class_wide.h"
#include "engine/core/core_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/io/scene_loader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

enum class Mode { Force, Impulse };

struct Item {
  std::string name;
  int count = 0;
  engine::Ref<engine::GameObject> target;
};

// Gives the loader a target for each kind of value: plain numbers, text, vectors, an enum,
// references, lists, and a struct both alone and in a list.
class Everything : public engine::Behaviour {
 public:
  bool flag = false;
  int number = 0;
  float value = 0;
  std::string text;
  engine::Vector2 v2;
  engine::Vector3 v3;
  engine::Quaternion q;
  engine::Color color;
  Mode mode = Mode::Force;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Transform> where;
  // Refers to its own type, so a scene can make components point at each other or at themselves.
  engine::Ref<Everything> other;
  std::vector<engine::Ref<engine::GameObject>> list;
  std::vector<float> floats;
  std::vector<Item> items;
  Item item;
  static constexpr const char* kTypeName = "Everything";
  static void reflect(engine::TypeBuilder<Everything>& t) {
    t.field("flag", &Everything::flag)
        .field("number", &Everything::number)
        .field("value", &Everything::value);
    t.field("text", &Everything::text).field("v2", &Everything::v2).field("v3", &Everything::v3);
    t.field("q", &Everything::q).field("color", &Everything::color).field("mode", &Everything::mode);
    t.field("target", &Everything::target)
        .field("where", &Everything::where)
        .field("other", &Everything::other);
    t.field("list", &Everything::list)
        .field("floats", &Everything::floats)
        .field("items", &Everything::items);
    t.field("item", &Everything::item);
  }
};

void describeItem(engine::StructBuilder<Item>& b) {
  b.field("name", &Item::name).field("count", &Item::count).field("target", &Item::target);
}

}  // namespace

template <>
struct engine::EnumNames<Mode> {
  // The vector is static, so the returned pointer stays valid after the call; the names stand in
  // the same order as the enumerators of Mode.
  static const std::vector<std::string>* names() {
    static const std::vector<std::string> n{"Force", "Impulse"};
    return &n;
  }
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The type registry is a singleton that outlives each input, so the static initialiser fills it
  // once per process, on the first call.
  static bool registered = [] {
    engine::registerCoreTypes();
    auto& r = engine::TypeRegistry::instance();
    r.structure<Item>("Item", &describeItem);
    r.add<Everything, engine::Behaviour>();
    engine::Log::setConsoleEnabled(false);
    return true;
  }();
  (void)registered;
  // Runs before the engine is built, so class-wide values left by one input do not leak into the
  // next and a failure can be repeated from its own bytes.
  engine::ClassWideRegistry::resetAll();
  engine::Engine engine(engine::EngineConfig{.headless = true, .deterministicLoading = true});
  engine::installSceneLoading(engine);
  // The bytes are not copied and have no terminating zero; the view's length is the only bound the
  // loader gets.
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Scene& scene = engine.replaceActiveScene("fuzz", "", -1);
  // Only a scene that was built gets a frame, which runs the loaded objects once; the local engine
  // is then torn down on return, so destruction is exercised for each input too.
  if (engine::SceneLoader::buildFromText(engine, scene, text, "fuzz")) engine.tick(1.0f / 60.0f);
  return 0;
}
