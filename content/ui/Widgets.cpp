/*
 * Builds the interface as trees of GameObjects, from bare rectangles up to finished controls. Two
 * placers create the objects, one at a fixed anchor and size, the other stretched over its parent;
 * the larger pieces start from one of them and then add a picture, a text or a control. Sprites
 * and colours come from the style code. Nothing is kept between calls: a new piece hangs under the
 * parent passed in, and the returned pointer is the caller's handle for changing it later.
 */
#include "content/ui/Widgets.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/UIText.h"

namespace rh::content::ui {

using style::ButtonStyle;
using style::Palette;

GameObject* MakeScreenCanvas(const std::string& name) {
    GameObject* canvas = GameObject::CreateUI(name);
    canvas->AddComponent<Canvas>();
    return canvas;
}

GameObject* Backdrop(Transform* canvas) {
    GameObject* back = Stretched("Backdrop", canvas);
    Pic(back, style::ShadeSprite(), Palette::Night);
    return back;
}

// The cast is unchecked, so `go` must be an object whose transform really is a RectTransform, such
// as the ones made with CreateUI here.
RectTransform* RectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

GameObject* Widget(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    RectTransform* r = RectOf(go);
    // Both anchors share one point, so the size delta below is the piece's actual size and does
    // not depend on the parent's size.
    r->SetAnchors(anchor, anchor);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(pos);
    return go;
}

GameObject* Stretched(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::CreateUI(name, parent);
    RectOf(go)->Stretch();
    return go;
}

Image* Pic(GameObject* go, SpriteRef sprite, Color color, bool raycast) {
    // Each call adds a new Image, so call this once per object and use the returned Image for
    // later changes.
    Image* img = go->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    img->raycastTarget = raycast;
    return img;
}

Image* IconAt(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, float size, style::Icon icon) {
    return Pic(Widget(name, parent, anchor, pos, {size, size}), style::IconSprite(icon));
}

Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, const std::string& text,
            int fontSize, Color color, bool translate) {
    GameObject* go = Widget(name, parent, anchor, pos, size);
    Text* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->fontStyle = FontStyle::Bold;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    t->resizeTextForBestFit = true;
    // Integer division: a font size of 52 may shrink to 26, and 45 to 22.
    t->resizeTextMinSize = fontSize / 2;
    t->resizeTextMaxSize = fontSize;
    go->AddComponent<Outline>()->effectColor = Palette::Ink;
    if (translate) go->AddComponent<UIText>();
    return t;
}

Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, ButtonStyle look,
                   const std::string& caption, std::function<void()> onClick, bool round) {
    GameObject* go = Widget(name, parent, anchor, pos, size);
    // The face is added directly because Pic would turn its raycastTarget off by default, and
    // StyleButton needs both the image and the button.
    Image* face = go->AddComponent<Image>();
    Button* b = go->AddComponent<Button>();
    style::StyleButton(*b, *face, look, round);
    // The caption box is 30 units smaller than the button on each axis: a 300 x 120 button leaves
    // 270 x 90. Its anchor sits 5% of the height above the middle, here 6 units.
    if (!caption.empty()) Label("caption", go->transform(), {0.5f, 0.55f}, {0, 0}, {size.x - 30, size.y - 30}, caption, 52);
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return b;
}

GameObject* Shade(const std::string& name, Transform* parent) {
    GameObject* go = Stretched(name, parent);
    Pic(go, style::ShadeSprite(), Palette::Shade, true);
    return go;
}

GameObject* Card(Transform* parent, Vector2 size, Vector2 pos) {
    GameObject* card = Widget("card", parent, {0.5f, 0.5f}, pos, size);
    Pic(card, style::PanelSprite());
    return card;
}

GameObject* Header(Transform* card, float cardHeight, const std::string& title, ButtonStyle look) {
    // Measured from the card's centre, half the height is its top edge: 400 for a card 800 tall.
    // `cardHeight` must therefore match the height given to Card.
    GameObject* h = Widget("header", card, {0.5f, 0.5f}, {0, cardHeight * 0.5f}, {640, 120});
    Pic(h, style::HeaderSprite(look));
    Label("title", h->transform(), {0.5f, 0.55f}, {0, 0}, {560, 90}, title, 60);
    return h;
}

Slider* ProgressBar(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, Color fill) {
    GameObject* go = Widget(name, parent, anchor, pos, size);
    Pic(go, style::BarTrackSprite());
    GameObject* area = Stretched("Fill Area", go->transform());
    GameObject* fillGo = Stretched("Fill", area->transform());
    Pic(fillGo, style::BarFillSprite(fill));
    Slider* slider = go->AddComponent<Slider>();
    slider->interactable = false;
    slider->fillRect = RectOf(fillGo);
    // Starts the bar empty without telling any value listeners.
    slider->SetValueWithoutNotify(0.0f);
    return slider;
}

}  // namespace rh::content::ui
