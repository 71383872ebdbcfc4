/*
 * Finds rows by linear scan and answers by reference, so a result from a filled table lasts only
 * until partnerArray is reallocated or cleared.
 */
#include "game/core/Partner.h"

namespace rh {

const Partner& Partners::PartnerReturn(int id, int level) const {
    static const Partner kNone{};
    const Partner* found = nullptr;
    for (const Partner& p : partnerArray)
        if (p.id == id && p.level == level) found = &p;
    if (found) return *found;
    return partnerArray.empty() ? kNone : partnerArray.front();
}

}  // namespace rh
