/*
 * Grows a trigger sphere over several frames while the physics callback moves the enemies it
 * touches out to the current radius. OnEnable restores the start radius before it launches Grow,
 * which sets the pace and finally recycles the object. OnTriggerStay reads the radius that Grow
 * last set.
 */
#include "game/skills/SkillThreeSoundWave.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/battle/BattleFx.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/skills/SkillObjects.h"

namespace rh {

void SkillThreeSoundWave::Awake() {
    // Taken once, before Grow changes the sphere: a pooled object comes back with its grown
    // radius.
    if (skillRange) startRadius_ = skillRange->radius();
}

void SkillThreeSoundWave::OnEnable() {
    // 1. Every use starts from the template's radius.
    waveDistance = Sys::Instance().GetSkillInfor(kSkillSoundWave).pushRage;
    SetRadius(startRadius_);
    StartCoroutine(Grow());
    if (soundWaveEffect) soundWaveEffect->Play();
    battle::PlaySound(Sound::SoundWave);
}

void SkillThreeSoundWave::SetRadius(float r) {
    if (skillRange) skillRange->SetRadius(r);
    if (child) child->SetLocalScale(Vector3::one() * (2.0f * r));
}

Co SkillThreeSoundWave::Grow() {
    // 2.
    while (skillRange && skillRange->radius() < waveDistance - kShortOf) {
        // A frame of 0.02 s adds 0.6, and MoveTowards does not pass waveDistance.
        SetRadius(Mathf::MoveTowards(skillRange->radius(), waveDistance, kGrowth * Time::deltaTime));
        co_await NextFrame();
    }
    // 3.
    co_await WaitForSeconds(kHold);
    auto end = std::make_shared<s_message>(msg::kSkillEnd);
    end->m_int = kSkillSoundWave;
    cmessage_center::Post(end);
    Sys::Instance().Recycle(kSkillObjects[kSkillSoundWave].key, gameObject());
}

void SkillThreeSoundWave::OnTriggerStay(Collider& other) {
    // 4. On to the wave front.
    if (!skillRange || !(other.CompareTag("enemy") || other.CompareTag("boss") || other.CompareTag("enemy2"))) return;
    Transform* enemy = other.transform();
    // The direction is measured from the world origin, not from this object's position.
    enemy->SetPosition(enemy->position().normalized() * skillRange->radius());
}

}  // namespace rh
