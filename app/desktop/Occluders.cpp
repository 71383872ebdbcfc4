/*
 * Finds the rectangles that the last list paints opaquely and removes earlier triangles hidden
 * under them. Set collects the covers in command order; DropHidden and Hides then ask AnyAfter for
 * a cheap refusal, FirstAfter for the covers painted later, and Covered for the geometry. The last
 * list is recognised by its address, so it must stay in place and unchanged until Clear.
 */
#include "app/desktop/Occluders.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/Batcher.h"

namespace rh::desktop {

void Occluders::Set(const DrawList& last, const std::vector<Picture>& pictures, Batcher& batcher) {
    Clear();
    batcher.ReadViewport();
    viewWidth_ = batcher.viewWidth();
    viewHeight_ = batcher.viewHeight();
    // The software renderer blends a stretched picture whole: a cover lies a pixel inside there.
    const float inset = batcher.software() ? 1.0f : 0.0f;
    for (size_t ci = 0; ci < last.commands.size(); ++ci) {
        const DrawCommand& cmd = last.commands[ci];
        // Only a command of two triangles can be a single upright picture; anything else is passed
        // over and hides nothing.
        if (cmd.indexCount != 6) continue;
        int lo = last.indices[cmd.firstIndex];
        for (uint32_t i = 1; i < 6; ++i) lo = std::min(lo, last.indices[cmd.firstIndex + i]);
        SDL_FRect c;
        if (!batcher.OpaqueMiddle(last, cmd, pictures[ci], lo, c)) continue;
        float x0 = c.x + inset, y0 = c.y + inset, x1 = c.x + c.w - inset, y1 = c.y + c.h - inset;
        if (cmd.clipped) {
            // Within the widget's mask only (a pixel inside, so the scissor's rounding cannot matter).
            x0 = std::max(x0, std::ceil(cmd.clip.x) + 1), y0 = std::max(y0, std::ceil(cmd.clip.y) + 1);
            x1 = std::min(x1, std::floor(cmd.clip.xMax()) - 1), y1 = std::min(y1, std::floor(cmd.clip.yMax()) - 1);
        }
        // Shrinking or clipping may leave nothing. A middle from x 10 to 22 under a mask starting
        // at 20.3 becomes 22 to 22 and is dropped.
        if (x1 <= x0 || y1 <= y0) continue;
        covers_.push_back({{x0, y0, x1 - x0, y1 - y0}, ci});
        textures_.push_back(pictures[ci].texture);
    }
    if (covers_.empty()) return;
    last_ = &last;
    // Covers were added in command order, so the back one has the highest command; AnyAfter relies
    // on this.
    lastCommand_ = covers_.back().command;
}

void Occluders::Clear() {
    last_ = nullptr;
    lastCommand_ = 0;
    covers_.clear();
    textures_.clear();
}

std::vector<Occluders::Cover>::const_iterator Occluders::FirstAfter(const DrawList& list, size_t command) const {
    // Covers are in command order: those painted after `command` of the last list are a tail.
    if (&list != last_) return covers_.begin();
    // The strict comparison leaves out a cover painted by `command` itself, so a picture never
    // hides its own triangles. With covers at commands 2, 5 and 9, command 5 gets only the one at
    // 9.
    return std::upper_bound(covers_.begin(), covers_.end(), command, [](size_t c, const Cover& o) { return c < o.command; });
}

bool Occluders::Covered(SDL_FRect box, std::vector<Cover>::const_iterator first) const {
    // Only the part inside the viewport is drawn.
    const float lx = std::clamp(box.x, 0.0f, viewWidth_), hx = std::clamp(box.x + box.w, 0.0f, viewWidth_);
    const float ly = std::clamp(box.y, 0.0f, viewHeight_), hy = std::clamp(box.y + box.h, 0.0f, viewHeight_);
    // One cover must hold the whole box: two that meet edge to edge do not add up, so the box is
    // drawn. That errs towards drawing too much, never too little.
    return std::any_of(first, covers_.end(), [&](const Cover& o) {
        return lx >= o.rect.x && hx <= o.rect.x + o.rect.w && ly >= o.rect.y && hy <= o.rect.y + o.rect.h;
    });
}

bool Occluders::Hides(const SDL_FRect& box, const DrawList& list, size_t command) const {
    return AnyAfter(list, command) && Covered(box, FirstAfter(list, command));
}

// Tests each triangle's bounding box, which is larger than the triangle, so a triangle may be kept
// needlessly but not dropped wrongly. The vertices stay as they are; only indices go.
void Occluders::DropHidden(const std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, size_t first, const DrawList& list,
                           size_t command) const {
    if (!AnyAfter(list, command)) return;
    const auto covers = FirstAfter(list, command);
    size_t kept = first;
    for (size_t t = first; t + 2 < indices.size(); t += 3) {
        const SDL_FPoint& a = vertices[static_cast<size_t>(indices[t])].position;
        const SDL_FPoint& b = vertices[static_cast<size_t>(indices[t + 1])].position;
        const SDL_FPoint& c = vertices[static_cast<size_t>(indices[t + 2])].position;
        const float lx = std::min({a.x, b.x, c.x}), ly = std::min({a.y, b.y, c.y});
        if (Covered({lx, ly, std::max({a.x, b.x, c.x}) - lx, std::max({a.y, b.y, c.y}) - ly}, covers)) continue;
        // Kept triangles slide down over dropped ones in their old order, which blending depends
        // on. `kept` never passes `t`, so no unread index is overwritten.
        for (size_t k = 0; k < 3; ++k) indices[kept + k] = indices[t + k];
        kept += 3;
    }
    indices.resize(kept);
}

}  // namespace rh::desktop
