#include "engine/render/UiPass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/PaletteSwap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDraw.h"

namespace rh {
namespace {

// A widget's rectangle on the target: its top-left corner and the steps of one canvas unit to
// the right and downwards (any rotation or scale above the widget is in these).
struct Placement {
    Vector2 topLeft, right, down;   // right/down: pixels per canvas unit
    Rect local;                     // the rectangle in the widget's local space

    // Target pixel of a point given as fractions of the rectangle (y up).
    Vector2 At(float fx, float fy) const {
        return topLeft + right * (fx * local.width) + down * ((1.0f - fy) * local.height);
    }
    // Target pixel of a point given in canvas units from the rectangle's top-left (y down).
    Vector2 FromTopLeft(float x, float y) const { return topLeft + right * x + down * y; }
    bool axisAligned() const { return std::fabs(right.y) < 1e-4f && std::fabs(down.x) < 1e-4f; }
};

Placement Place(const UiDrawItem& item, float screenHeight) {
    auto flip = [screenHeight](const Vector3& p) { return Vector2(p.x, screenHeight - p.y); };
    Vector2 bl = flip(item.corners[0]), tl = flip(item.corners[1]), br = flip(item.corners[3]);
    Placement p;
    p.local = item.rect->rect();
    p.topLeft = tl;
    p.right = p.local.width > 0 ? (br - bl) / p.local.width : Vector2(0, 0);
    p.down = p.local.height > 0 ? (bl - tl) / p.local.height : Vector2(0, 0);
    return p;
}

// A sub-rectangle of the widget (local coordinates) as a placement of its own.
Placement Sub(const Placement& p, const Rect& r) {
    Placement s = p;
    s.local = r;
    s.topLeft = p.FromTopLeft(r.x - p.local.x, (p.local.y + p.local.height) - (r.y + r.height));
    return s;
}

// Colours as drawn: through the palette in use (PaletteSwap).
Color32 Pack(const Color& c) { return PaletteSwap::Get().Swap(Color32::From(c)); }

// A widget's colour as drawn: its graphic's own colour in the palette in use, then the
// selectable's tint and the groups' alpha (a tint is no colour of the palette).
Color32 ItemColor(const UiDrawItem& item) {
    const PaletteSwap& palette = PaletteSwap::Get();
    if (!palette.active()) return Color32::From(item.color);
    Color c = palette.Swap(item.graphic->color) * item.graphic->canvasTint();
    c.a = item.color.a;
    return Color32::From(c);
}

void DrawImage(DrawList& out, const Image& image, const UiDrawItem& item, const Placement& widget) {
    const Color32 tint = ItemColor(item);
    if (tint.a == 0) return;
    const SpriteRef sprite = PaletteSwap::Get().Recipe(image.activeSprite());
    const Placement p = Sub(widget, image.drawRect());
    const float w = p.right.magnitude() * p.local.width, h = p.down.magnitude() * p.local.height;
    if (w < 0.5f || h < 0.5f) return;

    if (image.type == ImageType::Tiled && sprite && sprite->size.x > 0 && sprite->size.y > 0) {
        // Tiles at the sprite's native size in canvas units, cut at the far edges.
        const float tw = sprite->size.x, th = sprite->size.y;
        const ImageRef img = out.SpriteImage(sprite, static_cast<int>(std::lround(tw * p.right.magnitude())),
                                             static_cast<int>(std::lround(th * p.down.magnitude())), &image);
        for (float y = 0; y < p.local.height - 1e-3f; y += th)
            for (float x = 0; x < p.local.width - 1e-3f; x += tw) {
                float cw = std::min(tw, p.local.width - x), ch = std::min(th, p.local.height - y);
                const Vector2 q[4] = {p.FromTopLeft(x, y), p.FromTopLeft(x + cw, y), p.FromTopLeft(x + cw, y + ch), p.FromTopLeft(x, y + ch)};
                out.Quad(img, q, tint, {0, 0, cw / tw, ch / th});
            }
        return;
    }

    const ImageRef img = sprite ? out.SpriteImage(sprite, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)), &image)
                                : DrawList::White();
    if (image.type == ImageType::Filled) {
        const std::vector<Vector2> poly = image.FillPolygon();
        if (poly.size() < 3) return;
        std::vector<Vector2> pts(poly.size()), uvs(poly.size());
        for (size_t i = 0; i < poly.size(); ++i) {
            pts[i] = p.At(poly[i].x, poly[i].y);
            uvs[i] = {poly[i].x, 1.0f - poly[i].y};
        }
        out.Fan(img, pts.data(), uvs.data(), pts.size(), tint);
        return;
    }
    const Vector2 q[4] = {p.At(0, 1), p.At(1, 1), p.At(1, 0), p.At(0, 0)};
    out.Quad(img, q, tint);
}

