#pragma once
// One robot decoy of the robot skill (id 0). The template "skill/skillRobot" is a group of five,
// their `id`s 0 to 4; the dispatcher shows the group, which starts every robot. Each one reads
// skill 0 at the player's level, tags its taunt sphere "robot" (enemies inside walk to it and
// stop to attack it, EnemyMove) with radius RidiculeRage, and counts `duration` seconds down on
// its label. Then the robots blow up one after another, 0.1 s apart by `id`: "机器人爆炸" with
// the robot's position, explosionRange and the damage (attackRate, truncated), the blast effect,
// and the sphere is "Untagged". 0.3 s after its own blast robot 4 posts "技能结束" and returns
// the whole group to the pool.
//
// Sound: the hum (loop 20) from the start; after 5.5 s the beeping (loop 22) instead. Both stop
// at a robot's blast and whenever a robot is hidden, so that neither plays on after the robots
// (a short `duration` pools the group before the 5.5 s come).
#include <cstdint>

#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/physics/SphereCollider.h"
#include "game/skills/SkillTimeDown.h"

namespace rh {

class SkillOneRobot : public Component {
public:
    static constexpr int kLastRobot = 4;            // the one that ends the skill
    static constexpr float kLoopSwitch = 5.5f;      // s from the start to the beeping
    static constexpr float kStagger = 0.1f;         // s between two robots' blasts
    static constexpr float kEndDelay = 0.3f;        // s from the last blast to the end
    static constexpr Vector3 kBlastLift{0.0f, 1.0f, 0.0f};

    Ref<SphereCollider> skillRangeCollider;   // the taunt zone (template)
    int32_t id = 0;                           // place in the group, 0..4 (template)
    float duration = 6.0f;                    // s left
    float ridiculeRage = 5.0f;                // taunt radius, world units
    float explosionRage = 5.0f;               // blast radius, world units
    float damage = 10.0f;
    int32_t state = 0;                        // 0 counting down, 1 blowing up, 2 done
    Ref<SkillTimeDown> skillTimeDown;         // its label

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Co SwitchLoop();
    Co Explode();
    void StopLoops();
    CoHandle switch_;
};

}  // namespace rh
