#pragma once
// Test helper: a component that writes down the trigger events it receives.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace rh::test {

class Recorder : public Component {
public:
    std::vector<std::string> events;   // "Enter", "Stay", "Exit" in the order received
    std::vector<std::string> others;   // name of the other collider's object, per event

    void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }

    // The events since the last call, joined by commas; "-" when there were none.
    std::string Take() {
        std::string out;
        for (const std::string& e : events) out += (out.empty() ? "" : ",") + e;
        events.clear();
        others.clear();
        return out.empty() ? "-" : out;
    }

private:
    void Note(const char* what, Collider& other) {
        events.push_back(what);
        others.push_back(other.gameObject()->name);
    }
};

}  // namespace rh::test
