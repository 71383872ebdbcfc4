#include "game/battle/RedGunShow.h"

#include "engine/core/Scene.h"
#include "game/battle/BattleFx.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"

namespace rh {

void RedGunShow::Start() {
    RegisterHandler(this);
    registered_ = true;
    scene_ = SceneManager::Activations();
}

void RedGunShow::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

void RedGunShow::Update() {
    if (SceneManager::Activations() != scene_) {
        Destroy(gameObject());
        return;
    }
    const float gauge = Sys::Instance().redGunNum;
    if (Image* fill = redGunSlider) fill->SetFillAmount(FillFor(gauge));
    const bool full = gauge == 100.0f;
    if (full == warnShow) return;   // the warning is only touched when the state flips
    warnShow = full;
    if (GameObject* warn = warnFather) warn->SetActive(full);
}

void RedGunShow::message(const s_message& message) {
    if (message.m_type != msg::kFire) return;
    GameObject* bar = redGunShow;
    if (!bar || bar->activeSelf()) return;
    // Lessons 1 and 2 of the tutorial battle keep the bar out of the way.
    const float lesson = GameDate::Instance().date.newHandTeacherNum;
    if (!battle::InTutorialScene() || lesson == 0.0f || lesson > 2.0f) bar->SetActive(true);
}

}  // namespace rh
