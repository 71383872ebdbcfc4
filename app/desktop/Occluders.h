#pragma once
// What a list drawn later (the interface) covers with opaque copies, so that lists drawn before
// it on the same viewport (the cameras) leave out the triangles that would be painted over.
//
// Owns the covered rectangles and the textures of the pictures that cover them. Invariants:
// - A rectangle is the opaque middle of a picture as the batcher copies it unblended (see
//   Batcher::OpaqueMiddle), inside its widget's mask by a pixel; every pixel in it is written
//   over later whatever was drawn there, so a triangle wholly inside may go.
// - While they hold, the pages of those pictures stay (Atlas::Pin): what the pictures hide has
//   been left out already, so they must be drawn as they were found.
// - None on SDL's software renderer, which copies no middle unblended.
#include <SDL.h>

#include <vector>

#include "app/desktop/PictureCache.h"
#include "engine/render/DrawList.h"

namespace rh::desktop {

class Batcher;

class Occluders {
public:
    // The opaque middles of `later`, whose commands draw `pictures` (one per command).
    void Set(const DrawList& later, const std::vector<Picture>& pictures, Batcher& batcher);
    void Clear();
    bool empty() const { return rects_.empty(); }
    const std::vector<SDL_Texture*>& textures() const { return textures_; }

    // Drops the triangles of `indices` from `first` on that lie wholly inside a rectangle.
    void DropHidden(const std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, size_t first) const;

private:
    std::vector<SDL_FRect> rects_;
    std::vector<SDL_Texture*> textures_;
};

}  // namespace rh::desktop
