/*
 * Keeps colours and numbers in two lists searched from the front, where a set replaces the entry
 * it finds or appends a new one, and a get falls back to a neutral value.
 */
#include "engine/anim/Material.h"

namespace rh {
namespace {
// The pointer goes straight into the list, so use it before the next append, which may move the
// entries.
template <class V>
V* FindIn(std::vector<std::pair<std::string, V>>& list, std::string_view key) {
    for (auto& [k, v] : list)
        if (k == key) return &v;
    return nullptr;
}
template <class V>
const V* FindIn(const std::vector<std::pair<std::string, V>>& list, std::string_view key) {
    for (const auto& [k, v] : list)
        if (k == key) return &v;
    return nullptr;
}
}  // namespace

void Material::SetColor(std::string_view property, const Color& value) {
    if (Color* c = FindIn(colors_, property)) *c = value;
    else colors_.emplace_back(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const {
    const Color* c = FindIn(colors_, property);
    return c ? *c : Color::clear();
}

void Material::SetFloat(std::string_view property, float value) {
    if (float* f = FindIn(floats_, property)) *f = value;
    else floats_.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    const float* f = FindIn(floats_, property);
    return f ? *f : 0.0f;
}

bool Material::HasProperty(std::string_view property) const {
    // The lists are independent, so one name can hold both a colour and a number.
    return FindIn(colors_, property) || FindIn(floats_, property);
}

}  // namespace rh
