#pragma once
// The desktop's pause for a battle: Esc pauses the fight exactly as the pause button does
// (FightManager::GameTimeDown) and, while the pause panel is up, continues it as its continue
// button does (GameContinue); a window that loses its focus pauses the fight the same way.
// A fight is paused only while it runs and the game is not paused already (a hint panel that
// froze time, the game-over and revive panels are left alone).
//
// Front ends feed keys to Input as usual (do not also bind "escape" to the pause button) and call
// Application::SetFocus when the window loses or regains its focus. The fire joystick's builder
// places this component in every battle scene.
#include "engine/core/Component.h"

namespace rh {

class FightPauseKeys : public Component {
public:
    static constexpr const char* kKey = "escape";

    // Esc's action now: pauses a running fight, or continues one paused by the pause panel.
    static void TogglePause();

    void Update() override;
    // Losing the focus pauses a running fight; regaining it does not continue.
    void OnApplicationFocus(bool hasFocus) override;
};

}  // namespace rh
