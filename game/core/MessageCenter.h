#pragma once
// A second registry, of named events with callbacks. No game feature adds, removes or triggers an
// event; the merge board only writes a text into MCstring, which nothing reads. It is kept because
// that write exists.
//
// One per engine (an engine service, made on first access of Instance()), so each test starts clean.
// Triggering reaches the listeners of the named event only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace rh {

class MessageCenter {
public:
    using Callback = std::function<void()>;
    using ListenerId = uint64_t;   // what AddEvent answers; pass it to RemoveEvent

    std::string type;        // the name of the event triggered last
    std::string MCstring;
    int32_t MCint = 0;
    int32_t MCint2 = 0;
    int32_t MCint3 = 0;
    float MCfloat = 0.0f;
    double MCdouble = 0.0;
    bool MCbool = false;
    Vector3 pos;

    static MessageCenter& Instance();

    ListenerId AddEvent(std::string_view eventName, Callback callBack);
    void RemoveEvent(std::string_view eventName, ListenerId callBack);
    // Stores the name in `type`, then calls the event's listeners synchronously, in the order they
    // were added (a listener added or removed by one of them takes effect from the next trigger).
    void TriggerEvent(std::string_view eventName);

    struct Listener {
        ListenerId id;
        Callback callback;
    };
    std::map<std::string, std::vector<Listener>, std::less<>> events;
    std::vector<std::vector<Listener>> eventList;   // never filled

private:
    ListenerId nextId_ = 1;
};

}  // namespace rh
