/*
 * Formats the figures of a run as one line; timeLeft and damage are left out of it.
 */
#include "game/bot/bot_report.h"

#include <fmt/format.h>

namespace bot {

// Running breaks out to the final return, which also covers a value outside the enum.
std::string_view outcomeName(BotOutcome outcome) {
  switch (outcome) {
    case BotOutcome::Exit:
      return "exit";
    case BotOutcome::Dead:
      return "dead";
    case BotOutcome::Timeout:
      return "timeout";
    case BotOutcome::Running:
      break;
  }
  return "running";
}

std::string BotReport::line() const {
  return fmt::format("bot: level={} seed={} result={} rescued={} kills={} deaths={} time={:.1f}", level, seed,
                     outcomeName(result), rescued, kills, deaths, time);
}

}  // namespace bot
