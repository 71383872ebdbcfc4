#pragma once
// Draws draw lists with SDL_Renderer. Every picture a list names (a sprite recipe at a size, a
// run of text) is made once, packed into an atlas page and reused until it has not been needed
// for a while; each page carries a white patch for untextured geometry, so consecutive
// commands on one page go out as a single SDL_RenderGeometry call whatever mix of sprites,
// texts and plain shapes they are. Opaque commands go out untextured and unblended; on OpenGL
// the opaque middles of large pictures are copied unblended too, and geometry is cut to the
// viewport before it is handed over.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Texture.h"
#include "engine/render/DrawList.h"
#include "engine/render/ShapePicture.h"

namespace rh::desktop {

class Fonts;

struct PainterStats {
    size_t batches = 0;        // SDL_RenderGeometry calls
    size_t triangles = 0;
    double area = 0.0;         // pixels covered by triangles (overdraw counted)
    size_t rasterised = 0;     // sprite pictures made
    size_t textsRendered = 0;  // text pictures made
    double rasterMs = 0.0;     // time spent making pictures
    size_t pages = 0;
    size_t cached = 0;         // pictures held
};

class Painter {
public:
    static constexpr int kPageSize = 2048;
    static constexpr int kMaxPages = 4;
    static constexpr int kLargest = 1024;   // bigger pictures get a texture of their own
    // The first page's last rows hold the pictures of boxes: many are made as figures move and
    // let go soon after, so they get shelves of their own, reused least recently used first,
    // and never wipe the pictures that last.
    static constexpr int kShapeRows = 256;

    Painter(SDL_Renderer* renderer, Fonts& fonts);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Starts a frame: statistics and the picture-making budget are reset, pictures unused for
    // long and textures of render textures that no longer exist are let go.
    void BeginFrame();
    // Makes every picture `list` names now, before anything of the frame is drawn: a picture
    // put into a page that queued draws use makes SDL hand those draws over at once (and
    // OpenGL wait for them). Draw then uses what this found, if the list has not changed.
    void Prepare(const DrawList& list);
    // Draws on the current target with its current viewport.
    void Draw(const DrawList& list);
    // Lists drawn from now on leave out what `later` (prepared, drawn afterwards on the same
    // viewport) covers with opaque copies; ClearOccluders ends it (before drawing `later`).
    void SetOccluders(const DrawList& later);
    void ClearOccluders();

    // The SDL texture behind a render texture (made on first use, at the texture's size).
    SDL_Texture* TargetFor(const RenderTexture& texture);

    // Forgets every picture (the renderer lost its textures).
    void Reset();

    const PainterStats& stats() const { return stats_; }
    SDL_Renderer* renderer() const { return renderer_; }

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
    struct Entry {
        SDL_Texture* texture = nullptr;
        int page = -1;               // -1: a texture of its own
        uint32_t generation = 0;
        SDL_Rect rect{};             // where the picture sits in its texture
        uint64_t lastUsed = 0;
        SDL_Rect core{};             // an opaque part of the picture (its pixels), w == 0: none
        SDL_Rect part{};             // texts: the stored pixels within the whole run (w == 0: all)
        int fullW = 0, fullH = 0;    // texts: the whole run's size in pixels
    };
    struct Resolved {
        SDL_Texture* texture = nullptr;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;   // texture fractions of the picture
        int width = 0, height = 0;              // the picture's pixels
        Rect core;                              // the opaque part, fractions of the picture (width 0: none)
        SDL_Rect part{};                        // texts: the stored pixels within width x height
    };
    struct SpriteKey {
        const Sprite* sprite;
        int w, h;
        friend bool operator==(const SpriteKey&, const SpriteKey&) = default;
    };
    struct SpriteKeyHash {
        size_t operator()(const SpriteKey& k) const {
            return std::hash<const void*>()(k.sprite) ^ (static_cast<size_t>(k.w) * 0x9E3779B1u) ^ (static_cast<size_t>(k.h) << 20);
        }
    };
    struct Family {                  // the sizes a recipe has been made at
        std::vector<std::pair<int, int>> sizes;
    };
    struct OwnerSize {
        int w = 0, h = 0;
        uint64_t changed = 0;        // frame the owner last asked for another size
        uint64_t seen = 0;
    };
    struct RenderTarget {
        Ref<RenderTexture> owner;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };

