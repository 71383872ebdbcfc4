#include "app/desktop/Painter.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/desktop/Fonts.h"
#include "engine/core/Log.h"
#include "engine/render/Raster.h"

namespace rh::desktop {
namespace {

constexpr int kPad = 1;                      // clear pixels round every picture (no bleeding when filtered)
constexpr int kWhite = 4;                    // side of the white patch at each page's corner
constexpr uint64_t kAnimatingFrames = 12;    // an owner that changed size this recently is animating
constexpr uint64_t kForgetFrames = 600;      // pictures unused this long are let go
constexpr double kBudgetMs = 6.0;            // picture making per frame before near sizes are reused
// Pictures are kept as B, G, R, A bytes (ARGB8888 words): the layout of the window's own
// pixels, for which renderers (the software one above all) have their fastest copies.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_BGRA32;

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

SDL_Color ToSdl(Color32 c) { return {c.r, c.g, c.b, c.a}; }

SDL_Vertex Between(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mix8 = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t)); };
    return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
            {mix8(a.color.r, b.color.r), mix8(a.color.g, b.color.g), mix8(a.color.b, b.color.b), mix8(a.color.a, b.color.a)},
            {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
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

Painter::Painter(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts) {
    // Pictures are nearly always drawn at the size they were made; the few scaled ones are
    // filtered where filtering is cheap, and copied nearest-pixel by the software renderer.
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (software_) scaleMode_ = SDL_ScaleModeNearest;
    NewPage();
}

Painter::~Painter() {
    for (Page& p : pages_) SDL_DestroyTexture(p.texture);
    for (SDL_Texture* t : own_) SDL_DestroyTexture(t);
    for (auto& [k, t] : targets_) SDL_DestroyTexture(t.texture);
}

void Painter::Reset() {
    for (Page& p : pages_) SDL_DestroyTexture(p.texture);
    for (SDL_Texture* t : own_) SDL_DestroyTexture(t);
    for (auto& [k, t] : targets_) SDL_DestroyTexture(t.texture);
    pages_.clear();
    own_.clear();
    targets_.clear();
    sprites_.clear();
    texts_.clear();
    families_.clear();
    alive_.clear();
    shapes_.clear();
    shapeShelves_.clear();
    shapeTop_ = 0;
    prepared_.clear();
    ++wipes_;
    NewPage();
}

int Painter::NewPage() {
    Page p;
    p.texture = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
    if (!p.texture) {
        Log::Error("renderer: cannot make an atlas page: {}", SDL_GetError());
        return -1;
    }
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(p.texture, scaleMode_);
    // Start clear: a page is sampled only inside its pictures, but filtering reads their pads.
    std::vector<uint8_t> clear(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
    SDL_UpdateTexture(p.texture, nullptr, clear.data(), kPageSize * 4);
    std::vector<uint8_t> white(kWhite * kWhite * 4, 255);
    SDL_Rect r{0, 0, kWhite, kWhite};
    SDL_UpdateTexture(p.texture, &r, white.data(), kWhite * 4);
    p.shelves.push_back({0, kWhite + kPad, kWhite + kPad});
    p.top = kWhite + kPad;
    if (pages_.empty()) p.limit = kPageSize - kShapeRows;
    pages_.push_back(std::move(p));
    return static_cast<int>(pages_.size()) - 1;
}

void Painter::WipePage(int index) {
    Flush();   // the batch may still point at the old pictures
    ++wipes_;
    Page& p = pages_[static_cast<size_t>(index)];
    ++p.generation;
    p.shelves.clear();
    p.shelves.push_back({0, kWhite + kPad, kWhite + kPad});
    p.top = kWhite + kPad;
}

// A page's space is reused without clearing it (a wipe or a shelf started again only forgets
// what was there), so the clear ring round a picture is written with the picture. OpenGL (Mesa's
// llvmpipe at least) also draws the pixel row whose centres lie on a quad's lower edge, and that
// row samples the texel just past the picture: it must be the ring, clear, whichever side it is
// on, and never what the space held before.
void Painter::UploadPadded(SDL_Texture* page, const SDL_Rect& picture, const uint8_t* rgba, int pitch) {
    const int W = picture.w + kPad * 2, H = picture.h + kPad * 2;
    padded_.assign(static_cast<size_t>(W) * static_cast<size_t>(H) * 4, 0);
    for (int y = 0; y < picture.h; ++y)
        std::copy_n(rgba + static_cast<ptrdiff_t>(y) * pitch, static_cast<size_t>(picture.w) * 4,
                    &padded_[(static_cast<size_t>(y + kPad) * static_cast<size_t>(W) + kPad) * 4]);
    const SDL_Rect cell{picture.x - kPad, picture.y - kPad, W, H};
    SDL_UpdateTexture(page, &cell, padded_.data(), W * 4);
}

bool Painter::Valid(const Entry& e) const {
    if (e.page < 0) return e.texture != nullptr;
    return e.page < static_cast<int>(pages_.size()) && pages_[static_cast<size_t>(e.page)].generation == e.generation;
}

bool Painter::Place(int w, int h, const uint8_t* rgba, int pitch, Entry& out) {
    if (w > kLargest || h > kLargest) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) return false;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, scaleMode_);
        SDL_UpdateTexture(t, nullptr, rgba, pitch);
        own_.push_back(t);
        out = Entry{t, -1, 0, {0, 0, w, h}, frame_};
        return true;
    }
    const int W = w + kPad * 2, H = h + kPad * 2;
    auto tryPage = [&](int index) -> bool {
        Page& p = pages_[static_cast<size_t>(index)];
        // The shelf that wastes the least height, else a new shelf.
        Shelf* best = nullptr;
        for (Shelf& s : p.shelves)
            if (s.height >= H && s.x + W <= kPageSize && (!best || s.height < best->height)) best = &s;
        if (!best || best->height > H * 2) {
            if (p.top + H <= p.limit) {
                p.shelves.push_back({p.top, H, 0});
                p.top += H;
                best = &p.shelves.back();
            }
        }
        if (!best) return false;
        SDL_Rect r{best->x + kPad, best->y + kPad, w, h};
        best->x += W;
        UploadPadded(p.texture, r, rgba, pitch);
        out = Entry{p.texture, index, p.generation, r, frame_};
        p.lastUsed = frame_;
        return true;
    };
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i)
        if (tryPage(i)) return true;
    if (static_cast<int>(pages_.size()) < kMaxPages) {
        int i = NewPage();
        if (i >= 0 && tryPage(i)) return true;
    }
    // Full: wipe the page used least recently and start it again (not one that holds an
    // occluder's picture: what it hides has been left out already).
    int lru = -1;
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
        const Page& p = pages_[static_cast<size_t>(i)];
        if (std::find(occluderTextures_.begin(), occluderTextures_.end(), p.texture) != occluderTextures_.end()) continue;
        if (lru < 0 || p.lastUsed < pages_[static_cast<size_t>(lru)].lastUsed) lru = i;
    }
    if (lru < 0) return false;
    WipePage(lru);
    return tryPage(lru);
}

