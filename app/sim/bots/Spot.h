#pragma once
// A widget as a bot sees it (the methods are in Eyes.cpp), the fingers it uses, and a press of
// the first of a few buttons that is shown.
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"

namespace rh::sim {

inline constexpr int kStickFinger = 2;    // the fire joystick: on the desktop, pointer 0 is the window's mouse
inline constexpr int kButtonFinger = 1;   // everything else
inline constexpr int kLookAgain = 15;     // looks before a widget that is not there yet is looked for again

// Where a widget is, remembered the way a player remembers a screen: looked up once (hidden or
// not), then only checked for being shown. Not there yet: looked for again after `lookAgain`
// looks (a battle looks every frame, so a little later). A pooled panel may come back as
// another copy: while the remembered one is hidden, look again.
class Spot {
public:
    explicit Spot(std::string path, bool pooled = false, int lookAgain = kLookAgain)
        : path_(std::move(path)), pooled_(pooled), lookAgain_(lookAgain) {}
    GameObject* Get();
    bool Visible();
    // Shown and, if it is a button, pressable.
    bool Pressable();
    // Presses it at once when shown (down and up at its centre); true when pressed. Fingers
    // keeps a person's pauses between presses; this does not.
    bool Press();
    // The text it shows (tags removed), "" when it shows none.
    std::string Text();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool pooled_;
    int lookAgain_ = kLookAgain;
    Ref<GameObject> cached_;
    int wait_ = 0;
};

// A widget of the menu's errands, which look only between presses: looked for at every look
// until it is there.
class Sight : public Spot {
public:
    explicit Sight(std::string path, bool pooled = false) : Spot(std::move(path), pooled, 1) {}
};

// Presses the first visible button of `spots`; true when one was pressed.
inline bool PressFirst(std::initializer_list<Spot*> spots) {
    for (Spot* s : spots)
        if (s->Press()) return true;
    return false;
}

}  // namespace rh::sim
