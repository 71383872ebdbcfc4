#include "game/battle/BloodShow.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace rh {

void BloodShow::OnEnable() {
    maxHp = 0;
    SetFill(0, 1.0f);
}

void BloodShow::ShowBloodNum(int32_t n) {
    bloodNum = n;
    for (size_t i = 0; i < Slider.size(); ++i)
        if (Visual* layer = Slider[i]) layer->gameObject()->SetActive(static_cast<int32_t>(i) < n);
}

void BloodShow::ShowBlood(int32_t hp) {
    if (hp < 0) {
        SetFill(0, 0.0f);
        return;
    }
    maxHp = std::max(maxHp, hp);
    // A bar that has only ever seen 0 hit points is empty rather than a division by zero.
    const float share = maxHp > 0 ? static_cast<float>(hp) / static_cast<float>(maxHp) * static_cast<float>(bloodNum) : 0.0f;
    for (int layer = 0; layer < kLayers; ++layer) SetFill(layer, share - static_cast<float>(layer));
}

void BloodShow::SetFill(int layer, float amount) {
    const float f = std::clamp(amount, 0.0f, 1.0f);
    fill_[static_cast<size_t>(layer)] = f;
    if (static_cast<size_t>(layer) >= Slider.size()) return;
    Visual* bar = Slider[static_cast<size_t>(layer)];
    if (!bar) return;
    // Anchored at the left end: the shape shrinks towards it.
    bar->size.x = barWidth * f;
    bar->offset.x = -barWidth * (1.0f - f) * 0.5f;
}

}  // namespace rh
