/*
 * Everything hangs on OnEnable, so each showing of a pooled notice reads the shared text afresh
 * and starts its own recycle timer.
 */
#include "game/core/InforShow.h"

#include "engine/core/GameObject.h"
#include "game/core/Sys.h"

namespace rh {

void InforShow::OnEnable() {
    if (showText) showText->text = Sys::Instance().showInforStr;
    if (showAnim) showAnim->SetTrigger("move");
    StartCoroutine(RecycleLater());
}

Co InforShow::RecycleLater() {
    co_await WaitForSeconds(kShowSeconds);
    Sys::Instance().Recycle("inforShow", gameObject());
}

}  // namespace rh
