#pragma once
// The skills' dispatcher in a battle scene: it answers the skill bar's "技能按钮抬起" by taking
// that skill's object from the pool (SkillObjects.h: key, template, place) under the shared
// effect parent and showing it, which starts the skill; a revive ("英雄复活") gets a free sound
// wave at the hero. While the robots' button is down it aims a marker at the ground under the
// pointer; since a press posts "技能按下" and "技能按钮抬起" in one delivery, the aim ends
// before a frame runs it and the robots always stand at their place.
//
// Skill objects live under the persistent effect parent: those still at work when the battle
// scene goes are destroyed with the dispatcher, so that no robot, soldier or ice field plays on
// into the next scene (their sounds stop and the enemies' speed comes back with them).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "game/core/IMessage.h"

namespace rh {

class SkillFightManager : public Component, public IMessage {
public:
    // ---- scene layout ----
    Ref<GameObject> skillRange;   // the aiming marker on the ground
    Ref<Transform> skillPos;      // the aiming point
    Ref<Transform> boomPos;       // where the grenade barrage is placed
    float minRange = 2.0f;        // aiming distance from the hero, world units
    float maxRange = 10.0f;

    // ---- its own ----
    float radius = 0.0f;          // the aiming distance last found
    Ray myRay;
    RaycastHit myRayHit;
    bool beginSkill = false;      // aiming

    // Takes skill `id`'s object from the pool, places and shows it; null for an id that is no
    // skill (or a template that is missing).
    GameObject* CreateSkill(int id);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

private:
    void Aim();
    std::vector<Ref<GameObject>> made_;   // every skill object it took, once each
    bool registered_ = false;
};

}  // namespace rh