Painter::Resolved Painter::FromEntry(Entry& e, int w, int h) {
    e.lastUsed = frame_;
    if (e.page >= 0) pages_[static_cast<size_t>(e.page)].lastUsed = frame_;
    int tw = kPageSize, th = kPageSize;
    if (e.page < 0) {
        tw = e.rect.w;
        th = e.rect.h;
    }
    Resolved r;
    r.texture = e.texture;
    r.u0 = static_cast<float>(e.rect.x) / static_cast<float>(tw);
    r.v0 = static_cast<float>(e.rect.y) / static_cast<float>(th);
    r.u1 = static_cast<float>(e.rect.x + e.rect.w) / static_cast<float>(tw);
    r.v1 = static_cast<float>(e.rect.y + e.rect.h) / static_cast<float>(th);
    r.width = w;
    r.height = h;
    r.part = e.part;
    if (e.core.w > 0) {
        const float pw = static_cast<float>(e.rect.w), ph = static_cast<float>(e.rect.h);
        r.core = {static_cast<float>(e.core.x) / pw, static_cast<float>(e.core.y) / ph, static_cast<float>(e.core.w) / pw,
                  static_cast<float>(e.core.h) / ph};
    }
    return r;
}

bool Painter::ValidShape(const ShapeEntry& e) const {
    return !pages_.empty() && e.shelf >= 0 && e.shelf < static_cast<int>(shapeShelves_.size()) &&
           shapeShelves_[static_cast<size_t>(e.shelf)].generation == e.generation;
}

