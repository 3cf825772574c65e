// Reading JSON files for the loaders of this folder: the parse with its error line, and the
// words an error message uses for a JSON value's kind ("a string", "an array").
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace engine::io_detail {

// "null", "a boolean", "a string", "an array", "an object" or "a number".
std::string typeNameOf(const nlohmann::json& j);
// Reads a file and parses it; nullopt after logging why not ("label: cannot open ...").
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, const std::string& label);

}  // namespace engine::io_detail
