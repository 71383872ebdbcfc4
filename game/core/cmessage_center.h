#pragma once
// The message bus. Senders append messages to the intake with add_message; once per frame (its
// Update) the bus moves the intake into the main queue and delivers every message whose delay is
// used up to every registered handler, in posting order; each message reaches all handlers before
// the next reaches any. Nothing is ever delivered synchronously: a message posted during delivery
// waits for the next frame's step.
//
// The bus lives under the persistent root "ManagerGame" (see Singleton.h), so its handler list and
// queued messages survive scene changes. Handlers are held as Ref: a destroyed handler reads as
// missing and is dropped from the list when the delivery walk reaches it.
//
// A handler that throws ends that step's delivery: the message in delivery does not reach the
// handlers after it, and the messages the walk had not reached stay queued for the next step.
#include <memory>
#include <string_view>
#include <vector>

#include "game/core/IMessage.h"
#include "game/core/Singleton.h"
#include "game/core/s_message.h"

namespace rh {

class cmessage_center : public Singleton<cmessage_center> {
public:
    // Appends to the intake; a null message is ignored.
    void add_message(std::shared_ptr<s_message> message);
    // Appends a handler (a component implementing IMessage) unless it is already registered;
    // null is ignored.
    void add_handle(IMessage* message);
    // Removes the handler's entry; a handler that is not registered is no error.
    void remove_handle(IMessage* message);
    // The per-frame step: intake into the queue, then delivery (message()).
    void handle_message();
    void message();

    void Update() override { handle_message(); }

    // Sender shorthands: a new message of `type` (or the given one) onto the bus, if it can be
    // reached (not while the application quits).
    static void Post(std::string_view type);
    static void Post(std::shared_ptr<s_message> message);

    size_t handlerCount() const;
    size_t queuedCount() const { return m_temp_messages.size() + m_messages.size(); }

private:
    struct Handle {
        Ref<Component> owner;         // reads as null once the handler's component is destroyed
        IMessage* handler = nullptr;  // only used while `owner` lives
    };
    std::vector<std::shared_ptr<s_message>> m_temp_messages;   // the intake
    std::vector<std::shared_ptr<s_message>> m_messages;        // waiting for their delay / the walk
    std::vector<Handle> m_handles;                             // in registration order, each once
    bool delivering_ = false;
};

// The registration discipline of every handler: register when it starts, unregister when it is
// destroyed, and then only if the bus can still be reached (it cannot while the game quits).
void RegisterHandler(IMessage* handler);
void UnregisterHandler(IMessage* handler);

}  // namespace rh