bool Painter::PlaceShape(int w, int h, ShapeEntry& out) {
    const int W = w + kPad * 2, H = h + kPad * 2;
    if (W > kPageSize || H > kShapeRows || pages_.empty()) return false;
    // Shelf heights come in steps of 8 rows, so that a shelf let go suits the next pictures.
    const int rows = (H + 7) / 8 * 8;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // 1. The shelf that wastes the least height, if it wastes less than half.
        ShapeShelf* best = nullptr;
        for (ShapeShelf& s : shapeShelves_)
            if (s.height >= H && s.height <= rows * 2 && s.x + W <= kPageSize && (!best || s.height < best->height)) best = &s;
        // 2. A new shelf.
        if (!best && shapeTop_ + rows <= kShapeRows) {
            shapeShelves_.push_back({shapeTop_, rows, 0, ++shapeGeneration_, 0});
            shapeTop_ += rows;
            best = &shapeShelves_.back();
        }
        // 3. The shelf used least recently that is tall enough (not in this frame: its pictures
        //    may be waiting to be drawn), started again.
        if (!best) {
            for (ShapeShelf& s : shapeShelves_)
                if (s.height >= H && s.lastUsed < frame_ && (!best || s.lastUsed < best->lastUsed)) best = &s;
            if (best) {
                best->x = 0;
                best->generation = ++shapeGeneration_;
            }
        }
        if (best) {
            out.rect = {best->x + kPad, kPageSize - kShapeRows + best->y + kPad, w, h};
            out.shelf = static_cast<int>(best - shapeShelves_.data());
            out.generation = best->generation;
            out.lastUsed = frame_;
            best->x += W;
            best->lastUsed = frame_;
            return true;
        }
        // 4. Nothing fits (shelves too short for this one): all of the region again, once a
        //    frame. Pictures found for this frame so far are void (Draw finds them again).
        if (shapeWipeFrame_ == frame_) break;
        shapeWipeFrame_ = frame_;
        Flush();
        ++wipes_;
        shapeShelves_.clear();
        shapeTop_ = 0;
    }
    return false;
}

Painter::Resolved Painter::ResolveShape(const ShapePicture& shape) {
    auto it = shapes_.find(shape);
    if (it == shapes_.end() || !ValidShape(it->second)) {
        const double t0 = NowMs();
        Pixmap px = RasterizeShapes(shape);
        SwapRedBlue(px.rgba);
        ShapeEntry e;
        if (!PlaceShape(px.width, px.height, e)) return {};
        UploadPadded(pages_.front().texture, e.rect, px.rgba.data(), px.width * 4);
        it = shapes_.insert_or_assign(shape, e).first;
        // Quick to make, and always made: they do not spend the budget of slower pictures.
        stats_.rasterMs += NowMs() - t0;
        ++stats_.rasterised;
    }
    ShapeEntry& e = it->second;
    e.lastUsed = frame_;
    shapeShelves_[static_cast<size_t>(e.shelf)].lastUsed = frame_;
    pages_.front().lastUsed = frame_;
    Resolved r;
    r.texture = pages_.front().texture;
    r.u0 = static_cast<float>(e.rect.x) / static_cast<float>(kPageSize);
    r.v0 = static_cast<float>(e.rect.y) / static_cast<float>(kPageSize);
    r.u1 = static_cast<float>(e.rect.x + e.rect.w) / static_cast<float>(kPageSize);
    r.v1 = static_cast<float>(e.rect.y + e.rect.h) / static_cast<float>(kPageSize);
    r.width = e.rect.w;
    r.height = e.rect.h;
    return r;
}

Painter::Resolved Painter::ResolveWhite(SDL_Texture* preferred) {
    const Page* page = &pages_.front();
    for (const Page& p : pages_)
        if (p.texture == preferred) page = &p;
    Resolved r;
    r.texture = page->texture;
    // The middle of the white patch: filtering never reaches its edge.
    r.u0 = r.u1 = static_cast<float>(kWhite) * 0.5f / static_cast<float>(kPageSize);
    r.v0 = r.v1 = r.u0;
    return r;
}

Painter::Resolved Painter::ResolveSprite(const DrawList& list, const ImageRef& image) {
    const int w = std::clamp(image.width, 1, 4096), h = std::clamp(image.height, 1, 4096);
    SpriteKey key{image.sprite, w, h};
    if (auto it = sprites_.find(key); it != sprites_.end() && Valid(it->second)) return FromEntry(it->second, w, h);

    // Is the owner animating its size? Then a picture of a near size does for now.
    bool animating = false;
    if (image.owner) {
        OwnerSize& o = owners_[image.owner];
        if (o.w != w || o.h != h) {
            animating = o.seen != 0 && frame_ - o.seen < 3;
            o.w = w;
            o.h = h;
            o.changed = frame_;
        } else if (frame_ - o.changed < kAnimatingFrames) {
            animating = true;
        }
        o.seen = frame_;
    }
    Family& family = families_[image.sprite];
    if (animating || budgetLeftMs_ <= 0.0) {
        const std::pair<int, int>* best = nullptr;
        float bestScore = 1e9f;
        for (const auto& s : family.sizes) {
            auto it = sprites_.find({image.sprite, s.first, s.second});
            if (it == sprites_.end() || !Valid(it->second)) continue;
            float sx = static_cast<float>(s.first) / static_cast<float>(w), sy = static_cast<float>(s.second) / static_cast<float>(h);
            // Scaling a picture down keeps it sharp; scaling up blurs it, so that costs more.
            float score = std::fabs(std::log(sx)) * (sx < 1 ? 2.0f : 1.0f) + std::fabs(std::log(sy)) * (sy < 1 ? 2.0f : 1.0f);
            if (score < bestScore) {
                bestScore = score;
                best = &s;
            }
        }
        if (best && (bestScore < 0.35f || budgetLeftMs_ <= 0.0)) {
            auto it = sprites_.find({image.sprite, best->first, best->second});
            return FromEntry(it->second, w, h);
        }
    }

    // Make it. The recipe must outlive the picture: keep a reference while pictures exist.
    if (!alive_.count(image.sprite)) {
        for (const SpriteRef& s : list.keep)
            if (s.get() == image.sprite) {
                alive_.emplace(image.sprite, s);
                break;
            }
    }
    double t0 = NowMs();
    Pixmap px = RasterizeSprite(*image.sprite, w, h, &fonts_);
    SwapRedBlue(px.rgba);
    Entry e;
    bool placed = Place(w, h, px.rgba.data(), w * 4, e);
    double spent = NowMs() - t0;
    budgetLeftMs_ -= spent;
    stats_.rasterMs += spent;
    ++stats_.rasterised;
    if (!placed) return ResolveWhite(batchTexture_);
    family.sizes.erase(std::remove(family.sizes.begin(), family.sizes.end(), std::pair{w, h}), family.sizes.end());
    family.sizes.emplace_back(w, h);
    e.core = OpaqueCore(px.rgba, w, h);
    Entry& stored = sprites_[key] = e;
    return FromEntry(stored, w, h);
}

