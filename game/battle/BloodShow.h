#pragma once
// The health bar above an enemy (template "UI/bloodShow"): up to three stacked layers of the same
// bar. Layer 0 shows the first third of the hit points, layer 1 the second, layer 2 the last, so
// with three layers the top one empties first. The bars are world shapes drawn from their left
// end: a layer's Visual is resized to its fill.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Visual.h"

namespace rh {

class BloodShow : public Component {
public:
    static constexpr int kLayers = 3;

    std::vector<Ref<Visual>> Slider;   // the layers, 0 at the bottom (template); Box shapes
    float barWidth = 3.0f;             // world units of a full layer (template)
    int32_t maxHp = 0;                 // the largest hit points seen since shown
    int32_t bloodNum = 1;              // layers shown, 1..3

    void OnEnable() override;          // maxHp = 0, layer 0 full

    // Shows layers 0 .. n-1 and hides the others.
    void ShowBloodNum(int32_t n);
    // hp < 0 empties layer 0 and changes nothing else; otherwise every layer shows its share.
    void ShowBlood(int32_t hp);
    // The fill of a layer, 0..1 (what the bar shows).
    float fillAmount(int layer) const { return layer >= 0 && layer < kLayers ? fill_[static_cast<size_t>(layer)] : 0.0f; }

private:
    void SetFill(int layer, float amount);
    std::array<float, kLayers> fill_{1.0f, 1.0f, 1.0f};
};

}  // namespace rh
