// The roster's content against the hero table: every level has a model for its tile's portrait
// and a portrait sprite; a row naming one the content lacks is refused at start-up.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/battle/Hero.h"
#include "content/roster/RosterContent.h"
#include "game/core/ConfigTables.h"
#include "game/core/TableChecks.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {
namespace {

class RosterContent : public CoreTest {};

TEST_F(RosterContent, EveryHeroLevelHasAPortraitModelAndSprite) {
    content::RegisterBattleHero();
    content::RegisterRoster();
    std::vector<std::string> problems;
    std::optional<ConfigTables> tables = LoadAllTables(problems);
    ASSERT_TRUE(tables) << JoinProblems(problems);
    EXPECT_EQ(JoinProblems(content::CheckRosterContent(*tables)), "") << "the fixture names only what the content has";

    tables->heroManager.heroArray[4].avatar = "hero99";
    while (static_cast<int>(tables->heroManager.heroArray.size()) <= content::kHeroModelCount)
        tables->heroManager.heroArray.push_back(tables->heroManager.heroArray.back());
    EXPECT_EQ(JoinProblems(content::CheckRosterContent(*tables)),
              "Configs/Hero: heroArray[4].avatar: no portrait \"Heros/hero99\"\n"
              "Configs/Hero: heroArray[40]: no portrait model \"HeroModel/hero41\" for this level");
}

}  // namespace
}  // namespace rh::test
