#pragma once
// Where a widget is, remembered the way a player remembers a screen: looked up once (hidden or
// not), then only checked for being shown. Not there yet: looked for again a little later. A
// pooled panel may come back as another copy: while the remembered one is hidden, look again.
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/UiQuery.h"

namespace rh::sim {

inline constexpr int kButtonFinger = 1;   // bots press buttons with this finger (the joystick has one of its own)
inline constexpr int kLookAgain = 15;     // frames before a widget that is not there yet is looked for again

class Spot {
public:
    explicit Spot(std::string path, bool pooled = false) : path_(std::move(path)), pooled_(pooled) {}
    GameObject* Get() {
        GameObject* go = cached_;
        if (go && !(pooled_ && !go->activeInHierarchy())) return go;
        if (--wait_ > 0) return go;
        wait_ = kLookAgain;
        cached_ = FindWidget(path_, true);
        return cached_.get();
    }
    bool Visible() {
        GameObject* go = Get();
        return go && go->activeInHierarchy();
    }
    bool Press() {
        if (!Visible()) return false;
        PressWidget(path_, {}, kButtonFinger);
        return true;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool pooled_;
    Ref<GameObject> cached_;
    int wait_ = 0;
};

// Presses the first visible button of `spots`; true when one was pressed.
inline bool PressFirst(std::initializer_list<Spot*> spots) {
    for (Spot* s : spots)
        if (s->Press()) return true;
    return false;
}

}  // namespace rh::sim
