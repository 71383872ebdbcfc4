/*
 * Walks the kind table in row order and joins matching ids: Boss gives "1001, 1002, 1003".
 */
#include "game/core/EnemyKinds.h"

namespace rh {

std::string EnemyKindIds(EnemyRole role) {
    std::string out;
    for (const EnemyKind& k : EnemyKinds()) {
        if (k.role != role) continue;
        if (!out.empty()) out += ", ";
        out += std::to_string(k.id);
    }
    return out;
}

}  // namespace rh
