/*
 * Writes load problems to the log with file and JSON path; errors also raise the count, while
 * warnings leave it alone.
 */
#include "engine/io/load_report.h"

#include "engine/core/log.h"

namespace engine {

void LoadReport::error(std::string_view path, std::string_view message) {
  ++errors;
  Log::error("{}: {}: {}", file, path.empty() ? "/" : path, message);
}

void LoadReport::warning(std::string_view path, std::string_view message) {
  Log::warning("{}: {}: {}", file, path.empty() ? "/" : path, message);
}

}  // namespace engine