Painter::Resolved Painter::ResolveText(const TextImage& text) {
    std::string key = TextKey(text);
    if (auto it = texts_.find(key); it != texts_.end() && Valid(it->second)) return FromEntry(it->second, it->second.fullW, it->second.fullH);
    double t0 = NowMs();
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
    bool placed = Place(x1 - x0, y1 - y0, first, w * 4, e);
    e.part = {x0, y0, x1 - x0, y1 - y0};
    e.fullW = w;
    e.fullH = h;
    double spent = NowMs() - t0;
    budgetLeftMs_ -= spent;
    stats_.rasterMs += spent;
    ++stats_.textsRendered;
    if (!placed) return {};
    Entry& stored = texts_[key] = e;
    return FromEntry(stored, w, h);
}

SDL_Texture* Painter::TargetFor(const RenderTexture& texture) {
    auto it = targets_.find(&texture);
    const int w = std::max(texture.width, 1), h = std::max(texture.height, 1);
    if (it != targets_.end() && it->second.owner.get() == &texture && it->second.w == w && it->second.h == h) return it->second.texture;
    if (it != targets_.end()) {
        SDL_DestroyTexture(it->second.texture);
        targets_.erase(it);
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        Log::Error("renderer: cannot make a {}x{} render texture: {}", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // A render texture starts clear (a portrait camera may not have drawn yet).
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, t);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
    targets_[&texture] = {Ref<RenderTexture>(const_cast<RenderTexture*>(&texture)), t, w, h};
    return t;
}

void Painter::BeginFrame() {
    ++frame_;
    stats_ = {};
    prepared_.clear();
    ClearOccluders();
    budgetLeftMs_ = kBudgetMs;
    // Textures of render textures that were destroyed.
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (!it->second.owner) {
            SDL_DestroyTexture(it->second.texture);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
    // Now and then, forget pictures nobody asked for in a long time (their atlas space comes
    // back when their page is wiped; textures of their own are freed at once).
    if (frame_ % 300 == 0) {
        auto stale = [&](const Entry& e) { return !Valid(e) || frame_ - e.lastUsed > kForgetFrames; };
        auto release = [&](const Entry& e) {
            if (e.page < 0 && e.texture) {
                own_.erase(std::remove(own_.begin(), own_.end(), e.texture), own_.end());
                SDL_DestroyTexture(e.texture);
            }
        };
        for (auto it = sprites_.begin(); it != sprites_.end();) {
            if (stale(it->second)) {
                release(it->second);
                it = sprites_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = texts_.begin(); it != texts_.end();) {
            if (stale(it->second)) {
                release(it->second);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = shapes_.begin(); it != shapes_.end();)
            it = !ValidShape(it->second) || frame_ - it->second.lastUsed > kForgetFrames ? shapes_.erase(it) : std::next(it);
        std::unordered_map<const Sprite*, bool> used;
        for (const auto& [k, e] : sprites_) used[k.sprite] = true;
        for (auto it = alive_.begin(); it != alive_.end();) it = used.count(it->first) ? std::next(it) : alive_.erase(it);
        for (auto it = families_.begin(); it != families_.end();) it = used.count(it->first) ? std::next(it) : families_.erase(it);
        for (auto it = owners_.begin(); it != owners_.end();) it = frame_ - it->second.seen > kForgetFrames ? owners_.erase(it) : std::next(it);
    }
}

void Painter::Flush() {
    if (!indices_.empty() && (batchTexture_ || batchOpaque_)) {
        // Opaque batches are plain colour that replaces what is under it: untextured and
        // unblended (the software renderer fills their rectangles like a clear).
        if (batchOpaque_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        if (batchOpaque_ && software_) {
            // Its rectangles (four corners each, as DrawList::OpaqueRectangle makes them) as
            // fills, a run of one colour at a time: the software renderer's untextured
            // geometry would go pixel by pixel instead.
            rects_.clear();
            for (size_t q = 0; q + 3 < vertices_.size(); q += 4) {
                const SDL_Vertex& tl = vertices_[q];
                const SDL_Vertex& br = vertices_[q + 2];
                rects_.push_back({tl.position.x, tl.position.y, br.position.x - tl.position.x, br.position.y - tl.position.y});
                const bool last = q + 7 >= vertices_.size();
                const SDL_Color c = tl.color, n = last ? c : vertices_[q + 4].color;
                if (last || n.r != c.r || n.g != c.g || n.b != c.b) {
                    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
                    SDL_RenderFillRectsF(renderer_, rects_.data(), static_cast<int>(rects_.size()));
                    rects_.clear();
                }
            }
        } else {
            SDL_RenderGeometry(renderer_, batchOpaque_ ? nullptr : batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data(), static_cast<int>(indices_.size()));
        }
        if (batchOpaque_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        ++stats_.batches;
        stats_.triangles += indices_.size() / 3;
        for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
            const SDL_FPoint& a = vertices_[static_cast<size_t>(indices_[i])].position;
            const SDL_FPoint& b = vertices_[static_cast<size_t>(indices_[i + 1])].position;
            const SDL_FPoint& c = vertices_[static_cast<size_t>(indices_[i + 2])].position;
            stats_.area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
        }
    }
    vertices_.clear();
    indices_.clear();
}

// A corner outside the viewport sends the whole draw call through OpenGL's clipping stage,
// which a software OpenGL (llvmpipe) runs at several times the cost of every triangle of the
// call: the batch's triangles from `firstIndex` on are cut to the viewport here instead. (SDL's
// software renderer cuts spans by itself at no extra cost and is left to it.) Opaque commands
// are rectangles (DrawList::OpaqueRectangle) and stay four corners.
void Painter::ClipToViewport(size_t firstIndex, bool opaque) {
    if (software_) return;
    const float w = viewWidth_, h = viewHeight_;
    auto inside = [w, h](const SDL_Vertex& v) { return v.position.x >= 0 && v.position.x <= w && v.position.y >= 0 && v.position.y <= h; };
    bool all = true;
    for (size_t i = firstIndex; all && i < indices_.size(); ++i) all = inside(vertices_[static_cast<size_t>(indices_[i])]);
    if (all) return;
    if (opaque) {
        for (size_t i = firstIndex; i < indices_.size(); ++i) {
            SDL_FPoint& p = vertices_[static_cast<size_t>(indices_[i])].position;
            p = {std::clamp(p.x, 0.0f, w), std::clamp(p.y, 0.0f, h)};
        }
        return;
    }
    clipped_.assign(indices_.begin() + static_cast<std::ptrdiff_t>(firstIndex), indices_.end());
    indices_.resize(firstIndex);
    // Each triangle against the four sides in turn (a triangle cut by four lines has at most
    // seven corners), then as a fan.
    SDL_Vertex poly[2][8];
    for (size_t t = 0; t + 2 < clipped_.size(); t += 3) {
        const int a = clipped_[t], b = clipped_[t + 1], c = clipped_[t + 2];
        if (inside(vertices_[static_cast<size_t>(a)]) && inside(vertices_[static_cast<size_t>(b)]) && inside(vertices_[static_cast<size_t>(c)])) {
            indices_.insert(indices_.end(), {a, b, c});
            continue;
        }
        int n = 3, cur = 0;
        poly[0][0] = vertices_[static_cast<size_t>(a)];
        poly[0][1] = vertices_[static_cast<size_t>(b)];
        poly[0][2] = vertices_[static_cast<size_t>(c)];
        for (int side = 0; side < 4 && n >= 3; ++side) {
            // Distance inside the side: left, right, top, bottom.
            auto in = [side, w, h](const SDL_Vertex& v) {
                switch (side) {
                    case 0: return v.position.x;
                    case 1: return w - v.position.x;
                    case 2: return v.position.y;
                    default: return h - v.position.y;
                }
            };
            int m = 0;
            for (int i = 0; i < n; ++i) {
                const SDL_Vertex& p = poly[cur][i];
                const SDL_Vertex& q = poly[cur][(i + 1) % n];
                const float dp = in(p), dq = in(q);
                if (dp >= 0) poly[1 - cur][m++] = p;
                if ((dp >= 0) != (dq >= 0)) poly[1 - cur][m++] = Between(p, q, dp / (dp - dq));
            }
            n = m;
            cur = 1 - cur;
        }
        if (n < 3) continue;
        const int first = static_cast<int>(vertices_.size());
        vertices_.insert(vertices_.end(), poly[cur], poly[cur] + n);
        for (int i = 1; i + 1 < n; ++i) indices_.insert(indices_.end(), {first, first + i, first + i + 1});
    }
}

// Where SplitCore would copy a command's opaque middle (viewport pixels, on whole pixels);
// false when it would draw the command whole.
bool Painter::CoreOf(const DrawList& list, const DrawCommand& cmd, const Resolved& r, int first, SDL_FRect& core) const {
    if (software_ || r.core.width <= 0 || cmd.image.kind != ImageRef::Kind::Sprite || cmd.indexCount != 6) return false;
    const DrawVertex* q = &list.vertices[static_cast<size_t>(first)];
    const float x0 = q[0].x, y0 = q[0].y, x1 = q[2].x, y1 = q[2].y;
    const bool upright = q[1].x == x1 && q[1].y == y0 && q[3].x == x0 && q[3].y == y1 && x1 > x0 && y1 > y0;
    const bool whole = q[0].u == 0 && q[0].v == 0 && q[2].u == 1 && q[2].v == 1;
    bool solid = true;
    for (int k = 0; k < 4; ++k) solid = solid && q[k].color == q[0].color && q[k].color.a == 255;
    if (!upright || !whole || !solid || x0 < 0 || y0 < 0 || x1 > viewWidth_ || y1 > viewHeight_) return false;
    const float cx0 = std::ceil(x0 + r.core.x * (x1 - x0)), cx1 = std::floor(x0 + r.core.xMax() * (x1 - x0));
    const float cy0 = std::ceil(y0 + r.core.y * (y1 - y0)), cy1 = std::floor(y0 + r.core.yMax() * (y1 - y0));
    if (cx1 - cx0 < 8 || cy1 - cy0 < 8) return false;
    core = {cx0, cy0, cx1 - cx0, cy1 - cy0};
    return true;
}

void Painter::ReadViewport() {
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    viewWidth_ = static_cast<float>(viewport.w);
    viewHeight_ = static_cast<float>(viewport.h);
}

void Painter::SetOccluders(const DrawList& later) {
    ClearOccluders();
    if (software_) return;
    const PreparedList* p = nullptr;
    for (const PreparedList& q : prepared_)
        if (q.list == &later && q.commands == later.commands.size() && q.vertices == later.vertices.size() && q.wipes == wipes_) p = &q;
    if (!p) return;
    ReadViewport();
    for (size_t ci = 0; ci < later.commands.size(); ++ci) {
        const DrawCommand& cmd = later.commands[ci];
        if (cmd.indexCount != 6) continue;
        int lo = later.indices[cmd.firstIndex];
        for (uint32_t i = 1; i < 6; ++i) lo = std::min(lo, later.indices[cmd.firstIndex + i]);
        SDL_FRect c;
        if (!CoreOf(later, cmd, p->resolved[ci], lo, c)) continue;
        if (cmd.clipped) {
            // Within the widget's mask only (a pixel inside, so the scissor's rounding cannot matter).
            const float x0 = std::max(c.x, std::ceil(cmd.clip.x) + 1), y0 = std::max(c.y, std::ceil(cmd.clip.y) + 1);
            const float x1 = std::min(c.x + c.w, std::floor(cmd.clip.xMax()) - 1), y1 = std::min(c.y + c.h, std::floor(cmd.clip.yMax()) - 1);
            if (x1 <= x0 || y1 <= y0) continue;
            c = {x0, y0, x1 - x0, y1 - y0};
        }
        occluders_.push_back(c);
        occluderTextures_.push_back(p->resolved[ci].texture);
    }
}

void Painter::ClearOccluders() {
    occluders_.clear();
    occluderTextures_.clear();
}

// Triangles of the batch from `firstIndex` on that lie wholly inside an occluder are dropped:
// the pixels they cover are all copied over later, whatever they were.
void Painter::DropHidden(size_t firstIndex) {
    size_t kept = firstIndex;
    for (size_t t = firstIndex; t + 2 < indices_.size(); t += 3) {
        const SDL_FPoint& a = vertices_[static_cast<size_t>(indices_[t])].position;
        const SDL_FPoint& b = vertices_[static_cast<size_t>(indices_[t + 1])].position;
        const SDL_FPoint& c = vertices_[static_cast<size_t>(indices_[t + 2])].position;
        const float lx = std::min({a.x, b.x, c.x}), hx = std::max({a.x, b.x, c.x});
        const float ly = std::min({a.y, b.y, c.y}), hy = std::max({a.y, b.y, c.y});
        bool hidden = false;
        for (const SDL_FRect& o : occluders_)
            if (lx >= o.x && hx <= o.x + o.w && ly >= o.y && hy <= o.y + o.h) {
                hidden = true;
                break;
            }
        if (hidden) continue;
        for (size_t k = 0; k < 3; ++k) indices_[kept + k] = indices_[t + k];
        kept += 3;
    }
    indices_.resize(kept);
}

// A whole picture drawn upright at full opacity with an opaque middle: the middle is copied
// without blending (OpenGL on llvmpipe copies unblended pictures several times faster; SDL's
// software renderer gains nothing and keeps whole quads), the frame round it is blended as
// before. The cuts lie on whole pixels, so every pixel is drawn
// once, from the same texel as the whole quad would take. Adds the command's vertices (from
// list vertex `first`) and returns true when it was done so.
bool Painter::SplitCore(const DrawList& list, const DrawCommand& cmd, const Resolved& r, int first) {
    SDL_FRect c;
    if (!CoreOf(list, cmd, r, first, c)) return false;
    const DrawVertex* q = &list.vertices[static_cast<size_t>(first)];
    const float x0 = q[0].x, y0 = q[0].y, x1 = q[2].x, y1 = q[2].y;
    const float cx0 = c.x, cx1 = c.x + c.w, cy0 = c.y, cy1 = c.y + c.h;

    const SDL_Color color = ToSdl(q[0].color);
    auto quad = [&](std::vector<SDL_Vertex>& vs, std::vector<int>& is, float ax, float ay, float bx, float by) {
        if (bx <= ax || by <= ay) return;
        auto vertex = [&](float x, float y) {
            return SDL_Vertex{{x, y}, color, {r.u0 + (x - x0) / (x1 - x0) * (r.u1 - r.u0), r.v0 + (y - y0) / (y1 - y0) * (r.v1 - r.v0)}};
        };
        const int base = static_cast<int>(vs.size());
        vs.insert(vs.end(), {vertex(ax, ay), vertex(bx, ay), vertex(bx, by), vertex(ax, by)});
        is.insert(is.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    quad(vertices_, indices_, x0, y0, x1, cy0);     // above the middle
    quad(vertices_, indices_, x0, cy1, x1, y1);     // below
    quad(vertices_, indices_, x0, cy0, cx0, cy1);   // left of it
    quad(vertices_, indices_, cx1, cy0, x1, cy1);   // right of it
    quad(coreVertices_, coreIndices_, cx0, cy0, cx1, cy1);
    return true;
}

// The opaque middles SplitCore set aside, after the batch that holds their frames (nothing
// drawn before them may land on them later).
void Painter::DrawCores() {
    if (coreIndices_.empty()) return;
    Flush();
    SDL_SetTextureBlendMode(batchTexture_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, batchTexture_, coreVertices_.data(), static_cast<int>(coreVertices_.size()), coreIndices_.data(),
                       static_cast<int>(coreIndices_.size()));
    SDL_SetTextureBlendMode(batchTexture_, SDL_BLENDMODE_BLEND);
    ++stats_.batches;
    stats_.triangles += coreIndices_.size() / 3;
    for (size_t i = 0; i + 3 < coreVertices_.size(); i += 4)
        stats_.area += (coreVertices_[i + 2].position.x - coreVertices_[i].position.x) * (coreVertices_[i + 2].position.y - coreVertices_[i].position.y);
    coreVertices_.clear();
    coreIndices_.clear();
}

Painter::Resolved Painter::Resolve(const DrawList& list, const DrawCommand& cmd) {
    if (cmd.opaque) return {};   // untextured
    switch (cmd.image.kind) {
        case ImageRef::Kind::White: return ResolveWhite(batchTexture_);
        case ImageRef::Kind::Sprite: return ResolveSprite(list, cmd.image);
        case ImageRef::Kind::Text: return ResolveText(list.texts[cmd.image.index]);
        case ImageRef::Kind::Shapes: return ResolveShape(list.shapes[cmd.image.index]);
        case ImageRef::Kind::Texture: {
            Resolved r;
            r.texture = cmd.image.texture ? TargetFor(*cmd.image.texture) : nullptr;
            return r;
        }
    }
    return {};
}

void Painter::Prepare(const DrawList& list) {
    PreparedList p;
    p.list = &list;
    p.commands = list.commands.size();
    p.vertices = list.vertices.size();
    p.wipes = wipes_;
    p.resolved.reserve(list.commands.size());
    for (const DrawCommand& cmd : list.commands) p.resolved.push_back(cmd.indexCount ? Resolve(list, cmd) : Resolved{});
    for (PreparedList& q : prepared_)
        if (q.list == &list) {
            q = std::move(p);
            return;
        }
    prepared_.push_back(std::move(p));
}

void Painter::Draw(const DrawList& list) {
    // What Prepare found, when it was this list as it is now.
    PreparedList found;
    for (auto it = prepared_.begin(); it != prepared_.end(); ++it)
        if (it->list == &list) {
            if (it->commands == list.commands.size() && it->vertices == list.vertices.size() && it->wipes == wipes_)
                found = std::move(*it);
            prepared_.erase(it);
            break;
        }
    batchTexture_ = nullptr;
    batchOpaque_ = false;
    batchClipped_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    ReadViewport();
    for (size_t ci = 0; ci < list.commands.size(); ++ci) {
        const DrawCommand& cmd = list.commands[ci];
        if (cmd.indexCount == 0) continue;
        Resolved r = found.list ? found.resolved[ci] : Resolve(list, cmd);
        // The white patch of whichever page the batch is on: it joins the batch.
        if (found.list && !cmd.opaque && cmd.image.kind == ImageRef::Kind::White && batchTexture_) r = ResolveWhite(batchTexture_);
        if (!r.texture && !cmd.opaque) continue;
        const TextImage* text = cmd.image.kind == ImageRef::Kind::Text && !cmd.opaque ? &list.texts[cmd.image.index] : nullptr;

        const bool clipChanged = cmd.clipped != batchClipped_ || (cmd.clipped && !(cmd.clip == batchClip_));
        if (r.texture != batchTexture_ || cmd.opaque != batchOpaque_ || clipChanged) {
            Flush();
            batchTexture_ = r.texture;
            batchOpaque_ = cmd.opaque;
        }
        if (clipChanged) {
            if (cmd.clipped) {
                SDL_Rect c{static_cast<int>(std::floor(cmd.clip.x)), static_cast<int>(std::floor(cmd.clip.y)),
                           static_cast<int>(std::ceil(cmd.clip.width)), static_cast<int>(std::ceil(cmd.clip.height))};
                SDL_RenderSetClipRect(renderer_, &c);
            } else {
                SDL_RenderSetClipRect(renderer_, nullptr);
            }
            batchClipped_ = cmd.clipped;
            batchClip_ = cmd.clip;
        }

        // The command's vertices, in batch order (its indices are local to the list).
        const int base = static_cast<int>(vertices_.size());
        int lo = list.indices[cmd.firstIndex], hi = lo;
        for (uint32_t i = 0; i < cmd.indexCount; ++i) {
            lo = std::min(lo, list.indices[cmd.firstIndex + i]);
            hi = std::max(hi, list.indices[cmd.firstIndex + i]);
        }
        if (!cmd.opaque && SplitCore(list, cmd, r, lo)) {
            DrawCores();
            continue;
        }
        const float du = r.u1 - r.u0, dv = r.v1 - r.v0;
        for (int k = lo; k <= hi; ++k) {
            const DrawVertex& v = list.vertices[static_cast<size_t>(k)];
            vertices_.push_back({{v.x, v.y}, ToSdl(v.color), {r.u0 + v.u * du, r.v0 + v.v * dv}});
        }
        if (text) {
            // Text quads mark boxes: draw the run at its own size inside, on whole pixels.
            const float o = static_cast<float>(text->outline);
            const float rw = static_cast<float>(r.width), rh = static_cast<float>(r.height);
            for (int q = base; q + 3 < static_cast<int>(vertices_.size()); q += 4) {
                SDL_Vertex* v = &vertices_[static_cast<size_t>(q)];
                const float bx = v[0].position.x, by = v[0].position.y;
                const float bw = v[1].position.x - bx, bh = v[3].position.y - by;
                const float x = std::round(bx + cmd.textAnchor * (bw - (rw - 2 * o))) - o + static_cast<float>(r.part.x);
                const float y = std::round(by + (bh - (rh - 2 * o)) * 0.5f) - o + static_cast<float>(r.part.y);
                const float pw = static_cast<float>(r.part.w), ph = static_cast<float>(r.part.h);
                v[0].position = {x, y};
                v[1].position = {x + pw, y};
                v[2].position = {x + pw, y + ph};
                v[3].position = {x, y + ph};
            }
        }
        const size_t firstIndex = indices_.size();
        for (uint32_t i = 0; i < cmd.indexCount; ++i) indices_.push_back(base + list.indices[cmd.firstIndex + i] - lo);
        if (!occluders_.empty()) DropHidden(firstIndex);
        ClipToViewport(firstIndex, cmd.opaque);
    }
    Flush();
    if (batchClipped_) SDL_RenderSetClipRect(renderer_, nullptr);
    stats_.pages = pages_.size();
    stats_.cached = sprites_.size() + texts_.size() + shapes_.size();
}

}  // namespace rh::desktop
