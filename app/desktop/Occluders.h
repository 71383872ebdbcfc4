#pragma once
// What a list drawn last (the interface) covers with opaque pictures, so that what is drawn
// before them on the same viewport leaves out the triangles they would paint over: the lists of
// the cameras, and the interface's own commands under a later opaque panel (the menu under the
// full-screen stage map).
//
// Owns the covers (rectangles with the command of the last list that paints each) and the
// textures of the pictures that paint them. Invariants:
// - A cover is the opaque middle of an upright picture drawn whole at full opacity (see
//   Batcher::OpaqueMiddle), inside its widget's mask by a pixel: every pixel in it is written
//   over, whatever was drawn there before, by a texel of alpha 255. On OpenGL the batcher copies
//   exactly that rectangle unblended. SDL's software renderer copies it so only for a picture
//   drawn at the size it was made, and blends a stretched one whole: there the cover lies a
//   pixel inside the middle, so that its own rounding of the picture's edges and texels cannot
//   matter.
// - A triangle goes only when it is drawn before its cover: any triangle of a list drawn
//   earlier, and in the last list a triangle of a command before the cover's. The part of a
//   triangle outside the viewport is never drawn, so only the part inside must be covered.
// - While they hold, the pages of those pictures stay (Atlas::Pin): what the pictures hide has
//   been left out already, so they must be drawn as they were found.
#include <SDL.h>

#include <vector>

#include "app/desktop/PictureCache.h"
#include "engine/render/DrawList.h"

namespace rh::desktop {

class Batcher;

class Occluders {
public:
    // The covers of `last`, whose commands draw `pictures` (one per command), on the viewport
    // the batcher draws on.
    void Set(const DrawList& last, const std::vector<Picture>& pictures, Batcher& batcher);
    void Clear();
    const std::vector<SDL_Texture*>& textures() const { return textures_; }

    // Whether anything drawn by command `command` of `list` can be covered at all.
    bool AnyAfter(const DrawList& list, size_t command) const { return !covers_.empty() && (&list != last_ || command < lastCommand_); }
    // Whether a box (viewport pixels) drawn by command `command` of `list` lies under a cover
    // painted after it.
    bool Hides(const SDL_FRect& box, const DrawList& list, size_t command) const;
    // Drops the triangles of `indices` from `first` on, drawn by command `command` of `list`,
    // that lie under a cover painted after them.
    void DropHidden(const std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, size_t first, const DrawList& list,
                    size_t command) const;

private:
    struct Cover {
        SDL_FRect rect;    // viewport pixels
        size_t command;    // the command of the last list that paints it
    };

    // The covers painted after `command` of `list` (all of them for a list drawn earlier).
    std::vector<Cover>::const_iterator FirstAfter(const DrawList& list, size_t command) const;
    // Whether the part of `box` inside the viewport lies in one of the covers from `first` on.
    bool Covered(SDL_FRect box, std::vector<Cover>::const_iterator first) const;

    const DrawList* last_ = nullptr;
    size_t lastCommand_ = 0;            // the latest command that paints a cover
    float viewWidth_ = 0, viewHeight_ = 0;
    std::vector<Cover> covers_;
    std::vector<SDL_Texture*> textures_;
};

}  // namespace rh::desktop
