// glTF import: a model made in a right-handed tool keeps its picture in the engine's
// left-handed space, faces the same way, and broken files give nullptr with an error.
#include "engine/render/gltf_import.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// One triangle (0,0,0) (1,0,0) (0,1,0), counter-clockwise seen from +Z (its front in glTF),
// with its normal +Z, under a node moved 2 m up.
constexpr const char* kTriangle = R"({
  "asset": {"version": "2.0"},
  "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0, "translation": [0, 2, 0]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2}]}],
  "buffers": [{"byteLength": 78, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/AAABAAIA"}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 72}, {"buffer": 0, "byteOffset": 72, "byteLength": 6}],
  "accessors": [
    {"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
    {"bufferView": 0, "byteOffset": 36, "componentType": 5126, "count": 3, "type": "VEC3"},
    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]
})";

class GltfFile : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& text) {
    auto p = std::filesystem::temp_directory_path() / name;
    std::ofstream(p) << text;
    files_.push_back(p);
    return p;
  }
  void TearDown() override {
    for (auto& f : files_) std::filesystem::remove(f);
  }
  std::vector<std::filesystem::path> files_;
};

TEST_F(GltfFile, KeepsThePictureAndTheFrontFace) {
  auto mesh = importGltf(write("hollowrun_triangle.gltf", kTriangle));
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->triangleCount(), 1u);
  const auto& v = mesh->vertices();
  const auto& i = mesh->indices();
  // X mirrored, node translation applied.
  EXPECT_NEAR(mesh->bounds().min.x, -1.0f, 1e-5f);
  EXPECT_NEAR(mesh->bounds().max.x, 0.0f, 1e-5f);
  EXPECT_NEAR(mesh->bounds().min.y, 2.0f, 1e-5f);
  // The front still faces +Z, and the winding agrees with the normal.
  Vector3 n = Vector3::cross(v[i[1]].position - v[i[0]].position, v[i[2]].position - v[i[0]].position);
  EXPECT_GT(n.z, 0.0f);
  EXPECT_NEAR(v[0].normal.z, 1.0f, 1e-5f);
}

TEST_F(GltfFile, BrokenFilesGiveNothingAndAnError) {
  LogCapture log;
  EXPECT_EQ(importGltf(write("hollowrun_broken.gltf", "{ nope")), nullptr);
  EXPECT_EQ(importGltf(write("hollowrun_empty.gltf", R"({"asset": {"version": "2.0"}})")), nullptr);
  EXPECT_EQ(log.countLevel(LogLevel::Error), 2);
}

}  // namespace
}  // namespace engine
