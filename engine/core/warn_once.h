// warnOnce: the one "say it once" mechanism for messages that would otherwise repeat every
// frame or every object (a missing module, a missing texture). The keys live in the current
// engine's context, so every run (and every test world) starts with none, and
// ClassWideRegistry::resetAll() clears them together with the class-wide fields.
//
//     if (warnOnce("physics.noWorld")) Log::error("Physics: no physics world is running ...");
#pragma once

#include <string_view>

namespace engine {

// True the first time `key` is seen in this run, false afterwards.
bool warnOnce(std::string_view key);
// Forgets every key of the current run (called by ClassWideRegistry::resetAll()).
void resetWarnOnce();

}  // namespace engine
