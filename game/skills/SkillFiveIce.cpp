/*
 * Slows the enemies through one shared number, Sys::speedRate: OnEnable reads the skill row and
 * starts Freeze, which lowers the factor, holds it and restores it, while running_ tells OnDisable
 * whether that is still owed.
 */
#include "game/skills/SkillFiveIce.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/battle/BattleFx.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/skills/SkillObjects.h"

namespace rh {

void SkillFiveIce::OnEnable() {
    // 1.
    const Skill& skill = Sys::Instance().GetSkillInfor(kSkillIce);
    duration = skill.duration;
    downRate = 1.0f - skill.DownRate;
    state = 0;
    running_ = true;
    if (ice) ice->Play();
    battle::PlayLoop(Sound::IceField);
    StartCoroutine(Freeze());
}

Co SkillFiveIce::Freeze() {
    Sys& sys = Sys::Instance();
    // 2.
    while (sys.speedRate - downRate > kCloseEnough) {
        // MoveTowards cannot pass downRate. With DownRate 0.6 the target is 0.4, and at 60 frames
        // a second the factor goes 1, 0.67, 0.4.
        sys.speedRate = Mathf::MoveTowards(sys.speedRate, downRate, kEasing * Time::deltaTime);
        co_await NextFrame();
    }
    // 3.
    state = 1;
    co_await WaitForSeconds(kLoopTime);
    battle::StopLoop(Sound::IceField);
    battle::PlaySound(Sound::IceField);
    co_await WaitForSeconds(duration - kLoopTime);
    // 4.
    state = 2;
    // Cleared before the object is recycled, so an OnDisable that follows returns at once.
    running_ = false;
    sys.speedRate = 1.0f;
    auto end = std::make_shared<s_message>(msg::kSkillEnd);
    end->m_int = kSkillIce;
    cmessage_center::Post(end);
    battle::StopLoop(Sound::IceField);
    sys.Recycle(kSkillObjects[kSkillIce].key, gameObject());
}

void SkillFiveIce::OnDisable() {
    if (!running_) return;
    running_ = false;
    Sys::Instance().speedRate = 1.0f;
    battle::StopLoop(Sound::IceField);
}

}  // namespace rh
