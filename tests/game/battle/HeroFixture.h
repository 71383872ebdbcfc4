#pragma once
// A bare battle for the hero's components (BattleTestBase); each test registers the templates
// it needs.
#include "tests/game/battle/BattleFixture.h"

namespace rh::test {

class HeroTestBase : public BattleTestBase {};

}  // namespace rh::test
