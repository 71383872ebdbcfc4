#include "app/common/Keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "engine/render/KeyBindings.h"
#include "engine/ui/Input.h"

namespace rh {

void FeedKey(std::string_view name, bool down) {
    Input::FeedKey(name, down);
    KeyBindings::Get().OnKey(name, down);
}

bool IsKeyName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.size() == 1) return std::isalnum(static_cast<unsigned char>(lower[0])) != 0;
    static constexpr std::array<std::string_view, 9> kNamed = {"space", "escape", "return", "backspace", "tab", "left", "right", "up", "down"};
    return std::find(kNamed.begin(), kNamed.end(), lower) != kNamed.end();
}

}  // namespace rh
