#pragma once
// A picture that a camera renders into and a raw image shows (model portraits). Front ends keep
// the pixels; the engine only knows the size and which camera fills it.
#include <string>

#include "engine/core/Object.h"

namespace rh {

class RenderTexture final : public Object {
public:
    RenderTexture(int w, int h, std::string n = {}) : width(w), height(h), name(std::move(n)) {}
    int width;
    int height;
    std::string name;
};

}  // namespace rh
