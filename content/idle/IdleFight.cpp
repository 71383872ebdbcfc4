// The idle fight in the menu scene: the chest at the world origin, the four hero spots around it,
// the ring the zombies come from and the camera that draws it into the panel's window.
#include <string>

#include "content/battle/Parts.h"
#include "content/idle/IdleContent.h"
#include "content/idle/IdleLooks.h"
#include "content/style/Palette.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/idle/HangUpFightControl.h"
#include "game/idle/HangUpHeroControl.h"

namespace rh::content {

using style::Palette;

namespace {

constexpr float kSpotRing = 3.4f;       // the spots stand this far from the chest, on the diagonals
constexpr float kChestScale = 1.4f;     // the chest, larger than life, is what the view is about
constexpr float kEngageRadius = 15.0f;  // a hero engages what comes this near his spot (the near ring is 12 to 14 out)
constexpr float kNearRing = 12.0f;      // HangUpFightControl::bornRange
constexpr float kFarRing = 22.0f;       // bornRange + 10
constexpr float kChestReach = 1.8f;     // a zombie this near the chest's centre has got through

GameObject* Ring(const std::string& name, Transform* parent, float radius, Color color, float thickness) {
    GameObject* ring = Part(name, parent, VisualShape::Ring, {radius * 2, 0, radius * 2}, {0, 0.02f, 0}, color, Color::clear());
    ring->GetComponent<Visual>()->thickness = thickness;
    return ring;
}

}  // namespace

std::string IdleChest(int i) { return std::string(kIdleFightView) + "/boxs/box" + std::to_string(i); }
std::string IdleSpot(int i) { return std::string(kIdleFightView) + "/heroControl" + std::to_string(i); }

GameObject* AddIdleFight(Transform* menuView) {
    GameObject* root = GameObject::Create(kIdleFight);
    HangUpFightControl* fight = root->AddComponent<HangUpFightControl>();
    // The view waits, hidden, for the panel: nothing in it wakes before it first shows.
    GameObject* show = GameObject::Create("show", root->transform());
    show->SetActive(false);
    fight->show = show;
    if (menuView) show->AddComponent<HideWhileShown>()->other = menuView->gameObject();
    Transform* view = show->transform();

    // The camera looks down on the field from the near side, the chest a little below the
    // middle, the near ring whole and the far ring at the edges.
    GameObject* eye = GameObject::Create("idleCamera", view);
    eye->transform()->SetPosition({0, 31.0f, -27.0f});
    eye->transform()->LookAt(Vector3(0, 0, 3.0f));
    Camera* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 48.0f;
    camera->backgroundColor = Color::clear();   // the panel's picture of the land shows through
    camera->farClipPlane = 120.0f;
    camera->targetTexture = root->AddComponent<FightPicture>()->picture.get();

    // The field: a dusk over the land, the near ring where zombies come up, the far ring.
    Part("field", view, VisualShape::Disc, {kFarRing * 2 + 2, 0, kFarRing * 2 + 2}, {0, 0.01f, 0}, Palette::Night.WithAlpha(0.22f),
         Color::clear());
    Ring("nearRing", view, kNearRing + 1.0f, Palette::Dirt.WithAlpha(0.45f), 2.2f);
    Ring("farRing", view, kFarRing, Palette::Gold.WithAlpha(0.55f), 0.5f);

    // The chest; zombies that reach it leave the field (the menu has no battle to lose).
    GameObject* boxs = GameObject::Create("boxs", view);
    boxs->transform()->SetLocalScale({kChestScale, kChestScale, kChestScale});
    for (int i = 0; i < 3; ++i) {
        GameObject* chest = BuildChest(boxs->transform(), i);
        chest->SetActive(i == 0);
        fight->boxs.emplace_back(chest);
    }
    GameObject* body = GameObject::Create("chestBody", view);
    body->tag = "Player";
    SphereCollider* reach = body->AddComponent<SphereCollider>();
    reach->SetRadius(kChestReach);
    reach->SetCenter({0, 0.8f, 0});

    // The four spots, each with a pad under the hero and the volume in which he engages.
    const Vector3 spots[4] = {{-kSpotRing, 0, -kSpotRing}, {kSpotRing, 0, -kSpotRing}, {-kSpotRing, 0, kSpotRing}, {kSpotRing, 0, kSpotRing}};
    for (int i = 0; i < 4; ++i) {
        GameObject* spot = GameObject::Create("heroControl" + std::to_string(i), view);
        spot->transform()->SetPosition(spots[i]);
        spot->transform()->LookAt(spots[i] * 2.0f);
        SphereCollider* volume = spot->AddComponent<SphereCollider>();
        volume->SetIsTrigger(true);
        volume->SetRadius(kEngageRadius);
        Part("pad", spot->transform(), VisualShape::Disc, {2.0f, 0, 2.0f}, {0, 0.03f, 0}, Palette::Blue.WithAlpha(0.5f), Palette::BlueDeep);
        fight->heroControls.emplace_back(spot->transform());
        fight->heroControlScrites.emplace_back(spot->AddComponent<HangUpHeroControl>());
    }
    return root;
}

}  // namespace rh::content
