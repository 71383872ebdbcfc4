/*
 * Runs one use of the soldiers as a sequence of states: OnEnable resets everything and starts
 * Arrive, Arrive sets state 1 and starts LeaveEarly, and Update counts down until End sets state 2
 * and recycles the object. The shooters stay idle until Arrive has filled in their numbers. Start
 * makes the labels once, and they are kept for later uses of the pooled object.
 */
#include "game/skills/SkillTwoFriend.h"

#include <memory>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/battle/BattleFx.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/skills/SkillObjects.h"

namespace rh {

void SkillTwoFriend::OnEnable() {
    // 1. The numbers; the soldiers teleport in.
    const Hero* hero = battle::HeroRow(GameDate::Instance().date.maxHeroLv);
    const Skill& skill = Sys::Instance().GetSkillInfor(kSkillSoldiers);
    state = 0;
    duration = skill.duration;
    // A pooled object may come back from an earlier use, so shooters and soldiers are put to rest
    // before the new arrival.
    for (const Ref<SkillLittleFriend>& s : skillLittleFriends)
        if (s) s->StopFight();
    for (const Ref<Transform>& f : friends)
        if (f) f->gameObject()->SetActive(false);
    battle::PlaySound(Sound::SoldiersTeleport);
    Effect("Skill/friendShow");
    // A coolDown of 260 gives 260 / 1300 = 0.2 s, the same as the fallback without a hero row.
    const float shotTime = hero ? static_cast<float>(hero->coolDown) / kCoolDownScale : 0.2f;
    StartCoroutine(Arrive(skill.attackRate, skill.friendBullteNum, shotTime));
}

void SkillTwoFriend::Start() {
    // Their labels, once, one above each soldier.
    Sys& sys = Sys::Instance();
    // Pointers to the two members, so that the loop below can assign them by index.
    Ref<SkillTimeDown>* labels[2] = {&skillTimeDown0, &skillTimeDown1};
    for (size_t i = 0; i < friends.size() && i < 2; ++i)
        if (GameObject* label = friends[i] ? sys.LoadTimeDown(friends[i]) : nullptr) {
            label->SetActive(true);
            *labels[i] = label->GetComponent<SkillTimeDown>();
        }
}

Co SkillTwoFriend::Arrive(float damage, int32_t bullets, float shotTime) {
    co_await WaitForSeconds(kArrival);
    // 2. They stand and fight; the hero's gun speeds up.
    state = 1;
    for (const Ref<Transform>& f : friends)
        if (f) f->gameObject()->SetActive(true);
    for (const Ref<SkillLittleFriend>& s : skillLittleFriends) {
        if (!s) continue;
        s->damage = damage;
        s->friendBulletNum = bullets;
        s->bulletTime = shotTime;
        // Set last, once damage, bullet count and interval are in place.
        s->can = true;
    }
    cmessage_center::Post(msg::kAttackSpeedUp);
    // Started together with the countdown, so both measure from the arrival: with a duration of 5
    // the leaving effect comes 4 s into the fight.
    StartCoroutine(LeaveEarly());
}

Co SkillTwoFriend::LeaveEarly() {
    // 3.
    co_await WaitForSeconds(duration - kLeaveEarly);
    battle::PlaySound(Sound::SoldiersTeleport);
    Effect("Skill/friendDiss");
}

void SkillTwoFriend::Update() {
    // Time before the arrival does not count against the duration, and after End the countdown
    // cannot run again.
    if (state != 1) return;
    // 4.
    duration -= Time::deltaTime;
    const Camera* cam = Camera::main();
    for (SkillTimeDown* label : {skillTimeDown0.get(), skillTimeDown1.get()}) {
        if (!label) continue;
        label->ShowSecondsLeft(duration);
        if (cam) label->transform()->SetRotation(cam->transform()->rotation());
    }
    if (duration < 0.0f) End();
}

void SkillTwoFriend::End() {
    state = 2;
    for (const Ref<SkillLittleFriend>& s : skillLittleFriends)
        if (s) s->StopFight();
    for (const Ref<Transform>& f : friends)
        if (f) f->gameObject()->SetActive(false);
    auto end = std::make_shared<s_message>(msg::kSkillEnd);
    end->m_int = kSkillSoldiers;
    cmessage_center::Post(end);
    // The counterpart of the speed-up posted in Arrive.
    cmessage_center::Post(msg::kAttackSpeedDown);
    Sys::Instance().Recycle(kSkillObjects[kSkillSoldiers].key, gameObject());
}

void SkillTwoFriend::Effect(const char* path) {
    for (const Ref<Transform>& f : friends)
        if (f) battle::ShowEffect(path, f->position(), f->rotation());
}

}  // namespace rh
