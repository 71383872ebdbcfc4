/*
 * Fills the engine's registry with the roster's portraits and templates, sets up the object that
 * renders live heroes, and compares the hero table with the registered assets. RegisterRoster
 * creates no scene objects itself, while AddPortraitRenderer does. CheckRosterContent looks names
 * up in the same registry, so it has to run after the registration, or it reports portraits that
 * are merely not registered yet.
 */
#include "content/roster/RosterContent.h"

#include <memory>

#include <fmt/format.h>

#include "content/battle/Hero.h"
#include "content/roster/BoardPanel.h"
#include "content/roster/HeroTile.h"
#include "content/roster/RosterLooks.h"
#include "engine/assets/Resources.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "game/core/ConfigTables.h"
#include "game/roster/AllModelRenderControl.h"
#include "game/roster/BoardRules.h"
#include "game/roster/HeroGrid.h"

namespace rh::content {

namespace {
// Where the portrait models stand: far below any view of the menu scene.
constexpr Vector3 kStudio{0, -200, 0};
constexpr int kPortraitPixels = 256;   // square: the camera's aspect is 1
}  // namespace

void RegisterRoster() {
    RegisterHeroPortraits(kHeroModelCount);
    RegisterHeroTile();
    RegisterBoardPanel();
}

GameObject* AddPortraitRenderer(Transform* parent) {
    GameObject* root = GameObject::Create("AllModelRenderControl", parent);
    root->transform()->SetPosition(kStudio);
    // The whole figure of the tallest hero fits, from the front and a little above, filling the picture.
    GameObject* eye = GameObject::Create("portraitCamera", root->transform());
    eye->transform()->SetLocalPosition({0, 2.15f, 5.8f});
    // LookAt takes a world point, so kStudio is added back, while the position above is local. The
    // view drops from height 2.15 to 1.65 over 5.8 units, about 5 degrees.
    eye->transform()->LookAt(kStudio + Vector3(0, 1.65f, 0));
    Camera* camera = eye->AddComponent<Camera>();
    AllModelRenderControl* renderer = root->AddComponent<AllModelRenderControl>();
    renderer->m_camera = camera;
    renderer->rt = std::make_unique<RenderTexture>(kPortraitPixels, kPortraitPixels, "portrait");
    return root;
}

std::vector<std::string> CheckRosterContent(const ConfigTables& tables) {
    std::vector<std::string> out;
    const auto& heroes = tables.heroManager.heroArray;
    for (size_t i = 0; i < heroes.size(); ++i) {
        // The model path follows from the row index alone, the portrait from the row's data, so
        // one row can add two lines. An empty table gives an empty list.
        const std::string model = HeroGrid::ModelPath(static_cast<int>(i));
        if (!Resources::Exists(model))
            out.push_back(fmt::format("{}: {}[{}]: no portrait model \"{}\" for this level", HeroManager::kAssetPath, HeroManager::kArrayField, i, model));
        const std::string portrait = roster::PortraitName(heroes[i]);
        if (!Resources::SpriteExists(portrait))
            out.push_back(fmt::format("{}: {}[{}].avatar: no portrait \"{}\"", HeroManager::kAssetPath, HeroManager::kArrayField, i, portrait));
    }
    return out;
}

}  // namespace rh::content
