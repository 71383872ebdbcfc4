#include "game/battle/DamageShow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TextLayout.h"
#include "game/core/Sys.h"

namespace rh {
namespace {

// The view's right and up axes (the world's without a camera).
void ViewAxes(Vector3& right, Vector3& up) {
    const Quaternion view = Camera::main() ? Camera::main()->transform()->rotation() : Quaternion::identity();
    right = view * Vector3::right();
    up = view * Vector3::up();
}

// How much two places cover of each other, in square world units (0: kGap of the smaller
// number's height or more apart).
float Overlap(const DamageShow::Place& a, const DamageShow::Place& b) {
    const float gap = DamageShow::kGap * std::min(a.height, b.height);
    const float ox = (a.width + b.width) * 0.5f + gap - std::fabs(a.x - b.x);
    const float oy = (a.height + b.height) * 0.5f + gap - std::fabs(a.y - b.y);
    constexpr float kTouch = 1e-4f;   // world units: neighbours a step apart only touch
    return ox > kTouch && oy > kTouch ? ox * oy : 0.0f;
}

}  // namespace

DamageShow::Place DamageShow::Seen() const {
    Place p;
    if (!text) return p;
    Vector3 right, up;
    ViewAxes(right, up);
    const Vector3 at = transform()->position();
    p.x = Vector3::Dot(at, right) + text->offset.x;
    p.y = Vector3::Dot(at, up) + text->offset.y;
    p.height = text->fontSize;
    // The width at the font's measures, which scale with the size.
    constexpr int kMeasure = 100;
    p.width = TextMetrics::Advance(text->text, kMeasure, FontStyle::Bold) / static_cast<float>(kMeasure) * text->fontSize;
    return p;
}

Vector2 DamageShow::FreePlace() const {
    Transform* parent = transform()->parent();
    const Place self = Seen();   // at the spot, before any place is taken
    if (!parent || self.width <= 0.0f) return {};
    std::vector<Place> others;
    for (Transform* t : parent->children()) {
        const DamageShow* d = t->gameObject()->GetComponent<DamageShow>();
        if (d && d != this && d->text && t->gameObject()->activeInHierarchy()) others.push_back(d->Seen());
    }
    // Places: over the spot, or right beside a live number (left or right of it, a gap
    // between), in the spot's row or the row above; the nearest free one wins, a row up
    // counting as far as kRowCost widths aside.
    const float gap = kGap * self.height, row = self.height + gap;
    std::vector<Vector2> places;
    for (float up : {0.0f, row}) {
        places.push_back({0.0f, up});
        for (const Place& o : others)
            for (float side : {-1.0f, 1.0f}) places.push_back({o.x + side * ((o.width + self.width) * 0.5f + gap) - self.x, up});
    }
    auto cost = [&](Vector2 p) { return std::fabs(p.x) + std::fabs(p.y) / row * kRowCost * self.width; };
    std::stable_sort(places.begin(), places.end(), [&](Vector2 a, Vector2 b) { return cost(a) < cost(b); });
    // Only numbers in reach of the two rows can cover a place; the others add nothing to any
    // place's cover, and leaving them out keeps a hail of hits from costing numbers squared.
    std::erase_if(others, [&](const Place& o) {
        const float reach = row + (self.height + o.height) * 0.5f + kGap * std::max(self.height, o.height);
        return o.y < self.y - reach || o.y > self.y + reach;
    });
    // Likewise across: a number further aside than both half widths and the gap covers nothing
    // (adding its zero changes no sum), so each place looks only at the numbers within `reachX`
    // of it, found in `byX`, and adds their covers up in the order of `others` as before.
    float widest = 0.0f;
    for (const Place& o : others) widest = std::max(widest, o.width);
    const float reachX = ((self.width + widest) * 0.5f + gap) * 1.001f + 1e-3f;   // a little over, never under
    std::vector<uint32_t> byX(others.size());
    for (uint32_t i = 0; i < byX.size(); ++i) byX[i] = i;
    std::sort(byX.begin(), byX.end(), [&](uint32_t a, uint32_t b) { return others[a].x < others[b].x; });
    std::vector<uint32_t> near;
    Vector2 best;
    float least = -1.0f;
    for (Vector2 at : places) {
        Place p = self;
        p.x += at.x;
        p.y += at.y;
        near.clear();
        auto from = std::lower_bound(byX.begin(), byX.end(), p.x - reachX,
                                     [&](uint32_t i, float x) { return others[i].x < x; });
        for (auto it = from; it != byX.end() && others[*it].x <= p.x + reachX; ++it) near.push_back(*it);
        std::sort(near.begin(), near.end());
        // Covers only add up: once this place is covered as much as the best so far, it cannot
        // win, so the rest of its sum is not needed.
        float covered = 0.0f;
        for (uint32_t i : near) {
            covered += Overlap(p, others[i]);
            if (least >= 0.0f && covered >= least) break;
        }
        if (covered == 0.0f) return at;
        if (least < 0.0f || covered < least) {
            least = covered;
            best = at;
        }
    }
    return best;   // every place is covered: the least covered one
}

void DamageShow::BeginMove(int32_t damage) {
    if (text) {
        if (!haveBase_) {
            base_ = {text->offset.x, text->offset.y};
            haveBase_ = true;
        }
        text->text = std::to_string(damage);
        text->offset.x = base_.x;
        text->offset.y = base_.y;
        place_ = FreePlace();
        text->offset.x = base_.x + place_.x;
        text->offset.y = base_.y + place_.y;
    }
    if (animator) animator->Play("move", -1, 0.0f);
    StopAllCoroutines();
    StartCoroutine(ReturnLater());
}

Co DamageShow::ReturnLater() {
    co_await WaitForSeconds(kLifetime);
    Sys::Instance().Recycle(keepStr, gameObject());
}

void DamageShow::LateUpdate() {
    if (Camera* cam = Camera::main()) transform()->SetRotation(cam->transform()->rotation());
    if (text && animator && haveBase_)
        text->offset.y = base_.y + place_.y + kRise * animator->GetCurrentAnimatorStateInfo(0).clipPosition();
}

}  // namespace rh
