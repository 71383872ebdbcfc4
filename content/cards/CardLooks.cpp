/*
 * Builds shared pieces of the card and weapon screens and drives the glow that flashes over their
 * buttons. An animator only keeps the time: each frame StateFlash reads which state is playing and
 * how far it has got, and turns that into the image's alpha and scale. The builder functions
 * return raw pointers to what they made, and callers fill in pictures and texts or switch objects
 * on later.
 */
#include "content/cards/CardLooks.h"

#include <cmath>

#include "content/menu/MenuLooks.h"
#include "content/style/Palette.h"
#include "content/ui/DialogLooks.h"
#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/math/Mathf.h"

namespace rh::content {

std::shared_ptr<const AnimatorController> SkillUpController() {
    // Built on the first call and then shared: every caller gets the same const controller, so a
    // change here reaches all cards.
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("skillCard");
        c->AddState("idle", 1.0f, true).AddState("skillUp", 0.6f, false);
        // The exit time of 1 lets "skillUp" play to its end before the card falls back to "idle"
        // by itself.
        c->AddTransition("skillUp", "idle").ExitTime(1.0f);
        return c;
    }();
    return controller;
}

void StateFlash::LateUpdate() {
    Image* img = image;
    if (!img) return;
    const AnimatorStateInfo s = anim ? anim->GetCurrentAnimatorStateInfo(0) : AnimatorStateInfo{};
    const bool playing = s.IsName(state);
    if (!playing && img->color.a == 0.0f) return;   // at rest: nothing to redraw
    const float t = playing ? s.clipPosition() : 1.0f;
    // Half a sine wave: nothing at the start, full in the middle. At t = 0.5 glow is 1, giving
    // alpha 0.85 and scale 1.12; at t = 0.25 it is about 0.71, giving 0.60 and 1.085.
    const float glow = std::sin(t * Mathf::PI);
    img->color = img->color.WithAlpha(0.85f * glow);
    const float grow = 1.0f + 0.12f * glow;
    img->transform()->SetLocalScale({grow, grow, 1});
}

Animator* AnimaImage(Transform* parent, const std::string& name) {
    GameObject* glow = ui::Stretched(name, parent);
    Image* img = ui::Pic(glow, style::RoundRectSprite(style::Palette::White.WithAlpha(0.7f), 0.35f, style::Palette::Gold));
    // Starts transparent, so the button looks plain until its first "move".
    img->color = Color::white().WithAlpha(0.0f);
    Animator* anim = glow->AddComponent<Animator>(PulseController());
    StateFlash* flash = glow->AddComponent<StateFlash>();
    flash->anim = anim;
    flash->image = img;
    return anim;
}

PictureDialog MakePictureDialog(Transform* parent, const std::string& name, Vector2 size, const std::string& title, style::ButtonStyle look,
                                const std::string& picture, float pictureY, float pictureSize) {
    GameObject* dialog = ui::Shade(name, parent);
    GameObject* card = ui::Card(dialog->transform(), size);
    ui::PopIn(card);
    ui::Header(card->transform(), size.y, title, look);
    // The glow shares the picture's centre and is 1.4 times its size: a picture of 280 gets a glow
    // of 392.
    ui::Pic(ui::Widget("glow", card->transform(), {0.5f, 0.5f}, {0, pictureY}, Vector2(pictureSize, pictureSize) * 1.4f),
            style::GlowSprite(style::Palette::Gold));
    Image* image = ui::Pic(ui::Widget(picture, card->transform(), {0.5f, 0.5f}, {0, pictureY}, {pictureSize, pictureSize}), nullptr);
    image->preserveAspect = true;
    return {dialog, card, image};
}

ChosenSlot MakeChosenSlot(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, std::function<void()> onClick,
                          const std::string& ring) {
    GameObject* slot = ui::Widget(name, parent, anchor, pos, size);
    Image* face = ui::Pic(slot, style::SlotSprite(), Color::white(), true);
    Button* button = slot->AddComponent<Button>();
    button->targetGraphic = face;
    button->onClick.AddListener(std::move(onClick));
    // The ring stands out 11 units on each side: a slot of 240 by 310 gets one of 262 by 332.
    GameObject* mark = ui::Widget(ring, slot->transform(), {0.5f, 0.5f}, {0, 0}, size + Vector2(22, 22));
    ui::Pic(mark, style::RoundRectSprite(style::Palette::Gold.WithAlpha(0.25f), 0.14f, style::Palette::Gold));
    mark->SetActive(false);
    return {slot, button, mark};
}

void SectionTitle(Transform* parent, const std::string& name, Vector2 anchor, Vector2 pos, const std::string& title) {
    GameObject* ribbon = ui::Widget(name, parent, anchor, pos, {420, 70});
    ui::Pic(ribbon, style::HeaderSprite(style::ButtonStyle::Secondary));
    ui::Label("title", ribbon->transform(), {0.5f, 0.55f}, {0, 0}, {360, 56}, title, 44);
}

Text* LeftLabel(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, int fontSize, Color color) {
    Text* t = ui::Label(name, parent, {0.5f, 0.5f}, pos, size, "", fontSize, color, false);
    // Only the text moves to the left edge; `pos` still places the box.
    t->alignment = TextAnchor::MiddleLeft;
    return t;
}

}  // namespace rh::content
