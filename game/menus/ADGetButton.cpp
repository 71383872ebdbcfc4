/*
 * Dresses a reward button on every enable and spins its child each frame, Update relying on the
 * reference OnEnable found.
 */
#include "game/menus/ADGetButton.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace rh {

void ADGetButton::OnEnable() {
    canvasGroup = GetComponent<CanvasGroup>();
    round = transform()->Find("round");
    if (CanvasGroup* g = canvasGroup) g->alpha = 0.0f;
    if (Transform* parent = transform()->parent()) {
        // Siblings are reached through the parent; any that is absent is skipped, so a partial
        // layout still works.
        if (Transform* ad = parent->Find("adImage"))
            if (Image* image = ad->gameObject()->GetComponent<Image>()) image->sprite = Resources::LoadSprite("vip");
        if (Transform* sweep = parent->Find("liuguang")) sweep->gameObject()->SetActive(true);
    }
}

void ADGetButton::Update() {
    if (Transform* r = round) r->Rotate(Vector3(0, 0, kTurnSpeed * Time::unscaledDeltaTime));
}

}  // namespace rh
