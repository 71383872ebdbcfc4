/*
 * Keeps callbacks in a map from event name to a list. Ids come from one counter shared by all
 * events, yet removal searches only the named list, so it needs the same name that was used for
 * adding.
 */
#include "game/core/MessageCenter.h"

#include "engine/core/Engine.h"

namespace rh {

MessageCenter& MessageCenter::Instance() { return Engine::Get().Service<MessageCenter>(); }

MessageCenter::ListenerId MessageCenter::AddEvent(std::string_view eventName, Callback callBack) {
    auto it = events.find(eventName);
    if (it == events.end()) it = events.emplace(std::string(eventName), std::vector<Listener>{}).first;
    ListenerId id = nextId_++;
    it->second.push_back({id, std::move(callBack)});
    return id;
}

void MessageCenter::RemoveEvent(std::string_view eventName, ListenerId callBack) {
    auto it = events.find(eventName);
    if (it == events.end()) return;
    std::erase_if(it->second, [callBack](const Listener& l) { return l.id == callBack; });
}

void MessageCenter::TriggerEvent(std::string_view eventName) {
    // Set before the lookup, so even an event without listeners changes it; a trigger nested in a
    // callback leaves its own name here.
    type = std::string(eventName);
    auto it = events.find(eventName);
    if (it == events.end()) return;
    std::vector<Listener> listeners = it->second;   // listeners may change the registry
    for (const Listener& l : listeners)
        if (l.callback) l.callback();
}

}  // namespace rh
