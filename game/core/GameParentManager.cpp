/*
 * Creates the shared battle parents once and clears the enemies under them. Init instantiates the
 * template, Awake stores its children in the static references, and DestroyChildren works through
 * enemyParent.
 */
#include "game/core/GameParentManager.h"

#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

namespace rh {

void GameParentManager::Awake() {
    enemyParent = transform()->Find("EnemyParent");
    effectParent = transform()->Find("EffectParent");
    bulletParent = transform()->Find("BulletParent");
    if (!enemyParent || !effectParent || !bulletParent)
        Log::Error("GameParentManager on \"{}\": expected the children EnemyParent, EffectParent and BulletParent", name());
}

void GameParentManager::Init(Transform* parent) {
    if (GameObject::Find("Allparent")) return;
    const Prefab* prefab = Resources::Load("UI/Allparent");
    if (!prefab) return;   // reported by the loader
    // The check at the top searches by this name, so a second Init finds the object and stops.
    if (GameObject* go = Instantiate(*prefab, parent)) go->name = "Allparent";
}

void GameParentManager::DestroyChildren() {
    Transform* parent = enemyParent.get();
    if (!parent) return;
    // Loops over a copy, so that changes to the parent's child list cannot upset the iteration.
    for (Transform* child : std::vector<Transform*>(parent->children())) Destroy(child->gameObject());
}

}  // namespace rh
