/*
 * Keeps enabled visuals in a flat list where each one stores its own slot, so that leaving needs
 * no search, and caches per visual its renderer lookup and box picture.
 */
#include "engine/render/Visual.h"

#include "engine/anim/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace rh {

VisualRegistry& VisualRegistry::Get() { return Engine::Get().Service<VisualRegistry>(); }

void VisualRegistry::Add(Visual* v) {
    if (v->registryIndex_ >= 0) return;
    v->registryIndex_ = static_cast<int>(visuals_.size());
    visuals_.push_back(v);
}

void VisualRegistry::Remove(Visual* v) {
    int i = v->registryIndex_;
    if (i < 0) return;
    // Swap with the last one: order carries no meaning (drawing sorts by depth).
    Visual* last = visuals_.back();
    visuals_[static_cast<size_t>(i)] = last;
    last->registryIndex_ = i;
    visuals_.pop_back();
    // Has to follow the swap: when v is itself the last entry, the swap has just written i back
    // into it.
    v->registryIndex_ = -1;
}

void Visual::OnEnable() { VisualRegistry::Get().Add(this); }

ShapeHold& Visual::shapeHold() const {
    if (!shapeHold_) shapeHold_ = std::make_unique<ShapeHold>();
    return *shapeHold_;
}

Renderer* Visual::renderer() const {
    const GameObject* go = gameObject();
    // The flag forces the first lookup whatever the version, and lets a null result be cached too.
    if (!rendererKnown_ || rendererVersion_ != go->componentsVersion()) {
        renderer_ = go->GetComponent<Renderer>();
        rendererVersion_ = go->componentsVersion();
        rendererKnown_ = true;
    }
    return renderer_;
}
void Visual::OnDisable() { VisualRegistry::Get().Remove(this); }

}  // namespace rh
