#pragma once
// The loading scene "beginLoading" (build number 1): loads the scene named in Sys::sceneName and
// holds its activation while the bar fills at a constant rate, so every loading screen lasts at
// least two seconds. Every change of scene goes through it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace rh {

class Loading : public Component {
public:
    Ref<Slider> slider;     // the progress bar, 0..1 (set in the layout)
    Ref<Image> anim;        // decoration of the layout; not used by the code
    float progress = 0.0f;  // +0.5 per second of real time; the scene opens once it reaches 1
    std::shared_ptr<AsyncOperation> operation;

    // The scene opened instead when Sys::sceneName names no scene (a stuck loading screen would
    // leave the player nowhere).
    static constexpr const char* kFallbackScene = "beingUI";

    void Start() override;

private:
    Co Load();
};

}  // namespace rh
