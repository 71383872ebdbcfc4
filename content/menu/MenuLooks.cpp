/*
 * Builds two animator controllers and drives the menu's looks from them. Each LateUpdate reads the
 * current state of an animator, material or view and writes only to the displayed objects, so
 * looks never change the state they follow. The controllers are built once on first use and shared
 * as const.
 */
#include "content/menu/MenuLooks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace rh::content {

std::shared_ptr<const AnimatorController> TabController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("menuTab");
        c->AddBool("move");
        c->AddState("idle", 1.0f, true).AddState("move", 1.0f, true);
        c->AddTransition("idle", "move").If("move");
        c->AddTransition("move", "idle").IfNot("move");
        return c;
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> PulseController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("menuPulse");
        c->AddState("idle", 1.0f, true).AddState("move", 0.5f, false);
        // No transition leads from idle to move, so the pulse starts only when other code plays
        // "move" directly.
        c->AddTransition("move", "idle").ExitTime(1.0f);
        return c;
    }();
    return controller;
}

void TabLook::LateUpdate() {
    const bool chosen = anim && anim->GetCurrentAnimatorStateInfo(0).IsName("move");
    const float target = chosen ? 1.0f : 0.0f;
    // Unscaled time keeps the easing independent of the time scale. Within 0.01 the value snaps,
    // since easing alone would only creep towards the target.
    lift_ = std::abs(target - lift_) < 0.01f ? target : Mathf::Lerp(lift_, target, Time::unscaledDeltaTime * 14.0f);
    if (Transform* i = icon) {
        // At rest the icon sits at y 18, the height BuildTabs gives it; fully chosen, it reaches
        // 44 at scale 1.28.
        i->SetLocalPosition({0, 18.0f + 26.0f * lift_, 0});
        const float s = 1.0f + 0.28f * lift_;
        i->SetLocalScale({s, s, 1});
    }
    if (GameObject* c = caption; c && c->activeSelf() != chosen) c->SetActive(chosen);
}

void BackdropPicture::LateUpdate() {
    if (Visual* v = visual; v && material && v->sprite != material->mainTexture) v->sprite = material->mainTexture;
}

void PagesInView::LateUpdate() {
    RectTransform* v = view;
    RectTransform* c = content;
    if (!v || !c) return;
    const Rect seen = v->worldRect();
    for (Transform* t : c->children()) {
        auto* page = dynamic_cast<RectTransform*>(t);
        if (!page) continue;
        const Rect r = page->worldRect();
        // With a view spanning 0 to 1800, a page 1000 high starting at 2700 stays active (2700 -
        // 1000 <= 1800); one starting at 2900 does not.
        const float margin = r.height;
        const bool near = r.yMax() + margin >= seen.yMin() && r.yMin() - margin <= seen.yMax();
        if (page->gameObject()->activeSelf() != near) page->gameObject()->SetActive(near);
    }
}

void MovePulse::LateUpdate() {
    if (!anim) return;
    const AnimatorStateInfo s = anim->GetCurrentAnimatorStateInfo(0);
    const bool playing = s.IsName(state);
    if (!playing && transform()->localScale() == Vector3(1, 1, 1)) return;   // at rest
    // After the state ends, t = 1 makes the sine practically zero, which restores scale 1 before
    // the early return applies. Halfway through, the scale peaks at 1.25.
    const float t = playing ? s.clipPosition() : 1.0f;
    const float grow = 1.0f + 0.25f * std::sin(t * Mathf::PI);
    transform()->SetLocalScale({grow, grow, 1});
}

}  // namespace rh::content
