#include "content/ui/DialogLooks.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include <utility>

#include "content/style/SpriteLayers.h"
#include "content/ui/Widgets.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/math/Mathf.h"
#include "game/menus/ADGetButton.h"
#include "game/menus/ADNoGetButton.h"
#include "game/menus/TeacherButtonShow.h"
#include "game/menus/UIShowSmallToBig.h"

namespace rh::content::ui {

using style::Palette;
using style::Oval;
using style::Poly;

namespace {

// A lesson's hand: bobs towards what it points at, in real time (it also points over a paused
// battle).
class PointerBob : public Component {
public:
    Vector2 towards{0, -1};   // direction of the bob, canvas units

    void OnEnable() override {
        if (!placed_) {
            rest_ = Vector2(transform()->localPosition());
            placed_ = true;
        }
        clock_ = 0.0f;
    }
    void Update() override {
        clock_ += Time::unscaledDeltaTime;
        const float bob = 0.5f + 0.5f * std::sin(clock_ * 7.0f);
        transform()->SetLocalPosition(Vector3(rest_ + towards * (24.0f * bob)));
    }

private:
    Vector2 rest_;
    float clock_ = 0.0f;
    bool placed_ = false;
};

// A band of light that crosses its parent from left to right, then rests, over and over (real
// time: it also runs over a paused battle).
class LightSweep : public Component {
public:
    float across = 600.0f;      // canvas units from the start to the end of a pass
    float seconds = 0.6f;       // one pass
    float rest = 1.6f;          // between passes

    void OnEnable() override { clock_ = 0.0f; }
    void Update() override {
        clock_ = std::fmod(clock_ + Time::unscaledDeltaTime, seconds + rest);
        const float t = std::min(clock_ / seconds, 1.0f);
        if (auto* r = dynamic_cast<RectTransform*>(transform())) r->SetAnchoredPosition({(t - 0.5f) * across, 0});
    }

private:
    float clock_ = 0.0f;
};

// A ring of gold dashes, so that its turning shows.
SpriteRef DashedRingSprite() {
    static const SpriteRef ring = [] {
        std::vector<SpriteLayer> layers;
        constexpr int kDashes = 8;
        for (int i = 0; i < kDashes; ++i) {
            std::vector<Vector2> arc;
            const float from = 360.0f * static_cast<float>(i) / kDashes, to = from + 27.0f;
            for (int k = 0; k <= 6; ++k) {
                const float a = Mathf::Lerp(from, to, static_cast<float>(k) / 6.0f) * Mathf::Deg2Rad;
                arc.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
            }
            for (int k = 6; k >= 0; --k) {
                const float a = Mathf::Lerp(from, to, static_cast<float>(k) / 6.0f) * Mathf::Deg2Rad;
                arc.push_back({0.5f + 0.4f * std::cos(a), 0.5f + 0.4f * std::sin(a)});
            }
            layers.push_back(Poly(std::move(arc), Palette::Gold));
        }
        return style::NewSprite("menu/dashedRing", {120, 120}, std::move(layers));
    }();
    return ring;
}

// A slanted band of light.
SpriteRef LightSweepSprite() {
    static const SpriteRef sweep = style::NewSprite("menu/lightSweep", {80, 200},
                                        {Poly({{0.35f, 0}, {1, 0}, {0.65f, 1}, {0, 1}}, Palette::White.WithAlpha(0.4f))});
    return sweep;
}

}  // namespace

void RegisterDialogLooks() {
    // The reward badge: a gold-rimmed purple disc with a white play sign.
    Resources::RegisterSprite(style::NewSprite("vip", {120, 120},
                                   {Oval({0, 0, 1, 1}, Palette::Purple, Palette::Ink, 0.06f),
                                    Oval({0.1f, 0.1f, 0.8f, 0.8f}, Palette::PurpleDeep, Palette::Gold, 0.05f),
                                    Poly({{0.38f, 0.27f}, {0.74f, 0.5f}, {0.38f, 0.73f}}, Palette::White, Palette::Ink, 0.03f)}));
}

void PopIn(GameObject* card) { card->AddComponent<UIShowSmallToBig>(); }

void RewardLook(Button* button, Vector2 anchor, Vector2 at, float badge) {
    Transform* b = button->transform();
    const Vector2 size = RectOf(button->gameObject())->sizeDelta();
    button->gameObject()->AddComponent<RectMask2D>();   // the sweep stays on the face
    // The sweep, hidden until the look shows it.
    GameObject* sweep = Widget("liuguang", b, {0.5f, 0.5f}, {0, 0}, {size.y * 0.45f, size.y * 1.2f});
    Pic(sweep, LightSweepSprite());
    sweep->AddComponent<LightSweep>()->across = size.x + size.y;
    sweep->SetActive(false);
    // The badge the look fills with the sprite "vip".
    Pic(Widget("adImage", b, anchor, at, {badge, badge}), style::IconSprite(style::Icon::Video));
    // The look itself, on the plain video icon it hides; its ring turns on, seen through its own group.
    GameObject* icon = Widget("icon", b, anchor, at, {badge, badge});
    Pic(icon, style::IconSprite(style::Icon::Video));
    icon->AddComponent<CanvasGroup>();
    GameObject* round = Widget("round", icon->transform(), {0.5f, 0.5f}, {0, 0}, {badge * 1.28f, badge * 1.28f});
    Pic(round, DashedRingSprite());
    round->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    icon->AddComponent<ADGetButton>();
}

Button* RewardButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                     const std::string& caption, std::function<void()> onClick, style::ButtonStyle look) {
    Button* button = MakeButton(name, parent, anchor, pos, size, look, "", std::move(onClick));
    const float badge = size.y * 0.72f;
    RewardLook(button, {0, 0.5f}, {badge * 0.5f + 26.0f, 4.0f}, badge);
    if (!caption.empty())
        Label("caption", button->transform(), {0.5f, 0.55f}, {badge * 0.5f + 10.0f, 0}, {size.x - badge - 70.0f, size.y - 30.0f}, caption, 52);
    return button;
}

Button* DeclineButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, float height,
                      const std::string& caption, std::function<void()> onClick) {
    GameObject* go = Widget(name, parent, anchor, pos, {240, height});
    Image* hit = Pic(go, style::RoundRectSprite(Palette::PanelEdge.WithAlpha(0.55f), 0.5f), Color::white(), true);
    Button* button = go->AddComponent<Button>();
    button->targetGraphic = hit;
    if (onClick) button->onClick.AddListener(std::move(onClick));
    Label("Text", go->transform(), {0.5f, 0.5f}, {0, 0}, {400, height - 20.0f}, caption, 46, Palette::TextMuted);
    go->AddComponent<CanvasGroup>();
    go->AddComponent<ADNoGetButton>();
    return button;
}

void LessonButton(GameObject* button) { button->AddComponent<TeacherButtonShow>(); }

GameObject* LessonHand(Transform* parent, Vector2 at, Vector2 towards, float ring) {
    GameObject* holder = Widget("hand", parent, {0, 0}, at, {150, 150});
    if (ring > 0) {
        GameObject* halo = Widget("ring", parent, {0, 0}, at - towards.normalized() * 150.0f, {ring, ring});
        Pic(halo, style::RingSprite(Palette::Gold, 0.1f));
        halo->transform()->SetAsFirstSibling();
    }
    Pic(holder, style::IconSprite(style::Icon::Hand));
    holder->AddComponent<PointerBob>()->towards = towards.normalized();
    return holder;
}

}  // namespace rh::content::ui
