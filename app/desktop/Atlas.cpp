/*
 * Packs pictures into a few shared SDL textures so that many can be drawn in one batch. Place
 * tries the shelves of the existing pages, then a new page, then a wiped one, while PlaceShape
 * keeps its own shelves in the bottom rows of the first page. Callers hold on to the slot they
 * get, check it with Valid or ValidShape before drawing, and touch it when they do. Touching
 * stamps the current frame, and those stamps decide which page or shelf is given up next, so
 * BeginFrame has to run between frames.
 */
#include "app/desktop/Atlas.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace rh::desktop {

Atlas::Atlas(SDL_Renderer* renderer, SDL_ScaleMode scaleMode, std::function<void()> beforeReuse)
    : renderer_(renderer), scaleMode_(scaleMode), beforeReuse_(std::move(beforeReuse)) {
    NewPage();
}

Atlas::~Atlas() {
    for (Page& p : pages_) SDL_DestroyTexture(p.texture);
    for (SDL_Texture* t : own_) SDL_DestroyTexture(t);
}

void Atlas::Reset() {
    for (Page& p : pages_) SDL_DestroyTexture(p.texture);
    for (SDL_Texture* t : own_) SDL_DestroyTexture(t);
    pages_.clear();
    own_.clear();
    // shapeGeneration_ is not set back, so a shape slot from before the reset cannot match a new
    // shelf.
    shapeShelves_.clear();
    shapeTop_ = 0;
    // The pins are pointers to textures destroyed above.
    pinned_.clear();
    ++wipes_;
    NewPage();
}

int Atlas::NewPage() {
    Page p;
    p.texture = SDL_CreateTexture(renderer_, kPictureFormat, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
    if (!p.texture) {
        Log::Error("renderer: cannot make an atlas page: {}", SDL_GetError());
        return -1;
    }
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(p.texture, scaleMode_);
    // Start clear, the white patch in the corner.
    std::vector<uint8_t> clear(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
    SDL_UpdateTexture(p.texture, nullptr, clear.data(), kPageSize * 4);
    std::vector<uint8_t> white(kWhite * kWhite * 4, 255);
    SDL_Rect r{0, 0, kWhite, kWhite};
    SDL_UpdateTexture(p.texture, &r, white.data(), kWhite * 4);
    // The first shelf lies beside the white patch, 5 rows high and starting at x 5, so a picture
    // up to 3 texels high can still use the space there.
    p.shelves.push_back({0, kWhite + kPad, kWhite + kPad});
    p.top = kWhite + kPad;
    // Shelves of the first page stop at row 1792 (2048 - 256); the rows below belong to
    // PlaceShape.
    if (pages_.empty()) p.limit = kPageSize - kShapeRows;
    pages_.push_back(std::move(p));
    return static_cast<int>(pages_.size()) - 1;
}

// Empties the page's shelves but not its pixels: the white patch stays because the first shelf
// starts to its right, and Upload overwrites old texels cell by cell. Shape slots in the first
// page stay valid, as their shelves are kept apart.
void Atlas::WipePage(int index) {
    beforeReuse_();
    ++wipes_;
    Page& p = pages_[static_cast<size_t>(index)];
    ++p.generation;
    p.shelves.clear();
    p.shelves.push_back({0, kWhite + kPad, kWhite + kPad});
    p.top = kWhite + kPad;
}

// The picture with its clear ring, in one upload (see the invariants in the header).
void Atlas::Upload(SDL_Texture* page, const SDL_Rect& picture, const uint8_t* bgra, int pitch) {
    // A 10 x 6 picture becomes a 12 x 8 cell, with its first texel at index 13 (one row of 12 and
    // one column in).
    const int W = picture.w + kPad * 2, H = picture.h + kPad * 2;
    padded_.assign(static_cast<size_t>(W) * static_cast<size_t>(H) * 4, 0);
    for (int y = 0; y < picture.h; ++y)
        std::copy_n(bgra + static_cast<ptrdiff_t>(y) * pitch, static_cast<size_t>(picture.w) * 4,
                    &padded_[(static_cast<size_t>(y + kPad) * static_cast<size_t>(W) + kPad) * 4]);
    const SDL_Rect cell{picture.x - kPad, picture.y - kPad, W, H};
    SDL_UpdateTexture(page, &cell, padded_.data(), W * 4);
}

// A texture of its own has no generation to compare, so the holder must drop such a slot after
// Release, which cannot clear it.
bool Atlas::Valid(const AtlasSlot& slot) const {
    if (slot.page < 0) return slot.texture != nullptr;
    return slot.page < static_cast<int>(pages_.size()) && pages_[static_cast<size_t>(slot.page)].generation == slot.generation;
}

// The page index is not checked here, so the slot must have passed Valid.
void Atlas::Touch(const AtlasSlot& slot) {
    if (slot.page >= 0) pages_[static_cast<size_t>(slot.page)].lastUsed = frame_;
}

void Atlas::Release(const AtlasSlot& slot) {
    if (slot.page >= 0 || !slot.texture) return;
    // Taken off the list first, or the destructor and Reset would destroy the texture a second
    // time.
    own_.erase(std::remove(own_.begin(), own_.end(), slot.texture), own_.end());
    SDL_DestroyTexture(slot.texture);
}

bool Atlas::TryPage(int index, int w, int h, const uint8_t* bgra, int pitch, AtlasSlot& out) {
    const int W = w + kPad * 2, H = h + kPad * 2;
    Page& p = pages_[static_cast<size_t>(index)];
    // The shelf that wastes the least height, else a new shelf.
    Shelf* best = nullptr;
    for (Shelf& s : p.shelves)
        if (s.height >= H && s.x + W <= kPageSize && (!best || s.height < best->height)) best = &s;
    // A shelf over twice the needed height is passed over while a new one can be opened: for H 20
    // a 50-row shelf is used only if fewer than 20 rows are left.
    if (!best || best->height > H * 2) {
        if (p.top + H <= p.limit) {
            p.shelves.push_back({p.top, H, 0});
            p.top += H;
            best = &p.shelves.back();
        }
    }
    if (!best) return false;
    const SDL_Rect r{best->x + kPad, best->y + kPad, w, h};
    best->x += W;
    Upload(p.texture, r, bgra, pitch);
    out = AtlasSlot{p.texture, index, p.generation, r};
    p.lastUsed = frame_;
    return true;
}

bool Atlas::Place(int w, int h, const uint8_t* bgra, int pitch, AtlasSlot& out) {
    if (w > kLargest || h > kLargest) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, kPictureFormat, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) return false;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, scaleMode_);
        // No clear ring here: the picture fills the whole texture.
        SDL_UpdateTexture(t, nullptr, bgra, pitch);
        own_.push_back(t);
        out = AtlasSlot{t, -1, 0, {0, 0, w, h}};
        return true;
    }
    // Pinned pages are tried too, since adding to free space leaves their pictures as they are.
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i)
        if (TryPage(i, w, h, bgra, pitch, out)) return true;
    if (static_cast<int>(pages_.size()) < kMaxPages) {
        const int i = NewPage();
        if (i >= 0 && TryPage(i, w, h, bgra, pitch, out)) return true;
    }
    // Full: wipe the page used least recently (not a pinned one) and start it again.
    int lru = -1;
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
        const Page& p = pages_[static_cast<size_t>(i)];
        if (std::find(pinned_.begin(), pinned_.end(), p.texture) != pinned_.end()) continue;
        if (lru < 0 || p.lastUsed < pages_[static_cast<size_t>(lru)].lastUsed) lru = i;
    }
    if (lru < 0) return false;
    WipePage(lru);
    // The emptied page has room: a cell is at most 1026 texels a side, and even the first page
    // offers 1792 rows.
    return TryPage(lru, w, h, bgra, pitch, out);
}

