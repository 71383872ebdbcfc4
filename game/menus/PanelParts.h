#pragma once
// Small steps the menu panels share: widgets that may be missing from a layout are shown, hidden
// and written through here (a missing one is skipped, never dereferenced), parts of a layout are
// found by their path below a node, and numbers are written as the panels show them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace rh::menus {

template <class T>
T* At(const std::vector<Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}
template <class T>
T* At(const std::vector<Ref<T>>& list, int i) {
    return i >= 0 ? At(list, static_cast<size_t>(i)) : nullptr;
}

inline void Show(GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
template <class T>
void Show(T* component, bool on) {
    if (component) Show(component->gameObject(), on);
}

inline void SetText(Text* t, std::string text) {
    if (t) t->text = std::move(text);
}

// The component T on the object at `path` below `node`; null when either is missing.
template <class T>
T* Part(Transform* node, std::string_view path) {
    Transform* t = node ? node->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}
inline GameObject* PartObject(Transform* node, std::string_view path) {
    Transform* t = node ? node->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// A 32-bit float in its shortest decimal form: 20 -> "20", 19.6f -> "19.6", 0.3f -> "0.3".
std::string FloatText(float value);

// `text` with every "@" replaced by `value` ("该技能@级解锁" -> "该技能3级解锁").
std::string FillIn(std::string_view text, std::string_view value);

// The integer between the first and the second letter "i" of `name` ("cardi3i" -> 3); none
// when the name has fewer than two, or something else stands between them.
std::optional<int> IdBetweenIs(std::string_view name);

}  // namespace rh::menus
