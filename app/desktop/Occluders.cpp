#include "app/desktop/Occluders.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/Batcher.h"

namespace rh::desktop {

void Occluders::Set(const DrawList& later, const std::vector<Picture>& pictures, Batcher& batcher) {
    Clear();
    if (batcher.software()) return;
    batcher.ReadViewport();
    for (size_t ci = 0; ci < later.commands.size(); ++ci) {
        const DrawCommand& cmd = later.commands[ci];
        if (cmd.indexCount != 6) continue;
        int lo = later.indices[cmd.firstIndex];
        for (uint32_t i = 1; i < 6; ++i) lo = std::min(lo, later.indices[cmd.firstIndex + i]);
        SDL_FRect c;
        if (!batcher.OpaqueMiddle(later, cmd, pictures[ci], lo, c)) continue;
        if (cmd.clipped) {
            // Within the widget's mask only (a pixel inside, so the scissor's rounding cannot matter).
            const float x0 = std::max(c.x, std::ceil(cmd.clip.x) + 1), y0 = std::max(c.y, std::ceil(cmd.clip.y) + 1);
            const float x1 = std::min(c.x + c.w, std::floor(cmd.clip.xMax()) - 1), y1 = std::min(c.y + c.h, std::floor(cmd.clip.yMax()) - 1);
            if (x1 <= x0 || y1 <= y0) continue;
            c = {x0, y0, x1 - x0, y1 - y0};
        }
        rects_.push_back(c);
        textures_.push_back(pictures[ci].texture);
    }
}

void Occluders::Clear() {
    rects_.clear();
    textures_.clear();
}

void Occluders::DropHidden(const std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, size_t first) const {
    size_t kept = first;
    for (size_t t = first; t + 2 < indices.size(); t += 3) {
        const SDL_FPoint& a = vertices[static_cast<size_t>(indices[t])].position;
        const SDL_FPoint& b = vertices[static_cast<size_t>(indices[t + 1])].position;
        const SDL_FPoint& c = vertices[static_cast<size_t>(indices[t + 2])].position;
        const float lx = std::min({a.x, b.x, c.x}), hx = std::max({a.x, b.x, c.x});
        const float ly = std::min({a.y, b.y, c.y}), hy = std::max({a.y, b.y, c.y});
        const bool hidden = std::any_of(rects_.begin(), rects_.end(),
                                        [&](const SDL_FRect& o) { return lx >= o.x && hx <= o.x + o.w && ly >= o.y && hy <= o.y + o.h; });
        if (hidden) continue;
        for (size_t k = 0; k < 3; ++k) indices[kept + k] = indices[t + k];
        kept += 3;
    }
    indices.resize(kept);
}

}  // namespace rh::desktop