// The shelf index may be past the end, or name a different shelf, once the region was started
// again; generations are not shared between shelves, so the comparison catches the second case.
bool Atlas::ValidShape(const ShapeSlot& slot) const {
    return !pages_.empty() && slot.shelf >= 0 && slot.shelf < static_cast<int>(shapeShelves_.size()) &&
           shapeShelves_[static_cast<size_t>(slot.shelf)].generation == slot.generation;
}

void Atlas::TouchShape(const ShapeSlot& slot) {
    shapeShelves_[static_cast<size_t>(slot.shelf)].lastUsed = frame_;
    // The first page counts as used as well, which makes Place less likely to wipe it.
    pages_.front().lastUsed = frame_;
}

bool Atlas::PlaceShape(int w, int h, const uint8_t* bgra, int pitch, ShapeSlot& out) {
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
                // Voids the shelf's old slots. Neither beforeReuse_ nor wipes_ is needed, because
                // a shelf placed in or touched during this frame is not chosen.
                best->generation = ++shapeGeneration_;
            }
        }
        if (best) {
            out.rect = {best->x + kPad, kPageSize - kShapeRows + best->y + kPad, w, h};
            out.shelf = static_cast<int>(best - shapeShelves_.data());
            out.generation = best->generation;
            best->x += W;
            best->lastUsed = frame_;
            Upload(pages_.front().texture, out.rect, bgra, pitch);
            return true;
        }
        // 4. Nothing fits (shelves too short for this one): all of the region again, once a
        //    frame. Slots given out for this frame so far are void.
        if (shapeWipeFrame_ == frame_) break;
        // The second attempt then finds an empty region, where a new shelf of at most 256 rows
        // fits.
        shapeWipeFrame_ = frame_;
        beforeReuse_();
        ++wipes_;
        shapeShelves_.clear();
        shapeTop_ = 0;
    }
    return false;
}

// A large picture's own texture has no white patch, so it is not found among the pages and the
// first page is answered.
SDL_Texture* Atlas::WhitePage(SDL_Texture* preferred) const {
    const Page* page = &pages_.front();
    for (const Page& p : pages_)
        if (p.texture == preferred) page = &p;
    return page->texture;
}

}  // namespace rh::desktop
