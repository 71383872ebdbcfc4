/*
 * Hides by scale, not by deactivation, so the object stays active and its own coroutine can reveal
 * it.
 */
#include "game/menus/TeacherButtonShow.h"

#include "engine/core/Transform.h"

namespace rh {

void TeacherButtonShow::OnEnable() {
    transform()->SetLocalScale(Vector3::zero());
    StartCoroutine(Appear());
}

Co TeacherButtonShow::Appear() {
    co_await WaitForSecondsRealtime(kDelay);
    transform()->SetLocalScale(Vector3::one());
}

}  // namespace rh
