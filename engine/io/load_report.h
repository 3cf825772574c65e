// LoadReport: the problems found while one scene, prefab or list file loads. Every line says the
// file, the JSON path inside it and what was expected ("file: /json/path: message"), and errors
// are counted so a caller can tell a clean load from a damaged one.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct LoadReport {
  std::string file;
  int errors = 0;
  void error(std::string_view path, std::string_view message);
  void warning(std::string_view path, std::string_view message);
};

}  // namespace engine
