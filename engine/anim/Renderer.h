#pragma once
// The material an object is drawn with (its shapes are the object's Visuals; front ends read
// both). The material is shared with every renderer given the same MaterialRef until material()
// is called, which gives this renderer its own copy (once) and keeps using it.
#include "engine/anim/Material.h"
#include "engine/core/Component.h"

namespace rh {

class Renderer : public Component {
public:
    Renderer() = default;
    explicit Renderer(MaterialRef shared) : shared_(std::move(shared)) {}

    // The material in use: the shared one, or this renderer's own copy once it has one.
    const MaterialRef& sharedMaterial() const { return shared_; }
    // Uses `m` from now on (shared; any own copy is dropped).
    void SetSharedMaterial(MaterialRef m) {
        shared_ = std::move(m);
        ownsCopy_ = false;
    }
    // This renderer's own material: a copy of the shared one made on the first call (a default
    // material when there is none). Changing it changes no other renderer.
    const MaterialRef& material();
    bool hasOwnMaterial() const { return ownsCopy_; }

private:
    MaterialRef shared_;
    bool ownsCopy_ = false;
};

}  // namespace rh
