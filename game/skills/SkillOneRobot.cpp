/*
 * Runs one robot of a group from its countdown to its explosion. OnEnable loads the values and
 * starts the hum, Update counts down and moves `state` from 0 through 1 to 2, and Explode then
 * posts the blast. Each robot explodes for itself, but only the one with id kLastRobot ends the
 * skill and recycles their common parent.
 */
#include "game/skills/SkillOneRobot.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/battle/BattleFx.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/skills/SkillObjects.h"

namespace rh {

namespace {
void SetTag(SphereCollider* sphere, const char* tag) {
    if (sphere) sphere->gameObject()->tag = tag;
}
}  // namespace

void SkillOneRobot::OnEnable() {
    // 1.
    const Skill& skill = Sys::Instance().GetSkillInfor(kSkillRobots);
    duration = skill.duration;
    ridiculeRage = static_cast<float>(skill.RidiculeRage);
    explosionRage = static_cast<float>(skill.explosionRange);
    damage = skill.attackRate;
    state = 0;
    // Explode leaves the collider "Untagged", so the tag has to be set again for each use.
    SetTag(skillRangeCollider, "robot");
    if (skillRangeCollider) skillRangeCollider->SetRadius(ridiculeRage);
    battle::PlayLoop(Sound::RobotHumLoop);
    // The handle is kept so that Explode can cancel a switch still waiting.
    switch_ = StartCoroutine(SwitchLoop());
}

void SkillOneRobot::Start() {
    // 2. Its label, once.
    if (GameObject* label = Sys::Instance().LoadTimeDown(transform())) {
        label->SetActive(true);
        skillTimeDown = label->GetComponent<SkillTimeDown>();
    }
}

void SkillOneRobot::Update() {
    if (state == 0) {
        // 3.
        duration -= Time::deltaTime;
        if (skillTimeDown) skillTimeDown->ShowSecondsLeft(duration);
        if (duration < 0.0f) state = 1;
    } else if (state == 1) {
        // 4.
        state = 2;
        StartCoroutine(Explode());
    }
}

Co SkillOneRobot::SwitchLoop() {
    co_await WaitForSeconds(kLoopSwitch);
    battle::StopLoop(Sound::RobotHumLoop);
    battle::PlayLoop(Sound::RobotBeepLoop);
}

Co SkillOneRobot::Explode() {
    // Spreads the blasts by id: robot 0 adds no delay, robot 2 waits twice kStagger.
    co_await WaitForSeconds(kStagger * static_cast<float>(id));
    // Must come before StopLoops takes effect for good: a switch still pending would start the
    // beep after the blast.
    StopCoroutine(switch_);
    StopLoops();
    battle::PlaySound(Sound::RobotExplosion);
    const Vector3 at = transform()->position();
    auto blast = std::make_shared<s_message>(msg::kRobotExplode);
    blast->m_pos = at;
    blast->m_float = explosionRage;
    // The message carries whole damage, so the fraction is cut off: 12.7 becomes 12.
    blast->m_int = static_cast<int32_t>(damage);
    cmessage_center::Post(blast);
    battle::ShowEffect("Skill/robatBoom", at + kBlastLift, Quaternion::identity());
    SetTag(skillRangeCollider, "Untagged");
    if (id != kLastRobot) co_return;
    // 5.
    co_await WaitForSeconds(kEndDelay);
    auto end = std::make_shared<s_message>(msg::kSkillEnd);
    end->m_int = kSkillRobots;
    cmessage_center::Post(end);
    // The parent goes back to the pool, not this robot, because the pool key belongs to the whole
    // group.
    if (Transform* group = transform()->parent()) Sys::Instance().Recycle(kSkillObjects[kSkillRobots].key, group->gameObject());
}

// Covers a robot hidden before it explodes, whose loops would otherwise play on.
void SkillOneRobot::OnDisable() { StopLoops(); }

void SkillOneRobot::StopLoops() {
    battle::StopLoop(Sound::RobotHumLoop);
    battle::StopLoop(Sound::RobotBeepLoop);
}

}  // namespace rh
