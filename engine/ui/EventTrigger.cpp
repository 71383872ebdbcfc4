#include "engine/ui/EventTrigger.h"

namespace rh {

void EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
    for (Entry& e : triggers)
        if (e.eventID == type) {
            e.callback.AddListener(std::move(fn));
            return;
        }
    triggers.push_back({type, {}});
    triggers.back().callback.AddListener(std::move(fn));
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& e) {
    // Copy the matching events first: a callback may add entries (or destroy this trigger).
    std::vector<UiEvent<PointerEventData&>> matching;
    for (const Entry& entry : triggers)
        if (entry.eventID == type) matching.push_back(entry.callback);
    for (const auto& callback : matching) callback.Invoke(e);
}

}  // namespace rh
