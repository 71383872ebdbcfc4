#pragma once
// Where the painter's pictures live: a few large texture pages packed in shelves, a region of
// the first page for the small pictures of shapes, and textures of their own for pictures too
// large for a page.
//
// Owns every one of those SDL textures. Invariants:
// - Each page has a white patch at its top-left corner (kWhite texels a side) that untextured
//   geometry samples at its middle, so that it joins the batch of whatever page it is drawn with.
// - Every picture in a page has a clear ring of kPad texels round it, written with the picture:
//   filtering and edge sampling (OpenGL draws the pixel row on a quad's lower edge) read clear
//   texels, never what the space held before it was used again.
// - A slot stays valid while its page's (or shape shelf's) generation is what it was when the
//   slot was given out; wiping a page or starting a shelf again moves the generation on, and
//   wipes() grows at every event that voids slots given out before, so that callers who kept
//   slots for this frame know to look them up again.
// - A pinned page is never wiped (the pictures of occluders: what they hide is left out already).
// - Before a wipe (of a page, or of the whole shape region) voids slots this frame may already
//   have drawn from, `beforeReuse` runs: the painter hands its pending batch to SDL, which may
//   still point at the old pictures. A shape shelf started again is one not used this frame.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace rh::desktop {

// Pictures are kept as B, G, R, A bytes (ARGB8888 words): the layout of the window's own pixels,
// for which renderers (the software one above all) have their fastest copies.
inline constexpr Uint32 kPictureFormat = SDL_PIXELFORMAT_BGRA32;

// A picture's place: in a page (page >= 0), or a texture of its own (page -1).
struct AtlasSlot {
    SDL_Texture* texture = nullptr;
    int page = -1;
    uint32_t generation = 0;
    SDL_Rect rect{};             // where the picture sits in its texture
};

// A small picture's place in the shape region of the first page.
struct ShapeSlot {
    SDL_Rect rect{};
    int shelf = -1;
    uint32_t generation = 0;
};

class Atlas {
public:
    static constexpr int kPageSize = 2048;
    static constexpr int kMaxPages = 4;
    static constexpr int kLargest = 1024;   // bigger pictures get a texture of their own
    // The first page's last rows hold the pictures of shapes: many are made as figures move and
    // let go soon after, so they get shelves of their own, reused least recently used first,
    // and never wipe the pictures that last.
    static constexpr int kShapeRows = 256;
    static constexpr int kPad = 1;          // clear texels round every picture
    static constexpr int kWhite = 4;        // side of the white patch at each page's corner

    Atlas(SDL_Renderer* renderer, SDL_ScaleMode scaleMode, std::function<void()> beforeReuse);
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // The frame whose pictures are being found: pages and shelves used in it are the last to go.
    void BeginFrame() { ++frame_; }
    uint64_t frame() const { return frame_; }
    // Lets go of every texture and starts with one empty page (the renderer lost its textures).
    void Reset();

    // Puts a w x h picture (B, G, R, A rows `pitch` bytes apart) into a page, wiping the page
    // used least recently when all are full; false when it fits nowhere.
    bool Place(int w, int h, const uint8_t* bgra, int pitch, AtlasSlot& out);
    bool Valid(const AtlasSlot& slot) const;
    // The slot's page was used in this frame.
    void Touch(const AtlasSlot& slot);
    // A texture of its own goes at once (page slots are let go when their page is wiped).
    void Release(const AtlasSlot& slot);

    // Puts a small picture into the shape region, starting the shelf used least recently (not
    // in this frame) again when none has room; false when it fits nowhere.
    bool PlaceShape(int w, int h, const uint8_t* bgra, int pitch, ShapeSlot& out);
    bool ValidShape(const ShapeSlot& slot) const;
    void TouchShape(const ShapeSlot& slot);
    SDL_Texture* shapePage() const { return pages_.front().texture; }

    // The page with `preferred` as its texture, else the first one.
    SDL_Texture* WhitePage(SDL_Texture* preferred) const;
    // Texture fraction of the middle of every page's white patch (filtering never reaches its edge).
    static constexpr float kWhiteMiddle = static_cast<float>(kWhite) * 0.5f / static_cast<float>(kPageSize);

    // Pages whose pictures must stay (see the invariants); empty: none.
    void Pin(std::vector<SDL_Texture*> textures) { pinned_ = std::move(textures); }

    uint64_t wipes() const { return wipes_; }
    size_t pages() const { return pages_.size(); }

private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        std::vector<Shelf> shelves;
        int top = 0;                 // first free row below the shelves
        int limit = kPageSize;       // rows the shelves may use
        uint32_t generation = 0;     // grows when the page is wiped
        uint64_t lastUsed = 0;
    };
    struct ShapeShelf {
        int y, height, x;            // y: rows below the region's top
        uint32_t generation = 0;     // new whenever the shelf is (re)started
        uint64_t lastUsed = 0;
    };

    int NewPage();
    void WipePage(int index);
    bool TryPage(int index, int w, int h, const uint8_t* bgra, int pitch, AtlasSlot& out);
    void Upload(SDL_Texture* page, const SDL_Rect& picture, const uint8_t* bgra, int pitch);

    SDL_Renderer* renderer_;
    SDL_ScaleMode scaleMode_;
    std::function<void()> beforeReuse_;
    std::vector<Page> pages_;
    std::vector<SDL_Texture*> own_;          // textures of large pictures
    std::vector<ShapeShelf> shapeShelves_;
    int shapeTop_ = 0;                       // rows of the shape region in shelves
    uint32_t shapeGeneration_ = 0;           // last generation given to a shape shelf
    uint64_t shapeWipeFrame_ = 0;            // frame the shape region was last started again
    std::vector<SDL_Texture*> pinned_;
    uint64_t frame_ = 1;
    uint64_t wipes_ = 0;
    std::vector<uint8_t> padded_;            // scratch of Upload
};

}  // namespace rh::desktop
