#include "game/battle/Helicopter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/Messages.h"
#include "game/core/cmessage_center.h"

namespace rh {

void Helicopter::Start() {
    const int side = Random::Range(0, 2);
    if (Transform* body = helicopyterFather) {
        body->SetLocalPosition(beginPos[side]);
        body->SetLocalRotation(Quaternion::Euler(helicopyterAngle[side]));
    }
    endPos = endPoses[side];
    if (Animator* rig = landAnim) rig->transform()->SetRotation(Quaternion::identity());
    StartCoroutine(Flight());
}

Co Helicopter::Flight() {
    // 1. Approach: each frame a share (frame time x 1.5, at most all) of the remaining way.
    while (helicopyterFather && Vector3::Distance(helicopyterFather->localPosition(), midPos) > 1.0f) {
        const Vector3 at = helicopyterFather->localPosition();
        helicopyterFather->SetLocalPosition(Vector3::Lerp(at, midPos, std::min(1.0f, Time::deltaTime * kApproachRate)));
        co_await NextFrame();
    }

    // 2. Drop: lower the rig, turn it after 0.7 s and bring the skill bar in.
    if (landAnim) landAnim->SetTrigger("move");
    co_await WaitForSeconds(0.7f);
    if (landAnim) landAnim->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto skillBar = std::make_shared<s_message>(msg::kSkillAnimation);
    skillBar->m_int = 3;
    cmessage_center::Post(skillBar);
    co_await WaitForSeconds(1.0f);

    // 3. The hero is let down; the battle controller takes him over.
    auto drop = std::make_shared<s_message>(msg::kHeroDrop);
    drop->m_int = 3;
    cmessage_center::Post(drop);
    co_await WaitForSeconds(2.0f);

    // 4. Leave: raise the rig and fly to the exit on the other side.
    if (landAnim) landAnim->SetTrigger("back");
    while (helicopyterFather && Vector3::Distance(helicopyterFather->localPosition(), endPos) > 1.0f) {
        const Vector3 at = helicopyterFather->localPosition();
        helicopyterFather->SetLocalPosition(Vector3::Lerp(at, endPos, std::min(1.0f, Time::deltaTime * kLeaveRate)));
        co_await NextFrame();
    }

    // 5. Gone.
    Destroy(gameObject());
}

void Helicopter::Update() {
    if (Transform* rotor = propeller) rotor->Rotate(Vector3(0, 0, kPropellerSpeed * Time::deltaTime));
}

void Helicopter::LateUpdate() {
    if (Transform* bone = heroMoveBone) {
        heroPositon = bone->position();
        heroRotation = bone->rotation();
    }
}

}  // namespace rh
