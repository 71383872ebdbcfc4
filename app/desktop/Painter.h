#pragma once
// Draws draw lists with SDL_Renderer. Every picture a list names (a sprite recipe at a size, a
// run of text, a small shape) is made once, kept in an atlas and reused until it has not been
// needed for a while; consecutive commands on one atlas page go out as a single
// SDL_RenderGeometry call whatever mix of sprites, texts and plain shapes they are.
//
// A frame: BeginFrame; Prepare every list of the frame (all pictures are made before anything is
// drawn: a picture put into a page that queued draws use makes SDL hand those draws over at once,
// and OpenGL wait for them); then, per viewport, SetOccluders with the list drawn last, Draw the
// lists beneath it, Draw that last list, ClearOccluders.
//
// The parts, each with its own invariants:
//   Atlas.h         where pictures live: pages, shelves, the shape region, clear rings, wipes
//   PictureCache.h  which pictures exist, when they are made, near sizes, the frame's budget
//   Batcher.h       how commands become SDL calls: batches, viewport cuts, unblended middles
//   Occluders.h     what the interface's opaque panels cover, left out of what is drawn before them
// The painter itself keeps what Prepare found per list and the textures of render textures.
#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "app/desktop/Atlas.h"
#include "app/desktop/Batcher.h"
#include "app/desktop/Occluders.h"
#include "app/desktop/PainterStats.h"
#include "app/desktop/PictureCache.h"
#include "engine/core/Object.h"
#include "engine/core/Texture.h"
#include "engine/render/DrawList.h"

namespace rh::desktop {

class Fonts;

class Painter {
public:
    Painter(SDL_Renderer* renderer, Fonts& fonts);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Starts a frame: statistics and the picture-making budget are reset, pictures unused for
    // long and textures of render textures that no longer exist are let go.
    void BeginFrame();
    // Makes every picture `list` names now, before anything of the frame is drawn. Draw then
    // uses what this found, if the list has not changed and the atlas voided nothing since.
    void Prepare(const DrawList& list);
    // Draws on the current target with its current viewport.
    void Draw(const DrawList& list);
    // Lists drawn from now on leave out what `last` (prepared, drawn after them on the same
    // viewport) covers with opaque pictures, and so does `last` itself under its own later
    // covers; ClearOccluders (after drawing `last`) ends it.
    void SetOccluders(const DrawList& last);
    void ClearOccluders();

    // The SDL texture behind a render texture (made on first use, at the texture's size).
    SDL_Texture* TargetFor(const RenderTexture& texture);

    // Forgets every picture (the renderer lost its textures).
    void Reset();

    const PainterStats& stats() const { return stats_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    struct RenderTarget {
        Ref<RenderTexture> owner;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    // Pictures found by Prepare, per command, for a list not yet drawn this frame.
    struct PreparedList {
        const DrawList* list = nullptr;
        size_t commands = 0, vertices = 0;   // the list's size when prepared
        uint64_t wipes = 0;                  // Atlas::wipes() when preparing began
        std::vector<Picture> pictures;
    };

    Picture Find(const DrawList& list, const DrawCommand& cmd);
    // Whether `p` was prepared for `list` as it is now, with nothing voided since.
    bool Current(const PreparedList& p, const DrawList& list) const;
    // What Prepare found for `list`, if it still holds (else null).
    const PreparedList* Prepared(const DrawList& list) const;
    // The same, taken out: a prepared list is drawn once (empty when it no longer holds).
    PreparedList Take(const DrawList& list);
    void DestroyTargets();

    SDL_Renderer* renderer_;
    PainterStats stats_;
    Batcher batcher_;      // before the atlas, which hands the batch over before it reuses space
    Atlas atlas_;
    PictureCache cache_;
    Occluders occluders_;
    std::unordered_map<const RenderTexture*, RenderTarget> targets_;
    std::vector<PreparedList> prepared_;
};

}  // namespace rh::desktop
