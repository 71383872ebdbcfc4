#pragma once
// The root of a special group's template ("little/enemy101" ... "little/enemy104"): it holds the
// group's members, ordinary enemies (EnemyMove), and gives them all one health value. Groups 101
// and 102 hold many members that the battle controller counts as a group; 103 and 104 hold a
// single big zombie that counts one by one.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "game/battle/EnemyMove.h"

namespace rh {

class SpecialEnemy : public Component {
public:
    std::vector<Ref<EnemyMove>> enemyMoves;   // the members (template)

    // Every member gets `hp` hit points.
    void EnemyGive(int32_t hp);
    // The first member is no longer pushed back by bullets.
    void StopBeColl();
};

}  // namespace rh
