#include "content/Content.h"

#include "content/battle/Hero.h"
#include "content/battle/Presentation.h"
#include "content/battle/Scenes.h"
#include "content/core/CoreContent.h"

namespace rh::content {

void RegisterAll() {
    RegisterCore();   // boot and loading scenes, shared parents, notice, sounds, placeholders
    RegisterBattleHero();
    RegisterBattleFlow();   // after the core: its battle scenes replace the placeholders
    RegisterBattlePresentation();   // after the battle: its templates replace placeholders
}

}  // namespace rh::content
