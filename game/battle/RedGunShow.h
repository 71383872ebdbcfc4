#pragma once
// The gun's overheat gauge on screen: a filled image whose fill follows Sys::redGunNum (0..100)
// over the part 0.33..0.65 of the picture, and a warning while the gauge is exactly full. The
// bar stays hidden until the player first fires ("开枪"), and during the first two lessons of
// the tutorial battle (the scene "teacher"; a stage played before the tutorial shows it).
//
// Like the head display (WarnShow.h), the gauge lives under the shared effect parent and so
// removes itself once the scene it was shown in has been replaced.
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/IMessage.h"

namespace rh {

class RedGunShow : public Component, public IMessage {
public:
    static constexpr float kFillEmpty = 0.33f;   // fill at gauge 0
    static constexpr float kFillSpan = 0.32f;    // fill added from gauge 0 to 100 (full: 0.65)

    Ref<GameObject> redGunShow;   // the bar (template; hidden at first)
    Ref<Image> redGunSlider;      // its filled image
    Ref<GameObject> warnFather;   // the warning shown at full heat (template; hidden at first)
    bool warnShow = false;        // the state last set on warnFather

    // The fill shown for a gauge value.
    static float FillFor(float redGunNum) { return redGunNum / 100.0f * kFillSpan + kFillEmpty; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

private:
    bool registered_ = false;
    uint64_t scene_ = 0;    // scenes activated so far when it started
};

}  // namespace rh