void DrawRawImage(DrawList& out, const RawImage& raw, const UiDrawItem& item, const Placement& p) {
    const Color32 tint = ItemColor(item);
    if (tint.a == 0) return;
    const Vector2 q[4] = {p.At(0, 1), p.At(1, 1), p.At(1, 0), p.At(0, 0)};
    RenderTexture* texture = raw.texture.get();
    if (!texture) {
        out.Quad(DrawList::White(), q, tint);
        return;
    }
    // Render textures are stored top row first; uvRect is measured from the bottom.
    const Rect& r = raw.uvRect;
    out.Quad(DrawList::TextureImage(texture), q, tint, {r.x, 1.0f - (r.y + r.height), r.width, r.height});
}

void DrawText(DrawList& out, const Text& text, const UiDrawItem& item, const Placement& p) {
    if (item.color.a <= 0.0f || text.text.empty()) return;
    const TextLayout& layout = text.layout();
    if (layout.lines.empty()) return;
    // Pixels per canvas unit along each axis (a pulse scale above the text enlarges it).
    const float sx = p.right.magnitude(), sy = p.down.magnitude();
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(layout.fontSize) * sy));
    if (pixelSize < 3) return;
    const bool boldAll = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
    const bool italicAll = text.fontStyle == FontStyle::Italic || text.fontStyle == FontStyle::BoldAndItalic;
    const float itemAlpha = item.color.a;

    // Horizontal anchor of a one-run line inside its box follows the alignment, so that any
    // difference between the measured and the drawn width falls where the alignment puts it.
    float anchor = 0.0f;
    switch (text.alignment) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter: anchor = 0.5f; break;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight: anchor = 1.0f; break;
        default: break;
    }

    // The effect: Outline (a grown stroke under the glyphs) wins over Shadow (an offset copy).
    const Shadow* effect = nullptr;
    bool outlineEffect = false;
    if (auto* o = text.gameObject()->GetComponent<Outline>(); o && o->enabled()) {
        effect = o;
        outlineEffect = true;
    } else if (auto* s = text.gameObject()->GetComponent<Shadow>(); s && s->enabled()) {
        effect = s;
    }
    Color effectColor;
    int stroke = 0;
    Vector2 shadowOffset;
    if (effect) {
        effectColor = effect->effectColor;
        if (effect->useGraphicAlpha) effectColor.a *= itemAlpha;
        if (outlineEffect)
            stroke = std::max(1, static_cast<int>(std::lround(std::max(std::fabs(effect->effectDistance.x) * sx,
                                                                       std::fabs(effect->effectDistance.y) * sy))));
        else
            shadowOffset = p.right * effect->effectDistance.x - p.down * effect->effectDistance.y;
    }

    struct Piece {
        TextImage image;
        Rect box;
        float anchor;
        Color32 color;
    };
    std::vector<Piece> pieces;
    for (const TextLine& line : layout.lines) {
        const bool single = line.runs.size() == 1;
        for (const PlacedRun& run : line.runs) {
            if (run.run.text.empty()) continue;
            const Color32 c = run.run.color ? Pack(Color(run.run.color->r, run.run.color->g, run.run.color->b, run.run.color->a * itemAlpha))
                                            : ItemColor(item);
            Vector2 at = p.FromTopLeft(line.x + run.x, line.top);
            Rect box{at.x, at.y, run.width * sx, layout.lineHeight * sy};
            TextImage img{run.run.text, pixelSize, boldAll || run.run.bold, italicAll || run.run.italic, 0};
            pieces.push_back({img, box, single ? anchor : 0.0f, c});
        }
    }
    if (effect && effectColor.a > 0) {
        const Color32 ec = Pack(effectColor);
        for (const Piece& piece : pieces) {
            TextImage img = piece.image;
            Rect box = piece.box;
            if (outlineEffect) {
                img.outline = stroke;
            } else {
                box.x += shadowOffset.x;
                box.y += shadowOffset.y;
            }
            out.TextQuad(out.TextImageRef(std::move(img)), box, piece.anchor, ec);
        }
    }
    for (Piece& piece : pieces) out.TextQuad(out.TextImageRef(std::move(piece.image)), piece.box, piece.anchor, piece.color);
}

}  // namespace

UiPassStats BuildUiPass(DrawList& out) {
    UiPassStats stats;
    const float screenHeight = static_cast<float>(Screen::height);
    for (const UiDrawItem& item : CollectUiDrawList()) {
        if (!item.visible || !item.graphic || !item.rect) continue;
        if (item.clipped) {
            Rect clip{item.clipRect.x, screenHeight - (item.clipRect.y + item.clipRect.height), item.clipRect.width,
                      item.clipRect.height};
            if (clip.width <= 0 || clip.height <= 0) continue;
            out.SetClip(&clip);
        } else {
            out.SetClip(nullptr);
        }
        const Placement p = Place(item, screenHeight);
        if (auto* text = dynamic_cast<const Text*>(item.graphic)) {
            DrawText(out, *text, item, p);
            ++stats.texts;
        } else if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
            DrawImage(out, *image, item, p);
            ++stats.images;
        } else if (auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
            DrawRawImage(out, *raw, item, p);
            ++stats.rawImages;
        }
    }
    out.SetClip(nullptr);
    return stats;
}

}  // namespace rh
