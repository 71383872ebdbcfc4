/*
 * Finds a picture for each command of a draw list and hands both to the batcher. Prepare stores
 * the pictures per list in prepared_; Draw takes them out again, or finds them one by one when
 * they no longer hold. SetOccluders needs that same stored result, so it has to come after Prepare
 * and before the list's own Draw. Textures behind render textures are kept apart in targets_,
 * outside the atlas.
 */
#include "app/desktop/Painter.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace rh::desktop {
namespace {

// A failed query counts as not software.
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

// Pictures are nearly always drawn at the size they were made; the few drawn at a near size for
// a while are copied nearest-pixel, as sharp as they were made.
Painter::Painter(SDL_Renderer* renderer, Fonts& fonts)
    : renderer_(renderer),
      batcher_(renderer, IsSoftware(renderer), stats_),
      atlas_(renderer, SDL_ScaleModeNearest, [this] { batcher_.Flush(); }),
      cache_(atlas_, fonts, stats_) {}

// The renderer must still exist here: destroying it frees its textures, and these would then be
// freed twice.
Painter::~Painter() { DestroyTargets(); }

void Painter::DestroyTargets() {
    for (auto& [k, t] : targets_) SDL_DestroyTexture(t.texture);
    targets_.clear();
}

// The prepared lists go as well, since their pictures hold pointers to the textures being dropped.
void Painter::Reset() {
    DestroyTargets();
    atlas_.Reset();
    cache_.Clear();
    prepared_.clear();
}

void Painter::BeginFrame() {
    atlas_.BeginFrame();
    stats_ = {};
    prepared_.clear();
    ClearOccluders();
    // Comes after the atlas has begun its frame, as the cache reads the atlas's frame number to
    // decide which pictures are stale.
    cache_.BeginFrame();
    // Textures of render textures that were destroyed.
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (!it->second.owner) {
            SDL_DestroyTexture(it->second.texture);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* Painter::TargetFor(const RenderTexture& texture) {
    auto it = targets_.find(&texture);
    // SDL refuses a texture with a zero side, so an empty one gets a single pixel.
    const int w = std::max(texture.width, 1), h = std::max(texture.height, 1);
    // The address alone is not enough: a new render texture may be allocated where a destroyed one
    // was. The owner reference tells them apart, and a changed size also calls for a new texture.
    if (it != targets_.end() && it->second.owner.get() == &texture && it->second.w == w && it->second.h == h) return it->second.texture;
    if (it != targets_.end()) {
        SDL_DestroyTexture(it->second.texture);
        targets_.erase(it);
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, kPictureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        Log::Error("renderer: cannot make a {}x{} render texture: {}", w, h, SDL_GetError());
        // Nothing is stored on failure, so the next call tries again; Draw skips the command
        // meanwhile.
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // A render texture starts clear (a portrait camera may not have drawn yet).
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, t);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The caller may be in the middle of drawing on another target, so that one is put back.
    SDL_SetRenderTarget(renderer_, previous);
    targets_[&texture] = {Ref<RenderTexture>(const_cast<RenderTexture*>(&texture)), t, w, h};
    return t;
}

// Pictures may be made on the way, so this can change the atlas. An empty result means there is
// nothing to sample; Draw skips such a command unless it is opaque.
Picture Painter::Find(const DrawList& list, const DrawCommand& cmd) {
    if (cmd.opaque) return {};   // untextured
    switch (cmd.image.kind) {
        case ImageRef::Kind::White: return cache_.White(batcher_.texture());
        case ImageRef::Kind::Sprite: return cache_.ForSprite(list, cmd.image, batcher_.texture());
        case ImageRef::Kind::Text: return cache_.ForText(list.texts[cmd.image.index]);
        case ImageRef::Kind::Shapes: return cache_.ForShape(list.shapes[cmd.image.index]);
        case ImageRef::Kind::Texture: {
            Picture r;
            r.texture = cmd.image.texture ? TargetFor(*cmd.image.texture) : nullptr;
            return r;
        }
    }
    return {};
}

void Painter::Prepare(const DrawList& list) {
    PreparedList p;
    p.list = &list;
    p.commands = list.commands.size();
    p.vertices = list.vertices.size();
    // Read before any picture is found. If making a later picture voids part of the atlas, the
    // count moves from, say, 4 to 5, Current fails, and Draw finds the pictures afresh instead of
    // using ones that may be gone.
    p.wipes = atlas_.wipes();
    p.pictures.reserve(list.commands.size());
    // Commands without indices get an empty picture, so that pictures and commands share their
    // indices.
    for (const DrawCommand& cmd : list.commands) p.pictures.push_back(cmd.indexCount ? Find(list, cmd) : Picture{});
    // Preparing a list again replaces its entry, so there is at most one per list.
    for (PreparedList& q : prepared_)
        if (q.list == &list) {
            q = std::move(p);
            return;
        }
    prepared_.push_back(std::move(p));
}

// The list is compared by address and counts only. An edit that keeps both counts goes unnoticed,
// so a list must not be altered between Prepare and Draw.
bool Painter::Current(const PreparedList& p, const DrawList& list) const {
    return p.list == &list && p.commands == list.commands.size() && p.vertices == list.vertices.size() && p.wipes == atlas_.wipes();
}

// The pointer goes into prepared_ and holds only until that vector next changes.
const Painter::PreparedList* Painter::Prepared(const DrawList& list) const {
    auto it = std::find_if(prepared_.begin(), prepared_.end(), [&](const PreparedList& p) { return p.list == &list; });
    return it != prepared_.end() && Current(*it, list) ? &*it : nullptr;
}

Painter::PreparedList Painter::Take(const DrawList& list) {
    auto it = std::find_if(prepared_.begin(), prepared_.end(), [&](const PreparedList& p) { return p.list == &list; });
    if (it == prepared_.end()) return {};
    // Moved out before the erase destroys the entry. A stale entry is erased too; the null `list`
    // in the result tells Draw to look up each picture itself.
    PreparedList found = Current(*it, list) ? std::move(*it) : PreparedList{};
    prepared_.erase(it);
    return found;
}

void Painter::SetOccluders(const DrawList& last) {
    ClearOccluders();
    // Without a valid preparation there are no covers, and the lists are simply drawn in full.
    if (const PreparedList* p = Prepared(last)) {
        occluders_.Set(last, p->pictures, batcher_);
        // Set has to run first, as it fills the textures pinned here.
        atlas_.Pin(occluders_.textures());
    }
}

void Painter::ClearOccluders() {
    occluders_.Clear();
    atlas_.Pin({});
}

void Painter::Draw(const DrawList& list) {
    const PreparedList found = Take(list);
    batcher_.Begin();
    for (size_t ci = 0; ci < list.commands.size(); ++ci) {
        const DrawCommand& cmd = list.commands[ci];
        if (cmd.indexCount == 0) continue;
        Picture r = found.list ? found.pictures[ci] : Find(list, cmd);
        // The white patch of whichever page the batch is on: it joins the batch.
        if (found.list && !cmd.opaque && cmd.image.kind == ImageRef::Kind::White && batcher_.texture()) r = cache_.White(batcher_.texture());
        // A missing texture means the picture could not be made, and the command is left out; an
        // opaque command has none by design and is drawn.
        if (!r.texture && !cmd.opaque) continue;
        batcher_.Add(list, ci, r, occluders_);
    }
    // Closes the batch begun above, so nothing of this list is left queued in it when Draw
    // returns.
    batcher_.End();
    stats_.pages = atlas_.pages();
    stats_.cached = cache_.size();
}

}  // namespace rh::desktop
