#pragma once
// The pieces every interface of the game is built from, in the look of content/style. Sizes and
// positions are canvas units (reference 1080 x 1920); `anchor` is both anchors of the piece in
// its parent (0..1 on each axis) and `pos` its anchored position from there.
//
// Pictures and texts take no press unless said so: only buttons and shades catch the finger.
#include <functional>
#include <string>

#include "content/style/Palette.h"
#include "content/style/Sprites.h"
#include "engine/assets/Sprite.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace rh {
class Button;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
class Transform;
}  // namespace rh

namespace rh::content::ui {

// A root canvas filling the screen, named `name`.
GameObject* MakeScreenCanvas(const std::string& name);
// The night behind a full-screen interface, named "Backdrop" (it takes no press).
GameObject* Backdrop(Transform* canvas);

RectTransform* RectOf(GameObject* go);
// An empty piece of `size` at `pos` from `anchor`.
GameObject* Widget(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size);
// An empty piece covering its parent.
GameObject* Stretched(const std::string& name, Transform* parent);
// Gives `go` a picture, tinted by `color`.
Image* Pic(GameObject* go, SpriteRef sprite, Color color = Color::white(), bool raycast = false);
// A square icon of `size` at `pos` from `anchor`.
Image* IconAt(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, float size, style::Icon icon);

// A bold, centred text with an ink outline that shrinks (best fit, down to half of `fontSize`)
// to stay inside its box. With `translate` it is written in Chinese and shown in the player's
// language (UIText).
Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, const std::string& text,
            int fontSize, Color color = style::Palette::TextLight, bool translate = true);

// A button in `look` with a translated caption (none when empty); `onClick` (when given) runs on
// every press. `round` gives the round face of the small buttons.
Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, style::ButtonStyle look,
                   const std::string& caption, std::function<void()> onClick, bool round = false);

// A full-screen dim that also keeps presses from reaching what lies below.
GameObject* Shade(const std::string& name, Transform* parent);
// A dialog card named "card", centred at `pos`.
GameObject* Card(Transform* parent, Vector2 size, Vector2 pos = {0, 0});
// The ribbon with the card's title across the top edge of a card `cardHeight` tall.
GameObject* Header(Transform* card, float cardHeight, const std::string& title, style::ButtonStyle look);

// A horizontal bar, 0..1, that the player cannot drag: a capsule track and a capsule fill in
// `fill` that grows from the left (its children "Fill Area/Fill").
Slider* ProgressBar(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                    Color fill = style::Palette::Gold);

}  // namespace rh::content::ui
