// Reading JSON files for the loaders of this folder: the parse with its error line, and the
// words an error message uses for a JSON value's kind ("a string", "an array").
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::io_detail {

// "null", "a boolean", "a string", "an array", "an object" or "a number".
std::string typeNameOf(const nlohmann::json& j);
// Deeper nesting than this is refused before any of it is used: no level designer writes it, and
// every reader that walks a document recursively stays far from the end of its stack.
inline constexpr int kMaxJsonDepth = 256;

// Parses a scene, prefab or asset text. A syntax error, nesting deeper than kMaxJsonDepth or a
// text that is not JSON is logged with the label and gives nullopt; a key given twice in one
// object is a warning (the last value is used, as JSON readers do).
std::optional<nlohmann::json> parseJsonText(std::string_view text, const std::string& label);
// Reads a file and parses it as parseJsonText does; nullopt after logging why not ("label: cannot
// open ...", "label: is a folder, not a file").
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, const std::string& label);

}  // namespace engine::io_detail
