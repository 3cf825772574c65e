// Private to engine/anim: JSON reading shared by the clip and controller loaders. Every problem
// is logged as "file: /json/path: what is wrong" so a designer can find it; readers return false
// and leave the output alone when a value does not fit. Includes nlohmann/json, so only the
// module's .cpp files include it.
#pragma once

#include "engine/anim/animation_clip.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::anim_json {

using Json = nlohmann::json;

struct Report {
  std::string file;
  int errors = 0;
  void error(const std::string& path, std::string_view message);
  void warning(const std::string& path, std::string_view message);
};

// Parses text (comments allowed); logs and returns nullopt when it is not JSON.
std::optional<Json> parseText(std::string_view text, Report& report);
// Reads a whole file as text; logs and returns nullopt when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file, Report& report);

std::string child(const std::string& path, std::string_view key);
std::string child(const std::string& path, size_t index);

bool readNumber(const Json& j, const std::string& path, float& out, Report& report);
bool readVector3(const Json& j, const std::string& path, Vector3& out, Report& report);
bool readQuaternion(const Json& j, const std::string& path, Quaternion& out, Report& report);

// A clip object (file contents or a controller's inline clip) at `path`.
std::shared_ptr<AnimationClip> parseClip(const Json& j, const std::string& path, Report& report);

}  // namespace engine::anim_json
