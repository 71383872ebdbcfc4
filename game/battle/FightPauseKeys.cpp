/*
 * Turns the pause action and a lost window focus into calls on the battle's controller. Without a
 * controller active in the hierarchy, both do nothing.
 */
#include "game/battle/FightPauseKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Input.h"
#include "game/battle/FightManager.h"
#include "game/core/Sys.h"

namespace rh {

namespace {
FightManager* Fight() {
    FightManager* fight = FightManager::Instance();
    return fight && fight->gameObject()->activeInHierarchy() ? fight : nullptr;
}
bool Running() { return Sys::Instance().fightIsRun && Time::timeScale != 0.0f; }
}  // namespace

void FightPauseKeys::TogglePause() {
    FightManager* fight = Fight();
    if (!fight) return;
    // The panel is tested before Running(), so a fight paused by it can be continued even while
    // Running() is false.
    if (fight->timeDownPanel && fight->timeDownPanel->activeInHierarchy()) fight->GameContinue();
    else if (Running()) fight->GameTimeDown();
}

void FightPauseKeys::Update() {
    if (Input::GetButtonDown(kAction)) TogglePause();
}

void FightPauseKeys::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    if (FightManager* fight = Fight(); fight && Running()) fight->GameTimeDown();
}

}  // namespace rh
