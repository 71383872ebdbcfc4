#include "app/desktop/PictureCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/desktop/Fonts.h"
#include "engine/render/Raster.h"

namespace rh::desktop {
namespace {

constexpr uint64_t kAnimatingFrames = 12;    // an owner that changed size this recently is animating
constexpr uint64_t kForgetFrames = 600;      // pictures unused this long are let go
constexpr uint64_t kForgetEvery = 300;       // frames between looks for such pictures
constexpr double kBudgetMs = 6.0;            // picture making per frame before near sizes are reused

void SwapRedBlue(std::vector<uint8_t>& px) {
    for (size_t i = 0; i + 3 < px.size(); i += 4) std::swap(px[i], px[i + 2]);
}

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

std::string TextKey(const TextImage& t) {
    std::string k;
    k.reserve(t.text.size() + 16);
    k += std::to_string(t.pixelSize);
    k += t.bold ? 'b' : '-';
    k += t.italic ? 'i' : '-';
    k += std::to_string(t.outline);
    k += '|';
    k += t.text;
    return k;
}

// The largest of two opaque rectangles through the middle of a B, G, R, A picture: the middle
// row's opaque run grown up and down while its rows stay opaque, and the same turned (a panel
// with round corners gets its full width or its full height). Empty when the middle is not
// opaque or the part is too small to be worth drawing on its own.
SDL_Rect OpaqueCore(const std::vector<uint8_t>& px, int w, int h) {
    constexpr int kSmallest = 1024;   // pixels
    auto opaque = [&](int x, int y) { return px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] == 255; };
    if (w * h < kSmallest || !opaque(w / 2, h / 2)) return {};
    auto grow = [&](bool turned) {
        // Along the middle line, then across it.
        const int along = turned ? h : w, across = turned ? w : h, mid = across / 2;
        auto at = [&](int a, int c) { return turned ? opaque(c, a) : opaque(a, c); };
        int a0 = along / 2, a1 = along / 2 + 1;
        while (a0 > 0 && at(a0 - 1, mid)) --a0;
        while (a1 < along && at(a1, mid)) ++a1;
        auto full = [&](int c) {
            for (int a = a0; a < a1; ++a)
                if (!at(a, c)) return false;
            return true;
        };
        int c0 = mid, c1 = mid + 1;
        while (c0 > 0 && full(c0 - 1)) --c0;
        while (c1 < across && full(c1)) ++c1;
        return turned ? SDL_Rect{c0, a0, c1 - c0, a1 - a0} : SDL_Rect{a0, c0, a1 - a0, c1 - c0};
    };
    const SDL_Rect a = grow(false), b = grow(true);
    const SDL_Rect& best = a.w * a.h >= b.w * b.h ? a : b;
    return best.w * best.h >= kSmallest ? best : SDL_Rect{};
}

}  // namespace

PictureCache::PictureCache(Atlas& atlas, Fonts& fonts, PainterStats& stats) : atlas_(atlas), fonts_(fonts), stats_(stats) {}

void PictureCache::Clear() {
    sprites_.clear();
    texts_.clear();
    shapes_.clear();
    families_.clear();
    alive_.clear();
}

void PictureCache::BeginFrame() {
    budgetLeftMs_ = kBudgetMs;
    if (atlas_.frame() % kForgetEvery == 0) ForgetStale();
}

