#include "app/desktop/Batcher.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/Occluders.h"

namespace rh::desktop {
namespace {

SDL_Color ToSdl(Color32 c) { return {c.r, c.g, c.b, c.a}; }

SDL_Vertex Between(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mix8 = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t)); };
    return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
            {mix8(a.color.r, b.color.r), mix8(a.color.g, b.color.g), mix8(a.color.b, b.color.b), mix8(a.color.a, b.color.a)},
            {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
}

}  // namespace

Batcher::Batcher(SDL_Renderer* renderer, bool software, PainterStats& stats) : renderer_(renderer), software_(software), stats_(stats) {}

bool Batcher::Upright(const DrawList& list, const DrawCommand& cmd, const Picture& r, int first, SDL_FRect& quad) {
    if (cmd.indexCount != 6 || (cmd.image.kind != ImageRef::Kind::Sprite && cmd.image.kind != ImageRef::Kind::Shapes)) return false;
    const DrawVertex* q = &list.vertices[static_cast<size_t>(first)];
    const float x0 = q[0].x, y0 = q[0].y, x1 = q[2].x, y1 = q[2].y;
    const bool upright = q[1].x == x1 && q[1].y == y0 && q[3].x == x0 && q[3].y == y1 && x1 > x0 && y1 > y0;
    const bool whole = q[0].u == 0 && q[0].v == 0 && q[2].u == 1 && q[2].v == 1;
    if (!upright || !whole) return false;
    quad = {x0, y0, x1 - x0, y1 - y0};
    // Drawn at the size it was made (within a pixel): on whole pixels, at exactly that size.
    const float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    if (w > 0 && h > 0 && std::fabs(quad.w - w) < 1.0f && std::fabs(quad.h - h) < 1.0f)
        quad = {std::round(x0 + (quad.w - w) * 0.5f), std::round(y0 + (quad.h - h) * 0.5f), w, h};
    return true;
}

void Batcher::Begin() {
    batchTexture_ = nullptr;
    batchOpaque_ = false;
    batchClipped_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    ReadViewport();
}

void Batcher::End() {
    Flush();
    if (batchClipped_) SDL_RenderSetClipRect(renderer_, nullptr);
}

void Batcher::Add(const DrawList& list, size_t command, const Picture& r, const Occluders& hidden) {
    const DrawCommand& cmd = list.commands[command];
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
    if (SDL_FRect at; !cmd.opaque && hidden.AnyAfter(list, command) && Upright(list, cmd, r, lo, at) && hidden.Hides(at, list, command))
        return;   // a whole picture under a later cover
    if (!cmd.opaque && SplitCore(list, cmd, r, lo)) {
        DrawCores();
        return;
    }
    const float du = r.u1 - r.u0, dv = r.v1 - r.v0;
    for (int k = lo; k <= hi; ++k) {
        const DrawVertex& v = list.vertices[static_cast<size_t>(k)];
        vertices_.push_back({{v.x, v.y}, ToSdl(v.color), {r.u0 + v.u * du, r.v0 + v.v * dv}});
    }
    if (SDL_FRect quad; !cmd.opaque && Upright(list, cmd, r, lo, quad)) {
        SDL_Vertex* v = &vertices_[static_cast<size_t>(base)];
        v[0].position = {quad.x, quad.y};
        v[1].position = {quad.x + quad.w, quad.y};
        v[2].position = {quad.x + quad.w, quad.y + quad.h};
        v[3].position = {quad.x, quad.y + quad.h};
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
    hidden.DropHidden(vertices_, indices_, firstIndex, list, command);
    if (indices_.size() == firstIndex) {
        vertices_.resize(static_cast<size_t>(base));   // all of it covered (an opaque fill goes by its corners)
        return;
    }
    ClipToViewport(firstIndex, cmd.opaque);
}

void Batcher::Flush() {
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
void Batcher::ClipToViewport(size_t firstIndex, bool opaque) {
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

bool Batcher::OpaqueMiddle(const DrawList& list, const DrawCommand& cmd, const Picture& r, int first, SDL_FRect& core) const {
    SDL_FRect quad;
    if (r.core.width <= 0 || cmd.image.kind != ImageRef::Kind::Sprite || !Upright(list, cmd, r, first, quad)) return false;
    const DrawVertex* q = &list.vertices[static_cast<size_t>(first)];
    const float x0 = quad.x, y0 = quad.y, x1 = quad.x + quad.w, y1 = quad.y + quad.h;
    bool solid = true;
    for (int k = 0; k < 4; ++k) solid = solid && q[k].color == q[0].color && q[k].color.a == 255;
    if (!solid || x0 < 0 || y0 < 0 || x1 > viewWidth_ || y1 > viewHeight_) return false;
    const float cx0 = std::ceil(x0 + r.core.x * (x1 - x0)), cx1 = std::floor(x0 + r.core.xMax() * (x1 - x0));
    const float cy0 = std::ceil(y0 + r.core.y * (y1 - y0)), cy1 = std::floor(y0 + r.core.yMax() * (y1 - y0));
    if (cx1 - cx0 < 8 || cy1 - cy0 < 8) return false;
    core = {cx0, cy0, cx1 - cx0, cy1 - cy0};
    return true;
}

void Batcher::ReadViewport() {
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    viewWidth_ = static_cast<float>(viewport.w);
    viewHeight_ = static_cast<float>(viewport.h);
}

// A whole picture drawn upright at full opacity with an opaque middle: the middle is copied
// without blending (OpenGL on llvmpipe copies unblended pictures several times faster; SDL's
// software renderer copies an unstretched one as rows of memory, about a third of the stage
// map's frame), the frame round it is blended as before. The cuts lie on whole pixels, so every
// pixel is drawn once, from the same texel as the whole quad would take. Adds the command's
// vertices (from list vertex `first`) and returns true when it was done so.
bool Batcher::SplitCore(const DrawList& list, const DrawCommand& cmd, const Picture& r, int first) {
    SDL_FRect c, at;
    if (!OpaqueMiddle(list, cmd, r, first, c) || !Upright(list, cmd, r, first, at)) return false;
    if (software_ && (at.w != static_cast<float>(r.width) || at.h != static_cast<float>(r.height))) return false;
    const DrawVertex* q = &list.vertices[static_cast<size_t>(first)];
    const float x0 = at.x, y0 = at.y, x1 = at.x + at.w, y1 = at.y + at.h;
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
void Batcher::DrawCores() {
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

}  // namespace rh::desktop
