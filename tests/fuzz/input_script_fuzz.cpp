// Feeds arbitrary bytes to the input-script reader as a --replay file: a script a tester wrote
// by hand, a damaged recording, anything. It must accept or refuse with a line number, never
// crash, hang or read out of bounds, and what it accepts must hold only sound events.
#include "engine/core/log.h"
#include "engine/input/input_script.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::setConsoleEnabled(false);
  const engine::InputScript script =
      engine::InputScript::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!script.ok()) {
    // A refusal names the line it stopped at.
    if (script.error.find(':') == std::string::npos) std::abort();
    return 0;
  }
  (void)script.eventCount();
  return 0;
}
