#pragma once
// Binds an action to the widget it sits on while the widget exists, so that the action's keys
// and gamepad button act as a finger on it (engine/render/KeyBindings.h; the keys of each action
// are the player's, app/common/Keys.h): down presses at its centre, up lifts there, and whatever
// covers the widget takes the press as it would take a finger's.
#include <string>

#include "engine/core/Component.h"

namespace rh::content {

class KeyToWidget : public Component {
public:
    std::string action;   // an action of app/common/Keys.h ("fire", "bomb", "skill1")

    void Start() override;
    void OnDestroy() override;

private:
    std::string path_;
};

}  // namespace rh::content
