// Plain panels under the template names of the panels other areas build, so that the menu opens
// something until each lands: one row per panel; the area that builds a panel removes its row.
#include <string>

#include "content/menu/MenuBuild.h"
#include "content/style/Palette.h"
#include "content/ui/Widgets.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace rh::content {

using style::ButtonStyle;
using style::Icon;
using style::Palette;
using namespace ui;

namespace {

// A tab panel in the menu's container; the tabs leave it.
struct Placeholder {
    const char* path;      // template path, "UI/" + the name the menu opens
    const char* title;     // shown on the panel (a layout text)
    Icon icon;
};

const Placeholder kPlaceholders[] = {
    {"UI/hangUpPanel", "挂机", Icon::Idle},
};

std::string NameOf(const char* path) {
    const std::string p(path);
    return p.substr(p.rfind('/') + 1);
}

GameObject* BuildPlaceholder(const Placeholder& row, Transform* parent) {
    GameObject* root = Stretched(NameOf(row.path), parent);
    Pic(root, style::ShadeSprite(), Palette::Night, true);
    GameObject* card = Card(root->transform(), Vector2{960, 1380});
    Header(card->transform(), RectOf(card)->sizeDelta().y, row.title, ButtonStyle::Accent);
    IconAt("icon", card->transform(), {0.5f, 0.5f}, {0, 330}, 200, row.icon);
    Label("comingSoon", card->transform(), {0.5f, 0.5f}, {0, 170}, {760, 90}, "敬请期待!", 56, Palette::TextMuted);
    return root;
}

}  // namespace

void RegisterPlaceholderPanels() {
    for (const Placeholder& row : kPlaceholders) {
        const Placeholder* r = &row;
        Resources::Register(row.path, Prefab{NameOf(row.path), [r](Transform* parent) { return BuildPlaceholder(*r, parent); }});
    }
}

}  // namespace rh::content
