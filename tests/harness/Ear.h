#pragma once
// Hears every message the bus delivers for the whole run (put it under the persistent root), with
// the scaled time and the frame it arrived in and its m_int.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/IMessage.h"
#include "game/core/cmessage_center.h"

namespace rh {

struct Ear : Component, IMessage {
    struct Heard {
        std::string type;
        float time;   // Time::time
        int frame;    // Time::frameCount
        int value;    // m_int
    };
    std::vector<Heard> heard;

    void Start() override { RegisterHandler(this); }
    void OnDestroy() override { UnregisterHandler(this); }
    void message(const s_message& m) override { heard.push_back({m.m_type, Time::time, Time::frameCount, m.m_int}); }

    int Count(std::string_view type) const {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(), [&](const Heard& h) { return h.type == type; }));
    }
    int Count(std::string_view type, int value) const {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(), [&](const Heard& h) { return h.type == type && h.value == value; }));
    }
    // When `type` first arrived (-1: never).
    float When(std::string_view type) const {
        for (const Heard& h : heard)
            if (h.type == type) return h.time;
        return -1.0f;
    }
    const Heard* First(std::string_view type) const {
        for (const Heard& h : heard)
            if (h.type == type) return &h;
        return nullptr;
    }
};

// An Ear on a new persistent object.
inline Ear* MakeEar() {
    GameObject* go = GameObject::Create("Ear");
    DontDestroyOnLoad(go);
    return go->AddComponent<Ear>();
}

}  // namespace rh
