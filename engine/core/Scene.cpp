/*
 * Owns its objects in a flat vector where each object remembers its slot, so Release needs no
 * search. Roots are listed apart as plain pointers in hierarchy order; Adopt and Release leave
 * that list alone, so callers must keep it in step.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace rh {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
Scene::~Scene() = default;

void Scene::Adopt(std::unique_ptr<GameObject> go) {
    go->scene_ = this;
    go->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    size_t i = go->sceneIndex_;
    std::unique_ptr<GameObject> out = std::move(objects_[i]);
    // The last object fills the gap and learns its new slot. If `go` is itself last, its slot is
    // already null and must not be dereferenced.
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->sceneIndex_ = i;
    }
    objects_.pop_back();
    go->scene_ = nullptr;
    return out;
}

void Scene::AddRoot(GameObject* go) { roots_.push_back(go); }
void Scene::RemoveRoot(GameObject* go) {
    // Unloading removes roots from the back, so look there first.
    auto it = std::find(roots_.rbegin(), roots_.rend(), go);
    // base() points one past the element a reverse iterator refers to, hence the extra step.
    if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

void Scene::MoveRoot(GameObject* go, int index) {
    std::erase(roots_, go);
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, go);
}

}  // namespace rh
