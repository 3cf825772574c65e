// BotReport: what a run of the player bot came to — how it ended, hostages rescued, kills,
// deaths, the game time it used and the level time left — and the one line the game prints
// last, which scripts and CI read:
//   bot: level=2 seed=1 result=exit rescued=4 kills=3 deaths=0 time=212.4
// Plain data; PlayerBot fills it, the run loop prints it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bot {

enum class BotOutcome { Running, Exit, Dead, Timeout };

std::string_view outcomeName(BotOutcome outcome);

struct BotReport {
  std::string level;  // the build index, or the scene's name outside the build list
  uint64_t seed = 1;
  BotOutcome result = BotOutcome::Running;
  int rescued = 0;
  int kills = 0;
  int deaths = 0;
  float time = 0.0f;      // game seconds from the bot's start to the end
  float timeLeft = 0.0f;  // on the level timer when the run ended (0 without one)
  float damage = 0.0f;    // health the player lost over the run: a level won unhurt is too easy

  // "bot: level=N seed=K result=exit|dead|timeout rescued=R kills=K deaths=D time=T"
  std::string line() const;
};

}  // namespace bot