void PictureCache::ForgetStale() {
    const uint64_t frame = atlas_.frame();
    auto stale = [&](const Entry& e) { return !Valid(e) || frame - e.lastUsed > kForgetFrames; };
    auto forget = [&](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (stale(it->second)) {
                atlas_.Release(it->second.slot);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    forget(sprites_);
    forget(texts_);
    for (auto it = shapes_.begin(); it != shapes_.end();)
        it = !atlas_.ValidShape(it->second.slot) || frame - it->second.lastUsed > kForgetFrames ? shapes_.erase(it) : std::next(it);
    std::unordered_map<const Sprite*, bool> used;
    for (const auto& [k, e] : sprites_) used[k.sprite] = true;
    for (auto it = alive_.begin(); it != alive_.end();) it = used.count(it->first) ? std::next(it) : alive_.erase(it);
    for (auto it = families_.begin(); it != families_.end();) it = used.count(it->first) ? std::next(it) : families_.erase(it);
    for (auto it = owners_.begin(); it != owners_.end();) it = frame - it->second.seen > kForgetFrames ? owners_.erase(it) : std::next(it);
}

Picture PictureCache::FromEntry(Entry& e, int w, int h) {
    e.lastUsed = atlas_.frame();
    atlas_.Touch(e.slot);
    const SDL_Rect& at = e.slot.rect;
    const bool own = e.slot.page < 0;
    const float tw = static_cast<float>(own ? at.w : Atlas::kPageSize), th = static_cast<float>(own ? at.h : Atlas::kPageSize);
    Picture r;
    r.texture = e.slot.texture;
    r.u0 = static_cast<float>(at.x) / tw;
    r.v0 = static_cast<float>(at.y) / th;
    r.u1 = static_cast<float>(at.x + at.w) / tw;
    r.v1 = static_cast<float>(at.y + at.h) / th;
    r.width = w;
    r.height = h;
    r.part = e.part;
    if (e.core.w > 0) {
        const float pw = static_cast<float>(at.w), ph = static_cast<float>(at.h);
        r.core = {static_cast<float>(e.core.x) / pw, static_cast<float>(e.core.y) / ph, static_cast<float>(e.core.w) / pw,
                  static_cast<float>(e.core.h) / ph};
    }
    return r;
}

Picture PictureCache::White(SDL_Texture* preferred) const {
    Picture r;
    r.texture = atlas_.WhitePage(preferred);
    r.u0 = r.u1 = r.v0 = r.v1 = Atlas::kWhiteMiddle;
    return r;
}

bool PictureCache::Animating(const ImageRef& image, int w, int h) {
    if (!image.owner) return false;
    const uint64_t frame = atlas_.frame();
    OwnerSize& o = owners_[image.owner];
    bool animating = false;
    if (o.w != w || o.h != h) {
        animating = o.seen != 0 && frame - o.seen < 3;
        o.w = w;
        o.h = h;
        o.changed = frame;
    } else if (frame - o.changed < kAnimatingFrames) {
        animating = true;
    }
    o.seen = frame;
    return animating;
}

PictureCache::Entry* PictureCache::NearSize(const ImageRef& image, int w, int h, bool animating) {
    if (!animating && budgetLeftMs_ > 0.0) return nullptr;
    Entry* best = nullptr;
    float bestScore = 1e9f;
    for (const auto& [sw, sh] : families_[image.sprite].sizes) {
        auto it = sprites_.find({image.sprite, sw, sh});
        if (it == sprites_.end() || !Valid(it->second)) continue;
        const float sx = static_cast<float>(sw) / static_cast<float>(w), sy = static_cast<float>(sh) / static_cast<float>(h);
        // Scaling a picture down keeps it sharp; scaling up blurs it, so that costs more.
        const float score = std::fabs(std::log(sx)) * (sx < 1 ? 2.0f : 1.0f) + std::fabs(std::log(sy)) * (sy < 1 ? 2.0f : 1.0f);
        if (score < bestScore) {
            bestScore = score;
            best = &it->second;
        }
    }
    return best && (bestScore < 0.35f || budgetLeftMs_ <= 0.0) ? best : nullptr;
}

Picture PictureCache::ForSprite(const DrawList& list, const ImageRef& image, SDL_Texture* batchPage) {
    const int w = std::clamp(image.width, 1, 4096), h = std::clamp(image.height, 1, 4096);
    const SpriteKey key{image.sprite, w, h};
    if (auto it = sprites_.find(key); it != sprites_.end() && Valid(it->second)) return FromEntry(it->second, w, h);

    // Is the owner animating its size, or is the frame's budget spent? Then a picture of a near
    // size does for now.
    const bool animating = Animating(image, w, h);
    if (Entry* near = NearSize(image, w, h, animating)) return FromEntry(*near, w, h);

    // Make it. The recipe must outlive the picture: keep a reference while pictures exist.
    if (!alive_.count(image.sprite)) {
        for (const SpriteRef& s : list.keep)
            if (s.get() == image.sprite) {
                alive_.emplace(image.sprite, s);
                break;
            }
    }
    const double t0 = NowMs();
    Pixmap px = RasterizeSprite(*image.sprite, w, h, &fonts_);
    SwapRedBlue(px.rgba);
    Entry e;
    const bool placed = atlas_.Place(w, h, px.rgba.data(), w * 4, e.slot);
    const double spent = NowMs() - t0;
    budgetLeftMs_ -= spent;
    stats_.rasterMs += spent;
    ++stats_.rasterised;
    if (!placed) return White(batchPage);
    std::vector<std::pair<int, int>>& sizes = families_[image.sprite].sizes;
    sizes.erase(std::remove(sizes.begin(), sizes.end(), std::pair{w, h}), sizes.end());
    sizes.emplace_back(w, h);
    e.core = OpaqueCore(px.rgba, w, h);
    Entry& stored = sprites_[key] = e;
    return FromEntry(stored, w, h);
}

Picture PictureCache::ForText(const TextImage& text) {
    const std::string key = TextKey(text);
    if (auto it = texts_.find(key); it != texts_.end() && Valid(it->second)) return FromEntry(it->second, it->second.fullW, it->second.fullH);
    const double t0 = NowMs();
    SDL_Surface* s = fonts_.RenderRun(text.text, text.pixelSize, text.bold, text.italic, text.outline);
    if (!s) return {};
    // The glyphs are white; only their coverage matters, so the pixels become white RGBA.
    std::vector<uint8_t> rgba(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        uint8_t* o = &rgba[static_cast<size_t>(y) * static_cast<size_t>(s->w) * 4];
        for (int x = 0; x < s->w; ++x) {
            o[x * 4] = o[x * 4 + 1] = o[x * 4 + 2] = 255;
            o[x * 4 + 3] = static_cast<uint8_t>(row[x] >> 24);
        }
    }
    SDL_UnlockSurface(s);
    const int w = s->w, h = s->h;
    SDL_FreeSurface(s);
    // Only the glyphs' box is kept and drawn: the run's picture is a line high and as wide as
    // its advance, and its clear margins would cost as much to blend as the glyphs.
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
    if (x1 <= x0) x0 = y0 = 0, x1 = y1 = 1;   // nothing to see: one clear pixel
    const uint8_t* first = &rgba[(static_cast<size_t>(y0) * static_cast<size_t>(w) + static_cast<size_t>(x0)) * 4];
    Entry e;
    const bool placed = atlas_.Place(x1 - x0, y1 - y0, first, w * 4, e.slot);
    e.part = {x0, y0, x1 - x0, y1 - y0};
    e.fullW = w;
    e.fullH = h;
    const double spent = NowMs() - t0;
    budgetLeftMs_ -= spent;
    stats_.rasterMs += spent;
    ++stats_.textsRendered;
    if (!placed) return {};
    Entry& stored = texts_[key] = e;
    return FromEntry(stored, w, h);
}

Picture PictureCache::ForShape(const ShapePicture& shape) {
    auto it = shapes_.find(shape);
    if (it == shapes_.end() || !atlas_.ValidShape(it->second.slot)) {
        const double t0 = NowMs();
        Pixmap px = RasterizeShapes(shape);
        SwapRedBlue(px.rgba);
        ShapeEntry e;
        if (!atlas_.PlaceShape(px.width, px.height, px.rgba.data(), px.width * 4, e.slot)) return {};
        it = shapes_.insert_or_assign(shape, e).first;
        // Quick to make, and always made: they do not spend the budget of slower pictures.
        stats_.rasterMs += NowMs() - t0;
        ++stats_.rasterised;
    }
    ShapeEntry& e = it->second;
    e.lastUsed = atlas_.frame();
    atlas_.TouchShape(e.slot);
    const SDL_Rect& at = e.slot.rect;
    constexpr float kSide = static_cast<float>(Atlas::kPageSize);
    Picture r;
    r.texture = atlas_.shapePage();
    r.u0 = static_cast<float>(at.x) / kSide;
    r.v0 = static_cast<float>(at.y) / kSide;
    r.u1 = static_cast<float>(at.x + at.w) / kSide;
    r.v1 = static_cast<float>(at.y + at.h) / kSide;
    r.width = at.w;
    r.height = at.h;
    return r;
}

}  // namespace rh::desktop
