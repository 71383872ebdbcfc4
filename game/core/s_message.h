#pragma once
// One message on the bus: its type text and a small payload. A sender makes a new one for every
// post (nothing reuses it), sets `m_type` and the payload fields its type uses, and hands it to
// cmessage_center::add_message. The catalogue of types is game/core/Messages.h.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace rh {

struct s_message {
    int32_t m_int = 0;           // an id, a count, an amount or a level
    bool m_bool = false;
    std::string m_type;          // compared by handlers for exact, case-sensitive equality
    float time = 0.0f;           // delivery delay in seconds of game time, counted down by the bus
    float m_float = 0.0f;        // e.g. a radius
    Vector3 m_pos;               // a world position
    std::shared_ptr<s_message> m_next;   // link to another message; nobody sets or reads it
    // Spare payload lists; no component fills or reads them.
    std::vector<float> m_floats;
    std::vector<int32_t> m_ints;
    std::vector<std::string> m_string;
    std::vector<Ref<Object>> m_object;
    std::vector<int64_t> m_long;
    std::vector<bool> m_bools;
    // List payload. A sender may replace it by its own list; the handler then reads the sender's
    // list itself, not a copy (the message does not own what it points to after that).
    std::shared_ptr<std::vector<int32_t>> m_intList = std::make_shared<std::vector<int32_t>>();

    s_message() = default;
    explicit s_message(std::string_view type) : m_type(type) {}
};

}  // namespace rh
