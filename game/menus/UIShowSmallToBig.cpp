#include "game/menus/UIShowSmallToBig.h"

namespace rh {

void UIShowSmallToBig::Awake() {
    rectTransform = transform();
    nowSize = transform()->localScale();
}

void UIShowSmallToBig::OnEnable() {
    transform()->SetLocalScale(Vector3::zero());
    StartCoroutine(Grow());
}

void UIShowSmallToBig::OnDisable() {
    // Hiding stops the grow; the layout's scale stays for whoever looks at the hidden object.
    if (Transform* t = rectTransform) t->SetLocalScale(nowSize);
}

Co UIShowSmallToBig::Grow() {
    while (Vector3::Distance(transform()->localScale(), nowSize) > kSnap) {
        const Vector3 now = transform()->localScale();
        transform()->SetLocalScale(now + (nowSize - now) * kShare);
        co_await NextFrame();
    }
    transform()->SetLocalScale(nowSize);
}

}  // namespace rh
