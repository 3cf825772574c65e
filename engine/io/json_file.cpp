#include "engine/io/json_file.h"

#include "engine/core/log.h"

#include <fstream>
#include <sstream>

namespace engine::io_detail {

using json = nlohmann::json;

std::string typeNameOf(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    case json::value_t::number_float:
      return "a number";
    default:
      return "a number";
  }
}

// Reads a file and parses it; nullopt after reporting.
std::optional<json> readJsonFile(const std::filesystem::path& file, const std::string& label) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::error("{}: cannot open the file ({})", label, file.string());
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return json::parse(ss.str());
  } catch (const json::exception& e) {
    Log::error("{}: not valid JSON: {}", label, e.what());
    return std::nullopt;
  }
}

}  // namespace engine::io_detail
