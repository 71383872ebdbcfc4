#pragma once
// What a component implements to receive messages from the bus. The bus calls `message` for every
// delivered message, whatever its type; the handler compares `m_type` with the types it knows and
// ignores the rest. Handlers register when they start and unregister when destroyed
// (RegisterHandler / UnregisterHandler in cmessage_center.h) and never unregister from inside
// `message`.
#include "game/core/s_message.h"

namespace rh {

class IMessage {
public:
    virtual ~IMessage() = default;
    virtual void message(const s_message& message) = 0;
};

}  // namespace rh
