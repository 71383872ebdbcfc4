#pragma once
// The root of a special group's template (the group kinds of game/core/EnemyKinds.h): it holds
// the group's members, ordinary enemies (EnemyMove), and gives them all one health value. Some
// groups hold many members that the battle controller counts as a group; others a single big
// zombie that counts one by one.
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
