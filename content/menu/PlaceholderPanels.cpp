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

enum class Opens : uint8_t {
    Tab,       // a tab panel in the menu's container; the tabs leave it
    Inside,    // a part of another placeholder
};

struct Placeholder {
    const char* path;      // template path, "UI/" + the name the menu opens
    const char* title;     // shown on the panel (a layout text)
    Icon icon;
    Opens opens;
};

const Placeholder kPlaceholders[] = {
    {"UI/cardPanel", "技能", Icon::Energy, Opens::Tab},        // skill cards, with the partners below
    {"UI/friendPanel", "伙伴", Icon::Soldier, Opens::Inside},  // partners, inside the skills tab
    {"UI/weaponPanel", "武器", Icon::Bullet, Opens::Tab},
    {"UI/hangUpPanel", "挂机", Icon::Idle, Opens::Tab},
};

std::string NameOf(const char* path) {
    const std::string p(path);
    return p.substr(p.rfind('/') + 1);
}

GameObject* BuildPlaceholder(const Placeholder& row, Transform* parent) {
    const std::string name = NameOf(row.path);
    GameObject* root = nullptr;
    GameObject* card = nullptr;
    if (row.opens == Opens::Inside) {
        root = Widget(name, parent, {0.5f, 0}, {0, 330}, {900, 460});
        card = root;
        Pic(card, style::PanelSprite());
    } else {
        root = Stretched(name, parent);
        Pic(root, style::ShadeSprite(), Palette::Night, true);
        card = Card(root->transform(), Vector2{960, 1380});
    }
    struct Place {
        float icon, iconSize, text;   // heights from the card's centre
    };
    const Place place = row.opens == Opens::Tab ? Place{330, 200, 170} : Place{40, 150, -120};
    Header(card->transform(), RectOf(card)->sizeDelta().y, row.title, ButtonStyle::Accent);
    IconAt("icon", card->transform(), {0.5f, 0.5f}, {0, place.icon}, place.iconSize, row.icon);
    Label("comingSoon", card->transform(), {0.5f, 0.5f}, {0, place.text}, {760, 90}, "敬请期待!", 56, Palette::TextMuted);
    // The skills tab holds the partners panel below its skill cards.
    if (name == "cardPanel")
        if (const Prefab* partners = Resources::Load("UI/friendPanel")) Instantiate(*partners, card->transform());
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
