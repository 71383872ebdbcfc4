#pragma once
// The pictures a draw list names (a sprite recipe at a size, a run of text, a small shape), made
// once and kept in the atlas until nobody has asked for them for a while.
//
// Owns the caches from what a list names to atlas slots, the sizes each recipe was made at, and
// the frame's budget for making pictures. Invariants:
// - A picture found in a frame stays where it was found until the atlas says otherwise
//   (Atlas::wipes() moves on); a cached slot the atlas voided is made again when next asked for.
// - Making pictures costs at most about kBudgetMs a frame (shapes, quick to make, aside): past
//   it, and while a widget animates its size, a picture of a near size is drawn scaled instead,
//   and the exact one is made in a later frame. A first picture of a recipe is always made.
// - A sprite recipe outlives its pictures: the cache keeps a reference while any exists.
#include <SDL.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/desktop/Atlas.h"
#include "app/desktop/PainterStats.h"
#include "engine/math/Rect.h"
#include "engine/render/DrawList.h"
#include "engine/render/ShapePicture.h"

namespace rh::desktop {

class Fonts;

// The picture a command draws: its texture and where in it. No texture: nothing to draw (or, for
// an opaque command, untextured colour).
struct Picture {
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;   // texture fractions of the picture
    int width = 0, height = 0;              // the picture's pixels
    Rect core;                              // an opaque part, fractions of the picture (width 0: none)
    SDL_Rect part{};                        // texts: the stored pixels within width x height
};

class PictureCache {
public:
    PictureCache(Atlas& atlas, Fonts& fonts, PainterStats& stats);

    // Starts a frame: the budget is full again, and now and then pictures unused for long are
    // let go (textures of their own at once, atlas space when its page is wiped).
    void BeginFrame();
    // Forgets every picture (after the atlas was reset).
    void Clear();

    // `batchPage`: the page the batch being built is on; a picture that fits nowhere draws as
    // that page's white patch.
    Picture ForSprite(const DrawList& list, const ImageRef& image, SDL_Texture* batchPage);
    Picture ForText(const TextImage& text);
    Picture ForShape(const ShapePicture& shape);
    // The white patch of `preferred`'s page (else the first page's).
    Picture White(SDL_Texture* preferred) const;

    size_t size() const { return sprites_.size() + texts_.size() + shapes_.size(); }

private:
    struct Entry {
        AtlasSlot slot;
        uint64_t lastUsed = 0;
        SDL_Rect core{};             // an opaque part of the picture (its pixels), w == 0: none
        SDL_Rect part{};             // texts: the stored pixels within the whole run (w == 0: all)
        int fullW = 0, fullH = 0;    // texts: the whole run's size in pixels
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
    struct ShapeEntry {
        ShapeSlot slot;
        uint64_t lastUsed = 0;
    };

    Picture FromEntry(Entry& e, int w, int h);
    bool Valid(const Entry& e) const { return atlas_.Valid(e.slot); }
    // Whether the owner of `image` is animating its size (and notes the size it asks for).
    bool Animating(const ImageRef& image, int w, int h);
    // The made picture of `image`'s recipe nearest to w x h, if one will do.
    Entry* NearSize(const ImageRef& image, int w, int h, bool animating);
    void ForgetStale();

    Atlas& atlas_;
    Fonts& fonts_;
    PainterStats& stats_;
    std::unordered_map<SpriteKey, Entry, SpriteKeyHash> sprites_;
    std::unordered_map<std::string, Entry> texts_;
    std::unordered_map<ShapePicture, ShapeEntry, ShapePictureHash> shapes_;
    std::unordered_map<const Sprite*, Family> families_;
    std::unordered_map<const void*, OwnerSize> owners_;
    std::unordered_map<const Sprite*, SpriteRef> alive_;   // recipes with cached pictures
    double budgetLeftMs_ = 0.0;
};

}  // namespace rh::desktop
