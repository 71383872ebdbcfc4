/*
 * Joins the idle panel to the fight through one shared picture, and supplies the land backdrops
 * and the chest models. FightWindow finds the fight's root by name and takes the picture its
 * camera draws into, so the panel needs no direct link to the fight. HideWhileShown swaps another
 * view out and back as its own object is enabled and disabled. LandPicture stacks sprite layers
 * for IdleLands, while BuildChest assembles one chest per state from simple parts.
 */
#include "content/idle/IdleLooks.h"

#include <string>

#include "content/battle/Parts.h"
#include "content/idle/IdleContent.h"
#include "content/style/Palette.h"
#include "content/style/SpriteLayers.h"
#include "engine/core/Scene.h"

namespace rh::content {

using style::Box;
using style::Oval;
using style::Palette;
using style::Poly;

// ---- the picture and the window ----

void FightWindow::OnEnable() {
    RawImage* window = GetComponent<RawImage>();
    // A window that has its texture keeps it; one that found no fight looks again the next time it
    // is enabled.
    if (!window || window->texture) return;
    if (GameObject* fight = GameObject::Find(kIdleFight))
        if (FightPicture* p = fight->GetComponent<FightPicture>()) {
            // The pointer is borrowed: FightPicture keeps ownership of the picture.
            window->texture = p->picture.get();
            // The panel builds this image fully clear, so without the change to white the picture
            // would stay invisible.
            window->color = Color::white();
        }
}

// AddIdleFight deactivates the view before adding this component, which leaves time to set other
// before the first OnEnable.
void HideWhileShown::OnEnable() {
    if (GameObject* o = other) o->SetActive(false);
}

void HideWhileShown::OnDisable() {
    // Not while the scene goes: what comes back would only wake to be destroyed.
    if (!gameObject()->scene()->isLoaded()) return;
    // The target may have been destroyed while it was hidden.
    if (GameObject* o = other; o && !o->destroyed()) o->SetActive(true);
}

// ---- the lands ----

namespace {

struct Land {
    const char* name;
    Color ground, patch, line;
};

// Seen from above: the ground of the field with its patches, and what the land has on it.
SpriteRef LandPicture(const Land& l, int kind) {
    std::vector<SpriteLayer> L{Box({0, 0, 1, 1}, l.ground)};
    for (int i = 0; i < 9; ++i) {
        // Three columns by three rows, with odd and even patches nudged apart to break up the
        // grid: patch 5 is in column 2, row 1, at x 0.08 + 0.58 + 0.05 = 0.71 and y 0.06 + 0.31 =
        // 0.37.
        const float x = 0.08f + 0.29f * static_cast<float>(i % 3) + 0.05f * static_cast<float>(i % 2);
        const float y = 0.06f + 0.31f * static_cast<float>(i / 3) + 0.04f * static_cast<float>((i + 1) % 2);
        L.push_back(Oval({x, y, 0.2f, 0.12f}, l.patch));
    }
    switch (kind) {
        case 0:   // city: two crossing roads with their markings
            L.push_back(Box({0, 0.42f, 1, 0.16f}, l.line.WithAlpha(0.35f)));
            L.push_back(Box({0.42f, 0, 0.16f, 1}, l.line.WithAlpha(0.35f)));
            for (int i = 0; i < 10; ++i) L.push_back(Box({0.02f + 0.1f * static_cast<float>(i), 0.495f, 0.05f, 0.01f}, Palette::Gold.WithAlpha(0.7f)));
            break;
        case 1:   // wood: tufts of grass and the tops of trees at the edges
            for (int i = 0; i < 8; ++i) {
                // Even trees stand at x -0.02 and odd ones at 0.88; being 0.14 wide, both overhang
                // their edge by 0.02.
                const float x = static_cast<float>(i % 2 == 0 ? 0 : 1) * 0.9f - 0.02f;
                const float y = 0.05f + 0.12f * static_cast<float>(i);
                L.push_back(Oval({x, y, 0.14f, 0.16f}, Palette::GreenDeep, Palette::Ink, 0.01f));
            }
            break;
        case 2:   // snow: drifts and frozen puddles
            for (int i = 0; i < 5; ++i) L.push_back(Oval({0.1f + 0.18f * static_cast<float>(i), 0.8f - 0.16f * static_cast<float>(i), 0.12f, 0.06f}, Palette::Ice));
            break;
        default:  // lava: glowing cracks
            for (int i = 0; i < 4; ++i) {
                const float x = 0.1f + 0.22f * static_cast<float>(i);
                // The outline runs along one side of the crack and returns 0.02 further right,
                // giving a thin zigzag band.
                L.push_back(Poly({{x, 0.1f}, {x + 0.05f, 0.4f}, {x + 0.02f, 0.7f}, {x + 0.07f, 0.95f}, {x + 0.09f, 0.95f}, {x + 0.04f, 0.7f},
                                  {x + 0.07f, 0.4f}, {x + 0.02f, 0.1f}},
                                 Palette::Orange.WithAlpha(0.8f)));
            }
            break;
    }
    return style::NewSprite(l.name, {1080, 840}, std::move(L));
}

}  // namespace

std::vector<SpriteRef> IdleLands() {
    // Built on the first call and kept; the number after each land picks its case in LandPicture,
    // so the two must change together.
    static const std::vector<SpriteRef> lands = {
        LandPicture({"cityIdle", Color::Hex(0x7B8394), Color::Hex(0x6E7687), Color::Hex(0x3A3F4C)}, 0),
        LandPicture({"woodIdle", Palette::Ground, Palette::GroundDeep, Palette::GreenDeep}, 1),
        LandPicture({"snowIdle", Color::Hex(0xE4EEF5), Color::Hex(0xCFDDEA), Color::Hex(0xB9CFDF)}, 2),
        LandPicture({"lavaIdle", Color::Hex(0x4A3A3A), Color::Hex(0x3B2E2F), Palette::OrangeDeep}, 3),
    };
    return lands;
}

// ---- the chest ----

GameObject* BuildChest(Transform* parent, int open) {
    // The number in the name completes the path IdleChest returns.
    GameObject* root = GameObject::Create("box" + std::to_string(open), parent);
    Transform* r = root->transform();
    const Color wood = Color::Hex(0x9A5B2E), woodDeep = Color::Hex(0x6B3A1C);
    Part("shadow", r, VisualShape::Disc, {3.4f, 0, 2.4f}, {0, 0.02f, 0}, Color(0, 0, 0, 0.3f), Color::clear());
    Part("body", r, VisualShape::Box, {2.6f, 1.3f, 1.7f}, {0, 0.65f, 0}, wood);
    Part("band", r, VisualShape::Box, {2.7f, 0.22f, 1.8f}, {0, 0.95f, 0}, Palette::Gold);
    Part("lock", r, VisualShape::Box, {0.4f, 0.45f, 0.12f}, {0, 0.9f, -0.9f}, Palette::GoldDeep);
    GameObject* hinge = GameObject::Create("lid", r);
    // Top of the body (1.3 high) and its back face (half of 1.7).
    hinge->transform()->SetLocalPosition({0, 1.3f, 0.85f});
    // The lid turns on its back edge: shut, raised, thrown back.
    const float lift[3] = {0.0f, -38.0f, -105.0f};
    // Here open is an array index, so it must be 0, 1 or 2.
    hinge->transform()->SetLocalEulerAngles({lift[open], 0, 0});
    // Centred half its depth in front of the hinge, so the lid's back edge lies on the turning
    // axis.
    Part("top", hinge->transform(), VisualShape::Box, {2.7f, 0.5f, 1.8f}, {0, 0.25f, -0.9f}, woodDeep);
    Part("topBand", hinge->transform(), VisualShape::Box, {0.3f, 0.54f, 1.84f}, {0, 0.25f, -0.9f}, Palette::Gold);
    if (open == 0) return root;
    // Coins inside; a heap and a glow once it is wide open.
    const int coins = open == 1 ? 4 : 9;
    for (int i = 0; i < coins; ++i) {
        // Five coins to a row: coin 7 is in column 2 of the second row, at x 0 and y 1.65.
        const float x = -0.9f + 0.45f * static_cast<float>(i % 5);
        const float y = 1.35f + 0.3f * static_cast<float>(i / 5);
        Part("coin" + std::to_string(i), r, VisualShape::Ball, {0.5f, 0.5f, 0.5f}, {x, y, 0.1f * static_cast<float>(i % 3)}, Palette::Gold);
    }
    if (open == 2) Part("glow", r, VisualShape::Disc, {5.0f, 0, 4.0f}, {0, 0.03f, 0}, Palette::Gold.WithAlpha(0.35f), Color::clear());
    return root;
}

}  // namespace rh::content
