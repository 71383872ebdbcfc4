#pragma once
// The boot scene "beginLogo": fixes the frame rate, chooses the first scene ("teacher" while the
// tutorial is unfinished, else the menu "beingUI") and loads the loading scene "beginLoading",
// holding its activation until the boot screen has shown for at least two seconds. When the boot
// scene ends it runs the day counter.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace rh {

class AsyncLoadScene : public Component {
public:
    std::shared_ptr<AsyncOperation> operation;   // the load in progress; null before it starts
    float progress = 0.0f;                        // shown progress; +0.5 per second, done at 1
    float loadingFloat = 0.0f;                    // not used
    float targetValue = 0.0f;                     // not used
    float countTime = 0.0f;                       // not used

    void Awake() override;       // switches the game's log output off
    void Start() override;
    void OnDestroy() override;   // the day counter

    // Counts calendar days played for analytics: the first run stores now under
    // "dayTotalNumString" and "dayBeginNumString"; a later run at least a whole day after the last
    // counted one stores today's date text and logs the days since the first.
    static void DayCounter();

private:
    Co Load();
};

}  // namespace rh
