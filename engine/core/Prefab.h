#pragma once
// A prefab is a builder that makes a whole object tree: components with their template fields,
// colliders, visuals. Instantiate runs it as one batch, so that Awake and OnEnable see the
// finished tree, and names the copy after the prefab followed by "(Clone)".
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Quaternion.h"

namespace rh {

class GameObject;
class Transform;

struct Prefab {
    std::string name;
    // Makes the tree with its root under `parent` (null: a root of the active scene), local
    // position, rotation and scale as the template has them, and answers the root.
    std::function<GameObject*(Transform* parent)> build;
};

GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Strips one trailing "(Clone)" (the one place the game turns a copy's name back into its key).
std::string StripClone(std::string name);

}  // namespace rh
