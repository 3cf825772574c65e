// The bot's last line, which scripts and CI parse: every outcome by name, one decimal of time.
#include "game/bot/bot_report.h"

#include <gtest/gtest.h>

TEST(BotReport, TheLastLineNamesEveryFigure) {
  bot::BotReport r;
  r.level = "2";
  r.seed = 3;
  r.rescued = 4;
  r.kills = 7;
  r.deaths = 1;
  r.time = 212.44f;
  const std::pair<bot::BotOutcome, const char*> cases[] = {{bot::BotOutcome::Exit, "exit"},
                                                           {bot::BotOutcome::Dead, "dead"},
                                                           {bot::BotOutcome::Timeout, "timeout"}};
  for (auto [outcome, name] : cases) {
    r.result = outcome;
    EXPECT_EQ(r.line(),
              std::string("bot: level=2 seed=3 result=") + name + " rescued=4 kills=7 deaths=1 time=212.4");
  }
}
