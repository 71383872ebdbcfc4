/*
 * Drops a series of grenades around the hero, one at a time. OnEnable copies the count, damage and
 * range from the skill row and starts Barrage, which runs the whole use and asks NextLandingPoint
 * for each place. The damage travels to the blast as the grenade object's name. The end message
 * goes out before the object is recycled.
 */
#include "game/skills/SkillFourBoom.h"

#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/battle/BattleFx.h"
#include "game/battle/HandBoomControl.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/skills/SkillObjects.h"

namespace rh {

namespace {
const Skill& BarrageRow() {
    const auto& rows = GameDate::Instance().skills.skillArray;
    // The size check lets a table too short for the tutorial row fall through to the ordinary
    // lookup.
    if (battle::InTutorialScene() && static_cast<size_t>(SkillFourBoom::kTutorialRow) < rows.size())
        return rows[static_cast<size_t>(SkillFourBoom::kTutorialRow)];
    return Sys::Instance().GetSkillInfor(kSkillBarrage);
}
}  // namespace

void SkillFourBoom::OnEnable() {
    // 1.
    const Skill& skill = BarrageRow();
    handBoomNum = skill.frequency;
    damage = skill.attackRate;
    boomRange = static_cast<float>(skill.explosionRange);
    StartCoroutine(Barrage());
}

Vector3 SkillFourBoom::NextLandingPoint() {
    const int a = Random::Range(90 * bornRangeLine, 90 * bornRangeLine + 90);
    // With radius 9, quadrant 0 and a = 30, theta is -30 degrees and the point is about (7.8,
    // -0.3, -4.5).
    const float theta = -static_cast<float>(a) * Mathf::Deg2Rad;
    bornRangeLine = (bornRangeLine + 1) % 4;
    return {bornRange * std::cos(theta), kLandingHeight, bornRange * std::sin(theta)};
}

Co SkillFourBoom::Barrage() {
    // 2. The launch.
    battle::PlaySound(Sound::BarrageStart);
    battle::ShowEffect("little/boob_big_new", Vector3::zero(), Quaternion::identity());
    co_await WaitForSeconds(kIntro);
    auto shake = std::make_shared<s_message>(msg::kGrenadeBarrage);
    shake->m_int = 3;
    cmessage_center::Post(shake);

    // 3. Grenade after grenade, quadrant after quadrant.
    const Vector3 scale = Vector3::one() * (boomRange * kRingScale);
    // A count of 0 skips the loop, yet the end is still posted, so the skill bar is released.
    for (int32_t i = 0; i < handBoomNum; ++i) {
        targetPos = NextLandingPoint();
        if (GameObject* ring = battle::ShowEffect("skill/boomShowRange", targetPos, Quaternion::identity()))
            ring->transform()->SetLocalScale(scale);
        co_await WaitForSeconds(kRingTime);
        battle::PlaySound(Sound::GrenadeLand);
        GameObject* grenade = Sys::Instance().Get(kGrenadeKey, "skill/handboom", GameParentManager::effectParent.get());
        // A grenade that could not be had costs only its own blast; the series goes on.
        if (!grenade) continue;
        grenade->name = fmt::format("{}", damage);
        grenade->transform()->SetPositionAndRotation(targetPos, Quaternion::identity());
        grenade->transform()->SetLocalScale(scale);
        // Shown only after name, place and scale are set, so nothing that runs on activation sees
        // values left from an earlier use.
        grenade->SetActive(true);
        if (HandBoomControl* boom = grenade->GetComponent<HandBoomControl>()) boom->EndPos();
    }

    // 4.
    auto end = std::make_shared<s_message>(msg::kSkillEnd);
    end->m_int = kSkillBarrage;
    cmessage_center::Post(end);
    co_await WaitForSeconds(kLinger);
    Sys::Instance().Recycle(kSkillObjects[kSkillBarrage].key, gameObject());
}

}  // namespace rh
