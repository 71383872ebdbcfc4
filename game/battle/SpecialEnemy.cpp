/*
 * Passes group-wide orders on to the listed members, skipping empty references; an empty list
 * makes both calls do nothing.
 */
#include "game/battle/SpecialEnemy.h"

namespace rh {

void SpecialEnemy::EnemyGive(int32_t hp) {
    for (const Ref<EnemyMove>& m : enemyMoves)
        if (EnemyMove* e = m) e->HP = hp;
}

void SpecialEnemy::StopBeColl() {
    if (!enemyMoves.empty())
        if (EnemyMove* e = enemyMoves.front()) e->StopBecoll();
}

}  // namespace rh
