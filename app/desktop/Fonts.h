#pragma once
// The game's one font (a CJK face found through fontconfig, as Chinese and English texts share
// it), opened at the pixel sizes and styles the game draws, and the measures the engine lays
// texts out with. Texts are rendered in white; the vertex colour tints them when drawn.
#include <SDL_ttf.h>

#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Raster.h"

namespace rh::desktop {

class Fonts final : public GlyphSource {
public:
    // The font file with Chinese glyphs, or nullopt (then the game cannot show its texts).
    static std::optional<std::string> FindCjkFont();
    // What to tell a player whose machine has no such font.
    static const char* kMissingFontAdvice;

    explicit Fonts(std::string path);
    ~Fonts() override;
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    bool ok() const { return reference_ != nullptr; }
    const std::string& path() const { return path_; }

    // Makes the engine lay texts out with this font's measures.
    void InstallMetrics();
    float Advance(std::string_view utf8, int size, bool bold);
    float LineHeight(int size);

    // One line of white text (or its outline stroke), as an ARGB surface; null for empty text.
    SDL_Surface* RenderRun(std::string_view utf8, int pixelSize, bool bold, bool italic, int outline);

    // GlyphSource: symbols on sprite recipes.
    bool Render(std::string_view text, int pixelSize, bool bold, int outline, AlphaMask& out) override;

private:
    TTF_Font* Font(int pixelSize, bool bold, bool italic, int outline);

    static constexpr int kReferenceSize = 64;   // pixel size the measures are taken at
    std::string path_;
    TTF_Font* reference_ = nullptr;
    TTF_Font* referenceBold_ = nullptr;
    std::unordered_map<uint32_t, float> advance_[2];   // code point -> advance at the reference size
    float lineHeight_ = 0.0f;

    struct Open {
        uint32_t key;
        TTF_Font* font;
    };
    std::list<Open> open_;   // most recently used first; a few dozen at most
};

}  // namespace rh::desktop
