/*
 * Turns messages into skill objects. A released skill button or a revive leads to CreateSkill,
 * which looks up the skill's entry, shows a pooled object and remembers it in made_. OnDestroy
 * goes through that list to clear away whatever is still active. Aiming is a separate path:
 * beginSkill, set and cleared by messages, lets Update move the marker.
 */
#include "game/skills/SkillFightManager.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Input.h"
#include "game/battle/BattleFx.h"
#include "game/core/GameParentManager.h"
#include "game/core/Messages.h"
#include "game/core/cmessage_center.h"
#include "game/skills/SkillObjects.h"

namespace rh {

void SkillFightManager::Start() {
    RegisterHandler(this);
    registered_ = true;
}

void SkillFightManager::OnDestroy() {
    if (registered_) UnregisterHandler(this);
    // Hidden at once, while the scene's sound front end is still there to stop their loops (a
    // scene goes root by root from the last made, and the framework objects come first).
    for (const Ref<GameObject>& r : made_)
        if (GameObject* go = r.get(); go && go->activeSelf()) {
            // Deactivated before Destroy so that its shutdown runs now. Objects already inactive
            // are left alone.
            go->SetActive(false);
            Destroy(go);
        }
}

GameObject* SkillFightManager::CreateSkill(int id) {
    const SkillObject* skill = FindSkillObject(id);
    if (!skill) return nullptr;
    Vector3 at = skill->place;
    Quaternion turn = Quaternion::identity();
    // Skills placed at boomPos also take this object's rotation; without a boomPos they fall back
    // to the table's place.
    if (skill->atBoomPos) {
        if (boomPos) at = boomPos->position();
        turn = transform()->rotation();
    }
    GameObject* go = battle::ShowPooled(skill->key, skill->path, GameParentManager::effectParent.get(), at, turn);
    // The pool can hand out an object taken before, so it is looked up first to keep one entry
    // each. Dead references are dropped before a new one is added.
    if (go && std::none_of(made_.begin(), made_.end(), [go](const Ref<GameObject>& r) { return r.get() == go; })) {
        std::erase_if(made_, [](const Ref<GameObject>& r) { return !r; });
        made_.emplace_back(go);
    }
    return go;
}

void SkillFightManager::Update() {
    if (beginSkill) Aim();
}

void SkillFightManager::Aim() {
    Camera* camera = Camera::main();
    if (!camera) return;
    myRay = camera->ScreenPointToRay(Input::mousePosition());
    if (!Physics::Raycast(myRay, myRayHit, Mathf::Infinity, Physics::kAllLayers, QueryTriggerInteraction::Ignore)) return;
    if (!myRayHit.collider || !myRayHit.collider->CompareTag("skillManager")) return;
    const Vector3 flat(myRayHit.point.x, 0.0f, myRayHit.point.z);
    // A hit at (3, 2, 4) flattens to length 5 and stays there; one 15 units out is pulled in to 10
    // along the same direction.
    radius = std::clamp(flat.magnitude(), minRange, maxRange);
    const Vector3 at = flat.normalized() * radius;
    if (skillPos) skillPos->SetPosition(at);
    if (skillRange) skillRange->transform()->SetPosition(at);
}

void SkillFightManager::message(const s_message& m) {
    const std::string& type = m.m_type;
    if (type == msg::kSkillDown) {
        // Other skills have no aiming, so their press changes nothing here.
        if (m.m_int != kSkillRobots) return;
        if (skillRange) skillRange->SetActive(true);
        beginSkill = true;
    } else if (type == msg::kSkillButtonUp) {
        if (skillRange) skillRange->SetActive(false);
        beginSkill = false;
        CreateSkill(m.m_int);
    } else if (type == msg::kHeroRevive) {
        CreateSkill(kSkillSoundWave);
    }
}

}  // namespace rh
