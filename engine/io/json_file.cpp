/*
 * Gets JSON from a file or a text into a document, or logs why it could not. The file reader only
 * fetches the bytes and hands them to the text parser, so both ways in share the same depth limit
 * and the same check for repeated keys. Both checks run in a callback during the parse, because a
 * finished document no longer shows that a key was repeated.
 */
#include "engine/io/json_file.h"

#include "engine/core/log.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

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

namespace {

// Not derived from the JSON library's exceptions, so a document that is too deep gets its own
// message instead of the syntax error one.
struct TooDeep {};

}  // namespace

std::optional<json> parseJsonText(std::string_view text, const std::string& label) {
  // Keys seen in each object still open; nlohmann keeps only the last of a repeated key.
  std::vector<std::vector<std::string>> openObjects;
  std::vector<std::string> repeated;
  const json::parser_callback_t check = [&](int depth, json::parse_event_t event, json& parsed) {
    if (depth > kMaxJsonDepth) throw TooDeep{};
    switch (event) {
      case json::parse_event_t::object_start:
        // A list per open object keeps the check local: {"a": {"a": 1}} is fine, {"a": 1, "a": 2}
        // is a repeat.
        openObjects.emplace_back();
        break;
      case json::parse_event_t::object_end:
        if (!openObjects.empty()) openObjects.pop_back();
        break;
      case json::parse_event_t::key: {
        if (openObjects.empty()) break;
        const std::string& key = parsed.get_ref<const std::string&>();
        auto& keys = openObjects.back();
        if (std::find(keys.begin(), keys.end(), key) != keys.end())
          repeated.push_back(key);
        else
          keys.push_back(key);
        break;
      }
      default:
        break;
    }
    // Returning false would drop the value from the document.
    return true;
  };
  try {
    json doc = json::parse(text, check);
    // Held back until the parse has succeeded, so a text that is refused gives its error without
    // these warnings.
    for (const std::string& key : repeated)
      Log::warning("{}: the key \"{}\" is given twice in one object; the last value is used", label, key);
    return doc;
  } catch (const TooDeep&) {
    Log::error("{}: not loaded: its JSON nests deeper than {} levels", label, kMaxJsonDepth);
  } catch (const json::exception& e) {
    Log::error("{}: not valid JSON: {}", label, e.what());
  }
  return std::nullopt;
}

std::optional<json> readJsonFile(const std::filesystem::path& file, const std::string& label) {
  std::error_code ec;
  // On some platforms opening a folder as a stream succeeds, so it is tested first. A missing path
  // is not a folder and falls through to the open error below.
  if (std::filesystem::is_directory(file, ec)) {
    Log::error("{}: is a folder, not a file ({})", label, file.string());
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::error("{}: cannot open the file ({})", label, file.string());
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // An empty file arrives here as an empty text, which the parser refuses as a syntax error.
  return parseJsonText(ss.str(), label);
}

}  // namespace engine::io_detail
