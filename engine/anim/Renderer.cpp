/*
 * Creates the renderer's own material on demand; `ownsCopy_` keeps later calls from copying again.
 */
#include "engine/anim/Renderer.h"

namespace rh {

const MaterialRef& Renderer::material() {
    if (!ownsCopy_) {
        shared_ = shared_ ? std::make_shared<Material>(*shared_) : std::make_shared<Material>();
        shared_->name += " (Instance)";
        ownsCopy_ = true;
    }
    return shared_;
}

}  // namespace rh
