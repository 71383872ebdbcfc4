#pragma once
// How the idle mode looks, apart from what it decides: the picture the fight's camera draws into
// and the panel's window that shows it, the menu's own view put away while the fight shows, the
// lands behind the fight, and the chest.
#include <memory>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Texture.h"
#include "engine/ui/Image.h"

namespace rh::content {

// On the fight's root: the picture its camera draws into every frame while the view shows.
class FightPicture : public Component {
public:
    static constexpr int kWidth = 768, kHeight = 597;   // pixels, in the shape of the panel's window (1080 x 840 canvas units)

    std::unique_ptr<RenderTexture> picture = std::make_unique<RenderTexture>(kWidth, kHeight, "idleFight");
};

// On the panel's window: shows the picture of the scene's idle fight (found by name when the
// window shows; a scene without one leaves the window empty).
class FightWindow : public Component {
public:
    void OnEnable() override;
};

// On the fight's view: `other` is hidden while the view shows, and shown again after.
class HideWhileShown : public Component {
public:
    Ref<GameObject> other;
    void OnEnable() override;
    void OnDisable() override;
};

// The lands behind the fight, one per kind of battle map; a picture's name begins with the same
// three characters as the stage maps it stands for ("cityBattle" -> "cityIdle").
std::vector<SpriteRef> IdleLands();

// Chest `open` (0 closed, 1 half open, 2 open) under `parent`, at its origin.
GameObject* BuildChest(Transform* parent, int open);

}  // namespace rh::content
