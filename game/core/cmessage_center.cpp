#include "game/core/cmessage_center.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rh {

void cmessage_center::add_message(std::shared_ptr<s_message> message) {
    if (message) m_temp_messages.push_back(std::move(message));
}

void cmessage_center::add_handle(IMessage* message) {
    if (!message) return;
    auto* owner = dynamic_cast<Component*>(message);
    if (!owner) {
        Log::Error("add_handle: a message handler must be a component (held by reference so that a destroyed one reads as missing)");
        return;
    }
    for (const Handle& h : m_handles)
        if (h.owner && h.handler == message) return;
    m_handles.push_back({Ref<Component>(owner), message});
}

void cmessage_center::remove_handle(IMessage* message) {
    if (!message) return;
    if (delivering_) {
        // Keep the indexes of the running walk valid: the entry reads as missing and the walk
        // drops it when it gets there (or the next walk does).
        for (Handle& h : m_handles)
            if (h.handler == message) h = Handle{};
        return;
    }
    std::erase_if(m_handles, [message](const Handle& h) { return h.handler == message; });
}

size_t cmessage_center::handlerCount() const {
    size_t n = 0;
    for (const Handle& h : m_handles)
        if (h.owner) ++n;
    return n;
}

void cmessage_center::handle_message() {
    // 1. Intake into the main queue, order kept.
    for (auto& m : m_temp_messages) m_messages.push_back(std::move(m));
    m_temp_messages.clear();
    // 2. Delivery.
    message();
}

void cmessage_center::message() {
    struct Flag {
        bool& f;
        explicit Flag(bool& flag) : f(flag) { f = true; }
        ~Flag() { f = false; }
    } flag(delivering_);

    // Both walks re-read the list lengths: the queue cannot grow here (posts go to the intake),
    // but handlers registered during delivery join the walk of the message being delivered.
    for (size_t i = 0; i < m_messages.size();) {
        if (m_messages[i]->time > 0.0f) {
            m_messages[i]->time -= Time::deltaTime;
            ++i;
            continue;
        }
        std::shared_ptr<s_message> current = std::move(m_messages[i]);
        m_messages.erase(m_messages.begin() + static_cast<std::ptrdiff_t>(i));
        for (size_t h = 0; h < m_handles.size();) {
            if (!m_handles[h].owner) {
                m_handles.erase(m_handles.begin() + static_cast<std::ptrdiff_t>(h));
                continue;
            }
            IMessage* handler = m_handles[h].handler;
            try {
                handler->message(*current);
            } catch (const std::exception& e) {
                Log::Error("message \"{}\": its handler on \"{}\" failed ({}); the rest of this frame's messages wait for the next frame",
                           current->m_type, m_handles[h].owner ? m_handles[h].owner->name() : std::string("?"), e.what());
                return;
            } catch (...) {
                Log::Error("message \"{}\": its handler failed; the rest of this frame's messages wait for the next frame", current->m_type);
                return;
            }
            ++h;
        }
    }
}

void cmessage_center::Post(std::string_view type) { Post(std::make_shared<s_message>(type)); }

void cmessage_center::Post(std::shared_ptr<s_message> message) {
    if (cmessage_center* bus = instance()) bus->add_message(std::move(message));
}

void RegisterHandler(IMessage* handler) {
    if (cmessage_center* bus = cmessage_center::instance()) bus->add_handle(handler);
}

void UnregisterHandler(IMessage* handler) {
    if (cmessage_center* bus = cmessage_center::instance()) bus->remove_handle(handler);
}

}  // namespace rh
