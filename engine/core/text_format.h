// Formatting helpers for the game's own texts, which follow the conventions of its designers:
// "{0:00}" pads a whole number to two digits, "{0:F1}" shows one decimal, a float shown without a
// format is the shortest text that reads back the same ("3", "0.5", "12.25"), and booleans read
// "True" and "False".
#pragma once

#include <fmt/format.h>

#include <string>

namespace engine::text {

inline std::string twoDigits(int v) { return v < 0 ? fmt::format("-{:02d}", -v) : fmt::format("{:02d}", v); }
inline std::string fixed(double v, int decimals) { return fmt::format("{:.{}f}", v, decimals); }
inline std::string number(float v) { return fmt::format("{}", v); }
inline std::string number(int v) { return fmt::format("{}", v); }
inline const char* boolean(bool v) { return v ? "True" : "False"; }

}  // namespace engine::text
