#pragma once
// Turns a draw list's commands, each with the picture it draws, into as few SDL calls as it can:
// consecutive commands on one texture, with one clip and of one kind (blended or opaque) go out
// as a single SDL_RenderGeometry call.
//
// Owns the batch being built and the scratch it is cut with. Invariants:
// - The batch holds commands of one texture, one opaqueness and one clip; anything else hands
//   it to SDL first (Flush), and so does the atlas before it writes over a picture.
// - Opaque commands are plain colour that replaces what is under it: untextured and unblended
//   (rectangles of four corners, as DrawList::OpaqueRectangle makes them).
// - On OpenGL (not on SDL's software renderer, which cuts spans by itself at no extra cost),
//   geometry is cut to the viewport before it is handed over (a corner outside sends the whole
//   call through a software OpenGL's slow clipping stage).
// - A whole picture drawn upright at full opacity copies its opaque middle unblended, right
//   after the batch that holds the frame round it, on whole pixels, so that every pixel is drawn
//   once from the texel the whole quad would take. The software renderer does so only for a
//   picture drawn at the size it was made, whose cuts fall on texel edges: it turns such quads
//   into plain copies, and rounds the texels of a stretched one its own way.
// - Text quads mark the box the layout gave a run; the run's picture is drawn at its own pixel
//   size inside, on whole pixels.
// - A picture drawn upright at the size it was made (within a pixel) goes on whole pixels at
//   exactly that size: every pixel's centre then falls on a texel's centre. On half pixels the
//   centres would fall on texel edges, where OpenGL and the software renderer round apart and
//   OpenGL can show one row of a picture twice and its neighbour not at all (a light seam in a
//   button's dark rim).
#include <SDL.h>

#include <vector>

#include "app/desktop/PainterStats.h"
#include "app/desktop/PictureCache.h"
#include "engine/math/Rect.h"
#include "engine/render/DrawList.h"

namespace rh::desktop {

class Occluders;

class Batcher {
public:
    Batcher(SDL_Renderer* renderer, bool software, PainterStats& stats);

    // Starts a list on the current target: no batch, no clip, the viewport read again.
    void Begin();
    // Adds command `command` of `list`, drawn with `picture`, less what `hidden` covers after it.
    void Add(const DrawList& list, size_t command, const Picture& picture, const Occluders& hidden);
    // Hands the batch to SDL and lifts its clip.
    void End();
    // Hands the batch built so far to SDL.
    void Flush();

    // The texture of the batch being built (null before the first textured command).
    SDL_Texture* texture() const { return batchTexture_; }
    bool software() const { return software_; }

    // The viewport being drawn on, from the renderer, and its size in pixels.
    void ReadViewport();
    float viewWidth() const { return viewWidth_; }
    float viewHeight() const { return viewHeight_; }
    // The opaque middle of a whole picture drawn upright at full opacity, on whole pixels inside
    // the viewport (viewport pixels): what SplitCore copies unblended where it splits; false when
    // the command has none. `first`: the command's lowest vertex.
    bool OpaqueMiddle(const DrawList& list, const DrawCommand& cmd, const Picture& r, int first, SDL_FRect& core) const;

private:
    // A command that draws a whole sprite or shape picture as an upright rectangle: where it
    // goes (viewport pixels). Drawn at the size it was made, within a pixel, it goes on whole
    // pixels at exactly that size.
    static bool Upright(const DrawList& list, const DrawCommand& cmd, const Picture& r, int first, SDL_FRect& quad);
    void ClipToViewport(size_t firstIndex, bool opaque);
    bool SplitCore(const DrawList& list, const DrawCommand& cmd, const Picture& r, int first);
    void DrawCores();

    SDL_Renderer* renderer_;
    bool software_;                          // SDL's software renderer
    PainterStats& stats_;
    SDL_Texture* batchTexture_ = nullptr;
    bool batchOpaque_ = false;
    bool batchClipped_ = false;
    Rect batchClip_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_FRect> rects_;           // scratch of Flush (opaque fills, software)
    float viewWidth_ = 0, viewHeight_ = 0;   // the viewport being drawn on, pixels
    std::vector<int> clipped_;               // scratch of ClipToViewport
    // Opaque middles of the command being added, drawn unblended right after its batch.
    std::vector<SDL_Vertex> coreVertices_;
    std::vector<int> coreIndices_;
};

}  // namespace rh::desktop