    struct ShapeShelf {
        int y, height, x;            // y: rows below the region's top
        uint32_t generation = 0;     // new whenever the shelf is (re)started
        uint64_t lastUsed = 0;
    };
    struct ShapeEntry {
        SDL_Rect rect{};
        int shelf = -1;
        uint32_t generation = 0;
        uint64_t lastUsed = 0;
    };

    bool Valid(const Entry& e) const;
    bool ValidShape(const ShapeEntry& e) const;
    bool PlaceShape(int w, int h, ShapeEntry& out);
    Resolved ResolveShape(const ShapePicture& shape);
    bool Place(int w, int h, const uint8_t* rgba, int pitch, Entry& out);
    void UploadPadded(SDL_Texture* page, const SDL_Rect& picture, const uint8_t* rgba, int pitch);
    int NewPage();
    void WipePage(int index);
    Resolved FromEntry(Entry& e, int w, int h);
    Resolved ResolveSprite(const DrawList& list, const ImageRef& image);
    Resolved ResolveText(const TextImage& text);
    Resolved ResolveWhite(SDL_Texture* preferred);
    Resolved Resolve(const DrawList& list, const DrawCommand& cmd);
    void Flush();
    void ClipToViewport(size_t firstIndex, bool opaque);
    bool CoreOf(const DrawList& list, const DrawCommand& cmd, const Resolved& r, int first, SDL_FRect& core) const;
    bool SplitCore(const DrawList& list, const DrawCommand& cmd, const Resolved& r, int first);
    void DropHidden(size_t firstIndex);
    void DrawCores();

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    bool software_ = false;                  // SDL's software renderer
    SDL_ScaleMode scaleMode_ = SDL_ScaleModeNearest;
    std::vector<Page> pages_;
    std::unordered_map<SpriteKey, Entry, SpriteKeyHash> sprites_;
    std::unordered_map<std::string, Entry> texts_;
    std::unordered_map<const Sprite*, Family> families_;
    std::unordered_map<const void*, OwnerSize> owners_;
    std::unordered_map<const RenderTexture*, RenderTarget> targets_;
    std::unordered_map<ShapePicture, ShapeEntry, ShapePictureHash> shapes_;
    std::vector<ShapeShelf> shapeShelves_;
    int shapeTop_ = 0;                                      // rows of the region in shelves
    uint32_t shapeGeneration_ = 0;                          // last generation given to a shelf
    uint64_t shapeWipeFrame_ = 0;                           // frame the region was last started again
    std::unordered_map<const Sprite*, SpriteRef> alive_;   // recipes with cached pictures
    std::vector<SDL_Texture*> own_;                         // textures of large pictures
    std::vector<uint8_t> padded_;                           // scratch of UploadPadded
    uint64_t frame_ = 1;
    double budgetLeftMs_ = 0.0;
    PainterStats stats_;

    // Pictures found by Prepare, per command, for lists not yet drawn this frame.
    struct PreparedList {
        const DrawList* list = nullptr;
        size_t commands = 0, vertices = 0;   // the list's size when prepared
        uint64_t wipes = 0;                  // wipes_ when preparing began
        std::vector<Resolved> resolved;
    };
    std::vector<PreparedList> prepared_;
    uint64_t wipes_ = 0;                     // pages wiped so far (pictures found before are void)

    // The batch being built.
    SDL_Texture* batchTexture_ = nullptr;
    bool batchOpaque_ = false;
    bool batchClipped_ = false;
    Rect batchClip_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_FRect> rects_;
    void ReadViewport();   // viewWidth_ and viewHeight_ from the renderer
    float viewWidth_ = 0, viewHeight_ = 0;   // the viewport being drawn on, pixels
    std::vector<int> clipped_;               // scratch of ClipToViewport
    // Opaque middles of the command being added, drawn unblended right after its batch.
    std::vector<SDL_Vertex> coreVertices_;
    std::vector<int> coreIndices_;
    // See SetOccluders. The pages their pictures are on are not wiped while they hold: the
    // pictures found for `later` stay what it draws.
    std::vector<SDL_FRect> occluders_;
    std::vector<SDL_Texture*> occluderTextures_;
};

}  // namespace rh::desktop
