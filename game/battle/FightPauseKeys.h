#pragma once
// The desktop's pause for a battle: the "pause" action (Esc, the player's own key, a gamepad's
// Start) pauses the fight exactly as the pause button does (FightManager::GameTimeDown) and,
// while the pause panel is up, continues it as its continue button does (GameContinue); a window
// that loses its focus pauses the fight the same way.
// A fight is paused only while it runs and the game is not paused already (a hint panel that
// froze time, the game-over and revive panels are left alone).
//
// Front ends feed the action to Input as a button (app/common/Keys.h; do not also bind it to the
// pause button) and call Application::SetFocus when the window loses or regains its focus. The fire joystick's builder
// places this component in every battle scene.
#include "engine/core/Component.h"

namespace rh {

class FightPauseKeys : public Component {
public:
    static constexpr const char* kAction = "pause";

    // The action's effect now: pauses a running fight, or continues one paused by the pause panel.
    static void TogglePause();

    void Update() override;
    // Losing the focus pauses a running fight; regaining it does not continue.
    void OnApplicationFocus(bool hasFocus) override;
};

}  // namespace rh
