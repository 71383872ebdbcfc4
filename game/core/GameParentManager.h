#pragma once
// The three shared parents under which pooled battle objects are placed: enemies under
// enemyParent, effects under effectParent, bullets under bulletParent. The component sits on the
// object "Allparent" (template "UI/Allparent", with children "EnemyParent", "EffectParent" and
// "BulletParent"), which Init places once under the persistent root, so the parents live as long
// as the process.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace rh {

class GameParentManager : public Component {
public:
    static inline Ref<Transform> enemyParent;
    static inline Ref<Transform> effectParent;
    static inline Ref<Transform> bulletParent;

    void Awake() override;   // takes the three children as the parents

    // Makes "Allparent" from "UI/Allparent" under `parent` unless one exists.
    static void Init(Transform* parent);
    // Destroys every child of enemyParent (all enemies, pooled or not), before leaving a battle.
    static void DestroyChildren();
};

}  // namespace rh
