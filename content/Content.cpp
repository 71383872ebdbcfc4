#include "content/Content.h"

#include "content/battle/Hero.h"

namespace rh::content {

void RegisterAll() {
    RegisterBattleHero();
}

}  // namespace rh::content
