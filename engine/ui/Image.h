#pragma once
// A sprite (or a plain colour when it has none) filling a rectangle, optionally only partly
// (health bars, cooldown clocks); and a raw image that shows a render texture (model portraits).
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Texture.h"
#include "engine/ui/Graphic.h"

namespace rh {

enum class ImageType : uint8_t { Simple, Sliced, Tiled, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// fillOrigin values per fill method.
enum class OriginHorizontal : int { Left = 0, Right = 1 };
enum class OriginVertical : int { Bottom = 0, Top = 1 };
enum class Origin90 : int { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 : int { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 : int { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
public:
    SpriteRef sprite;              // null: a plain rectangle in `color`
    SpriteRef overrideSprite;      // shown instead of `sprite` when set (sprite-swap transitions)
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;   // Simple/Filled: fit the sprite's aspect inside the rectangle
    bool fillCenter = true;        // Sliced/Tiled
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;            // see the Origin* enums for the chosen method
    bool fillClockwise = true;     // radial fills

    const SpriteRef& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }

    // Share shown by a Filled image, always within [0, 1] (NaN counts as 0).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // Sizes the rectangle to the sprite's native size (canvas units).
    void SetNativeSize();

    // Where the picture is drawn inside the rectangle, in its local space (preserveAspect shrinks
    // it to the sprite's aspect, centred).
    Rect drawRect() const;
    // The shown part of a Filled image as a polygon in fractions of drawRect (0..1 each way, y
    // up), usable as a triangle fan from its first point and, unchanged, as texture coordinates.
    // Empty when nothing shows; the whole quad for other image types.
    std::vector<Vector2> FillPolygon() const;

private:
    float fillAmount_ = 1.0f;
};

class RawImage : public Graphic {
public:
    Ref<RenderTexture> texture;    // null: nothing but `color`
    Rect uvRect{0, 0, 1, 1};       // part of the texture shown, in texture fractions

    void SetNativeSize();          // one canvas unit per texture pixel
};

}  // namespace rh
