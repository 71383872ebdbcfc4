// "UI/heroGrid": one hero tile. A rounded slot in the colour of the hero's rank, the live
// portrait, and the level on a gold badge; it swells when born, squashes through a merge and
// grows a little while lifted.
#include "content/roster/HeroTile.h"

#include <algorithm>

#include "content/roster/RosterLooks.h"
#include "content/style/Palette.h"
#include "content/ui/Widgets.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "game/roster/HeroGrid.h"

namespace rh::content {

using style::Palette;
using namespace ui;

namespace {

constexpr float kTileLift = 1.12f;   // a lifted tile's size

// The slot's colour follows the hero's rank (ten levels each), as the models' uniforms do.
class TileTint : public Component {
public:
    Ref<HeroGrid> tile;
    Ref<Image> frame;
    void LateUpdate() override {
        HeroGrid* t = tile;
        Image* f = frame;
        if (!t || !f || t->lv == shown_) return;
        shown_ = t->lv;
        static const Color ranks[4] = {Palette::Blue, Palette::Cyan, Palette::Red, Palette::Gold};
        f->color = Color::Lerp(Palette::PanelLight, ranks[std::clamp(t->lv / 10, 0, 3)], 0.45f);
    }

private:
    int shown_ = -2;
};

GameObject* BuildHeroGrid(Transform* parent) {
    GameObject* root = Widget("heroGrid", parent, {0.5f, 0.5f}, {0, 0}, {kTileSize, kTileSize});
    root->tag = std::string(HeroGrid::kRestTag);
    root->layer = HeroGrid::kUiLayer;
    Pic(root, style::ShadeSprite(), Color::clear(), true);   // the whole tile takes the finger
    root->AddComponent<CanvasGroup>();
    HeroGrid* grid = root->AddComponent<HeroGrid>();

    GameObject* body = Stretched("body", root->transform());
    Image* frame = Pic(body, style::RoundRectSprite(Palette::White, 0.18f, Palette::Ink));
    GameObject* portrait = Widget("heroRawImage", body->transform(), {0.5f, 0.5f}, {0, 8}, {kTileSize - 24, kTileSize - 24});
    RawImage* raw = portrait->AddComponent<RawImage>();
    raw->raycastTarget = false;
    GameObject* badge = Widget("levelBadge", body->transform(), {0, 0}, {46, 46}, {78, 78});
    Pic(badge, style::CircleSprite(Palette::Gold, Palette::Ink));
    grid->fishText = Label("fishText", badge->transform(), {0.5f, 0.5f}, {0, 2}, {66, 58}, "", 44, Palette::TextLight, false);
    grid->heroRawImage = raw;

    static const auto controller = OneShotController("heroGrid", "idel", {{"born", 0.45f, ""}, {"compose", HeroGrid::kComposeLength, "play"}});
    Animator* anim = root->AddComponent<Animator>(controller);
    grid->composeAnim = anim;
    Ref<HeroGrid> self(grid);
    StateScale* look = root->AddComponent<StateScale>();
    look->anim = anim;
    look->target = body->transform();
    look->curves = {{"born", GrowIn}, {"compose", Squash}};
    look->lift = [self] { return self && self->CompareTag(HeroGrid::kPressedTag) ? kTileLift : 1.0f; };
    TileTint* tint = root->AddComponent<TileTint>();
    tint->tile = grid;
    tint->frame = frame;

    EventTrigger* trigger = root->AddComponent<EventTrigger>();
    trigger->AddListener(EventTriggerType::PointerDown, [self](PointerEventData&) { if (self) self->HandDown(); });
    trigger->AddListener(EventTriggerType::PointerUp, [self](PointerEventData&) { if (self) self->HandUp(); });
    return root;
}

}  // namespace

void RegisterHeroTile() { Resources::Register("UI/heroGrid", Prefab{"heroGrid", BuildHeroGrid}); }

}  // namespace rh::content
