#pragma once
// A bus handler that writes down the type of every message it receives, in order.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/IMessage.h"
#include "game/core/cmessage_center.h"

namespace rh {

class MessageLog : public Component, public IMessage {
public:
    std::vector<std::string> types;
    void Start() override { RegisterHandler(this); }
    void OnDestroy() override { UnregisterHandler(this); }
    void message(const s_message& m) override { types.push_back(m.m_type); }
    static MessageLog* Make() { return GameObject::Create("messageLog")->AddComponent<MessageLog>(); }
};

}  // namespace rh
