// Runs the game with the given options; returns the process exit code.
#pragma once

#include "app/options.h"

namespace hollowrun {
int run(const Options& options);
void registerAllTypes();
}  // namespace hollowrun
