/*
 * Runs a decline button's delayed appearance as two independent coroutines started on each enable,
 * one for the fade and one for the width.
 */
#include "game/menus/ADNoGetButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace rh {

void ADNoGetButton::OnEnable() {
    if (!canvasGroup) canvasGroup = GetComponent<CanvasGroup>();
    if (CanvasGroup* g = canvasGroup) {
        g->alpha = 0.0f;
        g->interactable = false;
    }
    StartCoroutine(FadeIn());
    StartCoroutine(Widen());
}

Co ADNoGetButton::FadeIn() {
    co_await WaitForSecondsRealtime(kHiddenFor);
    CanvasGroup* g = canvasGroup;
    if (!g) co_return;
    // At 60 frames a second each pass adds about 0.033, so the fade takes roughly 27 frames before
    // the jump to 1.
    while (g->alpha < kFadeEnd) {
        g->alpha += kFadeRate * Time::unscaledDeltaTime;
        co_await NextFrame();
        // The group may have gone while this was suspended, so the reference is tested before g is
        // used again.
        if (!canvasGroup) co_return;
    }
    g->alpha = 1.0f;
    g->interactable = true;
}

Co ADNoGetButton::Widen() {
    co_await WaitForSecondsRealtime(kWidenAfter);
    Transform* child = transform()->Find("Text");
    Text* text = child ? child->gameObject()->GetComponent<Text>() : nullptr;
    auto* rect = dynamic_cast<RectTransform*>(transform());
    if (!text || !rect) co_return;
    rect->SetSizeWithCurrentAnchors(0, 2.0f * text->layout().size.x);
}

}  // namespace rh
