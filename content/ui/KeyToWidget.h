#pragma once
// Binds a desktop key to the widget it sits on while the widget exists, so that the key acts as
// a finger on it (engine/render/KeyBindings.h): down presses at its centre, up lifts there, and
// whatever covers the widget takes the press as it would take a finger's.
#include <string>

#include "engine/core/Component.h"

namespace rh::content {

class KeyToWidget : public Component {
public:
    std::string key;   // a key name as Input has them ("space", "b", "1")

    void Start() override;
    void OnDestroy() override;

private:
    std::string path_;
};

}  // namespace rh::content
