#include "content/Content.h"

#include "content/battle/Hero.h"
#include "content/battle/Presentation.h"
#include "content/battle/Scenes.h"
#include "content/cards/CardsContent.h"
#include "content/core/CoreContent.h"
#include "content/idle/IdleContent.h"
#include "content/menu/MenuContent.h"
#include "content/roster/RosterContent.h"
#include "content/shop/ShopContent.h"
#include "content/style/ColourVision.h"
#include "content/weapons/WeaponsContent.h"
#include "content/ui/DialogLooks.h"
#include "content/skills/SkillContent.h"
#include "content/tutorial/TutorialContent.h"

namespace rh::content {

void RegisterAll() {
    RegisterCore();   // boot and loading scenes, shared parents, notice, sounds, placeholders
    style::RegisterColourVisionPalettes();
    RegisterBattleHero();
    RegisterBattleFlow();   // after the core: its battle scenes replace the placeholders
    RegisterBattlePresentation();
    RegisterSkills();   // the skill bar's orb takes over the battle's stand-in
    RegisterShop();   // the top-up panel
    ui::RegisterDialogLooks();
    RegisterRoster();   // the merge board, its tiles and the hero portraits
    RegisterCards();   // the skills tab and the partners in it
    RegisterWeapons();
    RegisterMenu();   // after the battle: the menu replaces its placeholder
    RegisterIdle();
    RegisterTutorial();   // after the battle, whose templates its scene uses
}

}  // namespace rh::content
