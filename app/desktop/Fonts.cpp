/*
 * Finds a font file with Chinese glyphs, measures text with it and renders text from it. Measuring
 * uses two fonts opened at one reference size and scales the result, so layout stays proportional
 * at every size. Drawing instead opens a real font per size, style and outline, kept in a small
 * cache ordered by last use. Both sides turn kerning off so that measured and drawn widths agree.
 * SDL_ttf must be running for as long as a Fonts object lives.
 */
#include "app/desktop/Fonts.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/TextLayout.h"

namespace rh::desktop {
namespace {

constexpr size_t kMaxOpenFonts = 40;
constexpr uint32_t kTestGlyph = 0x4E2D;   // 中: the face must carry Chinese

// Returns the command's output without trailing line breaks, which would spoil a path. A command
// that cannot start gives an empty string, and the exit status is not looked at.
std::string Run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// Needed because fc-match answers with its nearest match even when the requested face is not
// installed, and that one may lack Chinese.
bool HasChinese(const std::string& path) {
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 16, 0);
    if (!f) return false;
    bool ok = TTF_GlyphIsProvided32(f, kTestGlyph) != 0;
    TTF_CloseFont(f);
    return ok;
}

// Decodes one code point (broken bytes count as U+FFFD and move on by one).
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = utf8::CodePointLength(s, i);
    uint32_t cp = 0xFFFD;
    // A single byte of 0x80 or above is a broken sequence. The longer cases join the payload bits:
    // E4 B8 AD gives 4 << 12 | 0x38 << 6 | 0x2D = 0x4E2D. They rely on CodePointLength not
    // counting past the end of the text.
    if (len == 1) cp = c < 0x80 ? c : 0xFFFD;
    else if (len == 2) cp = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
    else if (len == 3) cp = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6 | (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
    else if (len == 4)
        cp = (c & 0x07u) << 18 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12 | (static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6 |
             (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
    i += len;
    return cp;
}

}  // namespace

const char* Fonts::kMissingFontAdvice =
    "no font with Chinese characters was found through fontconfig (fc-match 'WenQuanYi Micro Hei').\n"
    "Install the Debian package fonts-wqy-microhei:  sudo apt-get install fonts-wqy-microhei";

std::optional<std::string> Fonts::FindCjkFont() {
    // The game's own face first, then whatever fontconfig offers for Chinese.
    for (const char* query : {"fc-match -f '%{file}' 'WenQuanYi Micro Hei' 2>/dev/null", "fc-match -f '%{file}' ':lang=zh-cn' 2>/dev/null"}) {
        std::string path = Run(query);
        std::error_code ec;
        // The error_code overload makes an unreadable path count as no file instead of throwing.
        if (!path.empty() && std::filesystem::is_regular_file(path, ec) && HasChinese(path)) return path;
    }
    return std::nullopt;
}

Fonts::Fonts(std::string path) : path_(std::move(path)) {
    reference_ = TTF_OpenFontIndex(path_.c_str(), kReferenceSize, 0);
    // The same file is opened twice because style belongs to a TTF_Font; switching one handle
    // between regular and bold would mix their measures.
    referenceBold_ = TTF_OpenFontIndex(path_.c_str(), kReferenceSize, 0);
    if (!reference_ || !referenceBold_) {
        Log::Error("fonts: cannot open {}: {}", path_, TTF_GetError());
        return;
    }
    // No kerning: the measures below add glyph advances, and drawn runs must match them.
    TTF_SetFontKerning(reference_, 0);
    TTF_SetFontKerning(referenceBold_, 0);
    TTF_SetFontStyle(referenceBold_, TTF_STYLE_BOLD);
    lineHeight_ = static_cast<float>(TTF_FontHeight(reference_));
}

Fonts::~Fonts() {
    for (Open& o : open_) TTF_CloseFont(o.font);
    if (reference_) TTF_CloseFont(reference_);
    if (referenceBold_) TTF_CloseFont(referenceBold_);
}

void Fonts::InstallMetrics() {
    // The callbacks capture this object, so it has to outlive every layout that uses them. Italic
    // alone is measured as regular, and bold italic as bold.
    TextMetrics::Install([this](std::string_view s, int size, FontStyle style) {
                             return Advance(s, size, style == FontStyle::Bold || style == FontStyle::BoldAndItalic);
                         },
                         [this](int size) { return LineHeight(size); });
}

// Looks up each code point's advance at 64 pixels, measuring it on first use, and scales the sum
// once at the end. Two glyphs of advance 64 at size 24 give 128 * 24 / 64 = 48.
float Fonts::Advance(std::string_view utf8Text, int size, bool bold) {
    if (!reference_) return 0.0f;
    auto& table = advance_[bold ? 1 : 0];
    TTF_Font* f = bold ? referenceBold_ : reference_;
    float sum = 0.0f;
    for (size_t i = 0; i < utf8Text.size();) {
        uint32_t cp = NextCodePoint(utf8Text, i);
        auto it = table.find(cp);
        if (it == table.end()) {
            int adv = 0;
            // A glyph that cannot be measured counts as half the reference size, 12 pixels at size
            // 24. The guess is cached like a real measure.
            if (TTF_GlyphMetrics32(f, cp, nullptr, nullptr, nullptr, nullptr, &adv) != 0) adv = kReferenceSize / 2;
            it = table.emplace(cp, static_cast<float>(adv)).first;
        }
        sum += it->second;
    }
    return sum * static_cast<float>(size) / static_cast<float>(kReferenceSize);
}

float Fonts::LineHeight(int size) { return lineHeight_ * static_cast<float>(size) / static_cast<float>(kReferenceSize); }

// The returned font stays owned by the cache. It may be closed once 40 other variants have been
// requested after it, so callers should use it at once and not store it.
TTF_Font* Fonts::Font(int pixelSize, bool bold, bool italic, int outline) {
    // The limits also keep the key's fields apart: a size up to 400 fits below bit 10, and the
    // outline starts at bit 12. Size 24, bold, outline 2 gives 24 + 1024 + 8192 = 9240.
    pixelSize = std::clamp(pixelSize, 4, 400);
    outline = std::clamp(outline, 0, 64);
    const uint32_t key = static_cast<uint32_t>(pixelSize) | (bold ? 1u << 10 : 0u) | (italic ? 1u << 11 : 0u) |
                         static_cast<uint32_t>(outline) << 12;
    for (auto it = open_.begin(); it != open_.end(); ++it)
        if (it->key == key) {
            // Splicing moves the node without invalidating the iterator, so it->font can still be
            // read.
            open_.splice(open_.begin(), open_, it);
            return it->font;
        }
    TTF_Font* f = TTF_OpenFontIndex(path_.c_str(), pixelSize, 0);
    if (!f) return nullptr;
    TTF_SetFontKerning(f, 0);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    TTF_SetFontStyle(f, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    if (outline > 0) TTF_SetFontOutline(f, outline);
    open_.push_front({key, f});
    // Checked after the insertion at the front, so the font closed is the least recently used one
    // and not the one being returned.
    if (open_.size() > kMaxOpenFonts) {
        TTF_CloseFont(open_.back().font);
        open_.pop_back();
    }
    return f;
}

// The caller owns the surface and must free it. Null also comes back when the font, the rendering
// or the conversion fails.
SDL_Surface* Fonts::RenderRun(std::string_view utf8Text, int pixelSize, bool bold, bool italic, int outline) {
    if (utf8Text.empty()) return nullptr;
    TTF_Font* f = Font(pixelSize, bold, italic, outline);
    if (!f) return nullptr;
    // The copy supplies the terminating zero that SDL_ttf needs and a string_view does not
    // promise.
    std::string text(utf8Text);
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = c;
    }
    return s;
}

// Keeps only the coverage of the rendered text, since its colour is always white. On failure out
// is left unchanged.
bool Fonts::Render(std::string_view text, int pixelSize, bool bold, int outline, AlphaMask& out) {
    SDL_Surface* s = RenderRun(text, pixelSize, bold, false, outline);
    if (!s) return false;
    out.width = s->w;
    out.height = s->h;
    out.alpha.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch in bytes, because a surface may pad them beyond four bytes per
        // pixel.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        // Alpha is the top byte of ARGB8888: 0x80FFFFFF becomes 128.
        for (int x = 0; x < s->w; ++x) out.alpha[static_cast<size_t>(y * s->w + x)] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

}  // namespace rh::desktop
