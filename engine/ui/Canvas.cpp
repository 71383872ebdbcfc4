/*
 * Keeps a root canvas matched to the screen and answers questions about the tree above an object.
 * Scale and size come from the two static expand functions; ApplyScreen writes them to the root's
 * transform and keeps the scale in scale_, which scaleFactor later hands to nested canvases. Point
 * conversion goes through the root's transform, so its results are only as fresh as the last
 * ApplyScreen. Group state is gathered separately, by walking up the parents.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"

namespace rh {

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // The walk goes on past the first match, so the outermost enabled canvas wins; disabled ones
    // are passed over.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

float Canvas::scaleFactor() {
    Canvas* root = rootCanvas();
    // Only a root's scale_ is kept up to date; a nested canvas must ask its root.
    if (root == this) return scale_;
    return root->scaleFactor();
}

Vector2 Canvas::ScreenToCanvasPoint(Vector2 screen) {
    Canvas* root = rootCanvas();
    RectTransform* rt = root->rectTransform();
    if (!rt) return screen;
    Vector3 local = rt->InverseTransformPoint({screen.x, screen.y, rt->position().z});
    Rect r = rt->rect();
    // Local points are measured from the pivot. With a centred 1080 x 1920 rectangle, r starts at
    // (-540, -960), so local (0, 0) becomes (540, 960).
    return {local.x - r.x, local.y - r.y};
}

Vector2 Canvas::CanvasToScreenPoint(Vector2 canvasPoint) {
    Canvas* root = rootCanvas();
    RectTransform* rt = root->rectTransform();
    if (!rt) return canvasPoint;
    Rect r = rt->rect();
    return Vector2(rt->TransformPoint({canvasPoint.x + r.x, canvasPoint.y + r.y, 0.0f}));
}

float Canvas::ExpandScale(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return 1.0f;
    // The smaller ratio wins, so neither side drops below the reference: 540 x 1200 gives min(0.5,
    // 0.625) = 0.5, and ExpandSize then gives 1080 x 2400.
    return std::min(static_cast<float>(screenWidth) / kReferenceResolution.x,
                    static_cast<float>(screenHeight) / kReferenceResolution.y);
}

Vector2 Canvas::ExpandSize(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return kReferenceResolution;
    float s = ExpandScale(screenWidth, screenHeight);
    return {static_cast<float>(screenWidth) / s, static_cast<float>(screenHeight) / s};
}

void Canvas::ForceUpdateCanvases() { EventSystem::current().UpdateCanvasesAndLayout(); }

void Canvas::Awake() { EventSystem::current(); }

void Canvas::OnEnable() {
    EventSystem::current().AddCanvas(this);
    ApplyScreen();
}

void Canvas::OnDisable() { EventSystem::current().RemoveCanvas(this); }

void Canvas::ApplyScreen() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) return;
    const int w = Screen::width, h = Screen::height;
    scale_ = ExpandScale(w, h);
    Vector2 size = ExpandSize(w, h);
    // Only write what changed: a resize walks the whole tree below the canvas.
    if (!(rt->anchorMin() == Vector2(0.5f, 0.5f)) || !(rt->anchorMax() == Vector2(0.5f, 0.5f)))
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (!(rt->pivot() == Vector2(0.5f, 0.5f))) rt->SetPivot({0.5f, 0.5f});
    if (!(rt->sizeDelta() == size)) rt->SetSizeDelta(size);
    Vector3 centre{static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, 0.0f};
    Transform* parent = rt->parent();
    Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
    // Divides out the parent's scale so that the world scale is scale_: 0.5 under a parent scaled
    // by 2 needs 0.25. A zero parent scale is not divided by.
    Vector3 scale{parentScale.x != 0.0f ? scale_ / parentScale.x : scale_,
                  parentScale.y != 0.0f ? scale_ / parentScale.y : scale_, 1.0f};
    if (!(rt->localScale() == scale)) rt->SetLocalScale(scale);
    if (!(rt->rotation() == Quaternion::identity())) rt->SetRotation(Quaternion::identity());
    if (!(rt->position() == centre)) rt->SetPosition(centre);
}

GroupState GroupStateOf(const GameObject* go) {
    GroupState s;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject()->ComponentsOfType<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            // This group's own values already count here; only what comes after it is ignored.
            // Alpha 0.5 under 0.8 gives 0.4, or 0.5 if the inner group ignores its parents.
            if (g->ignoreParentGroups) return s;
        }
    }
    return s;
}

}  // namespace rh
