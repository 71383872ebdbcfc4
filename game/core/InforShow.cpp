/*
 * Activating a pooled notice runs OnEnable, which fills its text and starts the coroutine that
 * later recycles it.
 */
#include "game/core/InforShow.h"

#include "engine/core/GameObject.h"
#include "game/core/Sys.h"

namespace rh {

void InforShow::ShowUnder(Transform* parent) {
    if (GameObject* notice = Sys::Instance().Get("inforShow", "UI/inforShow", parent)) {
        notice->transform()->SetLocalPosition(Vector3::zero());
        notice->SetActive(true);
    }
}

void InforShow::OnEnable() {
    // Copied once per enabling: set showInforStr before ShowUnder, since later changes don't reach
    // a notice already showing.
    if (showText) showText->text = Sys::Instance().showInforStr;
    if (showAnim) showAnim->SetTrigger("move");
    StartCoroutine(RecycleLater());
}

Co InforShow::RecycleLater() {
    co_await WaitForSeconds(kShowSeconds);
    Sys::Instance().Recycle("inforShow", gameObject());
}

}  // namespace rh
