#include "content/menu/MenuArt.h"

#include <memory>
#include <string>

#include "content/style/Palette.h"
#include "content/style/SpriteLayers.h"
#include "engine/assets/Resources.h"

namespace rh::content {

using style::Palette;
using style::Box;
using style::Oval;
using style::Poly;

namespace {

using Layers = std::vector<SpriteLayer>;


// The four lands of the stage table, in the order of Stage::backGroundNum and of the chapters
// (two chapters each): sky top and bottom, far and near land, and a light in the sky.
struct Land {
    Color skyTop, skyLow, far, near, light;
};
Land LandOf(int land) {
    switch (land) {
        case 1: return {Color::Hex(0x14301F), Color::Hex(0x3F7A4A), Color::Hex(0x2A5A35), Color::Hex(0x1B3D24), Color::Hex(0xF6F1B5)};
        case 2: return {Color::Hex(0x2B4470), Color::Hex(0x9FC3E6), Color::Hex(0xDCE9F5), Color::Hex(0xB5CCE0), Color::Hex(0xFFFFFF)};
        case 3: return {Color::Hex(0x2A0F12), Color::Hex(0x9A3420), Color::Hex(0x4A2A28), Color::Hex(0x2E1C1C), Color::Hex(0xFF9A3C)};
        default: return {Color::Hex(0x1A2142), Color::Hex(0x5B4F86), Color::Hex(0x333B5E), Color::Hex(0x222843), Color::Hex(0xFFE08A)};
    }
}

// Silhouettes of a land across the band [y0, y0 + h] of a picture: buildings, trees, snowy
// hills with pines, or a volcano with rocks. `seed` varies the skyline between chapters.
void Skyline(Layers& out, int land, float y0, float h, Color color, int seed) {
    switch (land) {
        case 1:   // pines
            for (int i = 0; i < 9; ++i) {
                const float x = -0.04f + 0.13f * static_cast<float>(i) + 0.02f * static_cast<float>((i * 7 + seed) % 3);
                const float top = y0 + h * (0.55f + 0.15f * static_cast<float>((i + seed) % 3));
                out.push_back(Poly({{x, y0}, {x + 0.14f, y0}, {x + 0.07f, top}}, color));
            }
            break;
        case 2:   // snow hills and pines
            out.push_back(Oval({-0.2f, y0 - h * 0.6f, 0.8f, h * 1.5f}, color));
            out.push_back(Oval({0.4f, y0 - h * 0.7f, 0.9f, h * 1.6f}, color));
            for (int i = 0; i < 4; ++i) {
                const float x = 0.1f + 0.24f * static_cast<float>(i) + 0.03f * static_cast<float>(seed % 2);
                out.push_back(Poly({{x, y0 + h * 0.3f}, {x + 0.08f, y0 + h * 0.3f}, {x + 0.04f, y0 + h * 0.95f}}, Color::Hex(0x2F6B55)));
            }
            break;
        case 3:   // a volcano and its glow
            out.push_back(Poly({{0.15f, y0}, {0.42f, y0 + h}, {0.58f, y0 + h}, {0.85f, y0}}, color));
            out.push_back(Poly({{0.42f, y0 + h}, {0.5f, y0 + h * 0.8f}, {0.58f, y0 + h}}, Palette::Orange));
            out.push_back(Oval({0.0f, y0 - h * 0.2f, 0.3f, h * 0.5f}, color));
            out.push_back(Oval({0.72f, y0 - h * 0.2f, 0.34f, h * 0.6f}, color));
            break;
        default:   // a city: blocks of towers with lit windows
            for (int i = 0; i < 8; ++i) {
                const float x = 0.13f * static_cast<float>(i) - 0.02f;
                const float top = h * (0.45f + 0.18f * static_cast<float>((i * 5 + seed) % 4));
                out.push_back(Box({x, y0, 0.11f, top}, color));
                for (int w = 0; w < 3; ++w)
                    if ((i + w + seed) % 2 == 0)
                        out.push_back(Box({x + 0.03f, y0 + top * (0.25f + 0.22f * static_cast<float>(w)), 0.04f, h * 0.06f},
                                            Palette::Gold.WithAlpha(0.7f)));
            }
            break;
    }
}

// A wide chapter picture: the land of its chapter under a sky, framed like a map card.
SpriteRef ChapterPicture(int chapter) {
    const int land = (chapter - 1) / 2 % 4;
    const Land l = LandOf(land);
    Layers layers{Box({0, 0, 1, 1}, l.skyLow, 0.06f), Box({0, 0.45f, 1, 0.55f}, l.skyTop, 0.06f),
                  Box({0, 0.4f, 1, 0.15f}, Color::Lerp(l.skyTop, l.skyLow, 0.5f))};
    layers.push_back(Oval({chapter % 2 ? 0.72f : 0.14f, 0.62f, 0.14f, 0.3f}, l.light));
    Skyline(layers, land, 0.28f, 0.42f, l.far, chapter);
    layers.push_back(Box({0, 0, 1, 0.3f}, l.near, 0.06f));
    layers.push_back(Poly({{0.0f, 0.0f}, {0.42f, 0.3f}, {0.58f, 0.3f}, {1.0f, 0.0f}}, Color::Lerp(l.near, l.far, 0.45f)));
    layers.push_back(Box({0, 0, 1, 1}, Color::clear(), 0.06f, Palette::Ink, 0.02f));
    return style::NewSprite("chapter" + std::to_string(chapter), {900, 360}, std::move(layers));
}

// A stage node's round picture: a zombie (ordinary), two zombies (a special group) or a crowned
// skull (a boss).
SpriteRef StagePicture(const char* name, int kind) {
    const Color rim = kind == 2 ? Palette::Red : kind == 1 ? Palette::Purple : Palette::Blue;
    Layers layers{Oval({0, 0, 1, 1}, rim, Palette::Ink, 0.05f), Oval({0.08f, 0.08f, 0.84f, 0.84f}, Palette::PanelLight)};
    auto head = [&](float cx, float cy, float r, Color skin) {
        layers.push_back(Oval({cx - r, cy - r, 2 * r, 2 * r}, skin, Palette::Ink, 0.04f));
        layers.push_back(Oval({cx - r * 0.55f, cy, r * 0.35f, r * 0.35f}, Palette::White));
        layers.push_back(Oval({cx + r * 0.2f, cy, r * 0.35f, r * 0.35f}, Palette::White));
        layers.push_back(Box({cx - r * 0.4f, cy - r * 0.55f, r * 0.8f, r * 0.2f}, Palette::Ink, 0.5f));
    };
    if (kind == 2) {
        head(0.5f, 0.45f, 0.26f, Color::Hex(0xE8E2D0));
        layers.push_back(Poly({{0.3f, 0.68f}, {0.34f, 0.86f}, {0.42f, 0.74f}, {0.5f, 0.9f}, {0.58f, 0.74f}, {0.66f, 0.86f}, {0.7f, 0.68f}},
                              Palette::Gold, Palette::Ink, 0.03f));
    } else if (kind == 1) {
        head(0.36f, 0.44f, 0.18f, Palette::ZombieDeep);
        head(0.62f, 0.5f, 0.2f, Palette::Zombie);
    } else {
        head(0.5f, 0.47f, 0.25f, Palette::Zombie);
    }
    return style::NewSprite(name, {160, 160}, std::move(layers));
}

// A tall backdrop of a land for the menu's 3D view: sky, a far skyline, and the ground the hero
// stands on.
SpriteRef Backdrop(int land) {
    const Land l = LandOf(land);
    Layers layers{Box({0, 0, 1, 1}, l.skyTop), Box({0, 0.3f, 1, 0.35f}, Color::Lerp(l.skyTop, l.skyLow, 0.55f)),
                  Box({0, 0.3f, 1, 0.14f}, l.skyLow)};
    layers.push_back(Oval({0.62f, 0.72f, 0.2f, 0.11f}, l.light.WithAlpha(0.9f)));
    Skyline(layers, land, 0.3f, 0.22f, l.far, land + 3);
    layers.push_back(Box({0, 0, 1, 0.31f}, l.near));
    return style::NewSprite("menu/backdrop" + std::to_string(land), {600, 1000}, std::move(layers));
}

}  // namespace

std::vector<SpriteRef> MenuBackdrops() {
    static const std::vector<SpriteRef> backdrops = {Backdrop(0), Backdrop(1), Backdrop(2), Backdrop(3)};
    return backdrops;
}

void RegisterMenuArt() {
    SpriteAtlas atlas;
    atlas.name = kStageAtlas;
    for (int chapter = 1; chapter <= 8; ++chapter) atlas.Add(ChapterPicture(chapter));
    atlas.Add(StagePicture("stageNormal", 0));
    atlas.Add(StagePicture("stageElite", 1));
    atlas.Add(StagePicture("stageBoss", 2));
    Resources::RegisterAtlas(std::move(atlas));
}

}  // namespace rh::content
