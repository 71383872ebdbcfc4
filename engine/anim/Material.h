#pragma once
// How a surface looks: a shader name plus named colours and numbers (and a main texture), read
// by the front ends. Materials are shared by reference: every renderer holding the same
// MaterialRef changes look together when one of its properties is set (the hero's outline
// colours work that way). Renderer::material() makes a renderer its own copy.
//
// Property names are the shader's own ("_Color", "_OutlineColor", "_Outline"); a property exists
// once it has been set. Reading one that was never set answers transparent black or 0.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/math/Color.h"

namespace rh {

class Material {
public:
    explicit Material(std::string shader = "Standard", std::string name = {})
        : name(std::move(name)), shader(std::move(shader)) {}

    std::string name;
    std::string shader;        // e.g. "Toon/Basic" or "Toon/Basic Outline"; front ends pick a look by it
    SpriteRef mainTexture;     // null: untextured

    void SetColor(std::string_view property, const Color& value);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

private:
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace rh
