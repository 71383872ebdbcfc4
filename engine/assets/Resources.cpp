/*
 * Stores prefabs, sprites and atlases in maps that belong to the current engine, and reads text
 * files from a data folder held beside them. Registration and lookup pass names through the same
 * Fold, so both sides agree on the key whatever the letter case. Lookups hand out pointers or
 * shared references to what the registry holds, while text is read from disk again on each call.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#ifndef RINGHOLD_SOURCE_DATA_DIR
#define RINGHOLD_SOURCE_DATA_DIR "data"
#endif

namespace rh {
namespace {

// Per-engine registry, so that every test starts with its own content.
struct Registered {
    Prefab prefab;
    std::string where;   // "file:line" of the registration
};

struct Registry {
    std::map<std::string, Registered, std::less<>> prefabs;
    std::map<std::string, SpriteRef, std::less<>> sprites;
    std::map<std::string, SpriteAtlas, std::less<>> atlases;
    std::filesystem::path dataFolder = DefaultDataFolder();

    // Runs when a Registry is constructed, so changing the variable later does not move the
    // folder; SetDataFolder does. A variable that is set but empty counts as unset.
    static std::filesystem::path DefaultDataFolder() {
        if (const char* env = std::getenv("RINGHOLD_DATA_DIR"); env && *env) return env;
        return RINGHOLD_SOURCE_DATA_DIR;
    }
};

Registry& Reg() { return Engine::Get().Service<Registry>(); }

// ASCII case folding: resource paths are ASCII or UTF-8, and only ASCII letters have case here.
std::string Fold(std::string_view s) {
    std::string out(s);
    // Bytes outside A to Z pass through unchanged, so UTF-8 sequences stay intact and the length
    // stays the same: "Little/Enemy" becomes "little/enemy".
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

std::string Resources::Key(std::string_view path) { return Fold(path); }

void SpriteAtlas::Add(SpriteRef sprite) {
    // std::move is just a cast here: the pointer is emptied inside the assignment, after the key
    // has been read from sprite->name. A later sprite with the same folded name replaces the
    // earlier one.
    if (sprite) sprites_[Fold(sprite->name)] = std::move(sprite);
}

SpriteRef SpriteAtlas::GetSprite(std::string_view spriteName) const {
    auto it = sprites_.find(Fold(spriteName));
    if (it == sprites_.end()) {
        Log::Error("SpriteAtlas \"{}\": no sprite \"{}\"", name, spriteName);
        return nullptr;
    }
    return it->second;
}

void Resources::Register(std::string path, Prefab prefab, SourcePlace where) {
    RH_ASSERT(!path.empty(), "Resources.Register: give the template a path, such as \"little/enemy\"");
    RH_ASSERT(prefab.build, "Resources.Register: give the prefab a builder that makes its object tree");
    std::string at = where.Text();
    // Either makes an empty entry or finds the existing one untouched, with a single search. The
    // new entry is filled at the end, once the name is settled.
    auto [it, added] = Reg().prefabs.try_emplace(Fold(path));
    if (!added) {
        Log::Error("Resources.Register: \"{}\" is registered twice, at {} and again at {}; register each path once (the first stays)",
                   path, it->second.where, at);
        return;
    }
    if (prefab.name.empty()) {
        size_t slash = path.rfind('/');
        // Cut from the path as given, not from the folded key, so "Little/Enemy" yields the name
        // "Enemy". A path without a slash is the name itself.
        prefab.name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    it->second = Registered{std::move(prefab), std::move(at)};
}

const Prefab* Resources::Load(std::string_view path) {
    auto& prefabs = Reg().prefabs;
    auto it = prefabs.find(Fold(path));
    if (it == prefabs.end()) {
        Log::Error("Resources.Load: no resource \"{}\"", path);
        return nullptr;
    }
    // Map entries do not move when others are added, so the pointer outlives later registrations.
    return &it->second.prefab;
}

bool Resources::Exists(std::string_view path) { return Reg().prefabs.count(Fold(path)) > 0; }

bool Resources::SpriteExists(std::string_view name) { return Reg().sprites.count(Fold(name)) > 0; }

std::vector<std::string> Resources::PrefabPaths() {
    std::vector<std::string> paths;
    for (const auto& [path, prefab] : Reg().prefabs) paths.push_back(path);
    return paths;
}

void Resources::RegisterSprite(SpriteRef sprite) {
    if (sprite) Reg().sprites[Fold(sprite->name)] = std::move(sprite);
}

bool SpriteAtlas::Has(std::string_view spriteName) const { return sprites_.count(Fold(spriteName)) > 0; }

SpriteRef Resources::LoadSprite(std::string_view name) {
    auto& sprites = Reg().sprites;
    auto it = sprites.find(Fold(name));
    if (it == sprites.end()) {
        Log::Error("Resources.Load: no sprite \"{}\"", name);
        return nullptr;
    }
    return it->second;
}

void Resources::RegisterAtlas(SpriteAtlas atlas) {
    std::string key = Fold(atlas.name);
    // Unlike a prefab, a second atlas of the same name wins. It is assigned into the existing
    // entry, so a pointer from an earlier LoadAtlas then shows the new content.
    Reg().atlases[key] = std::move(atlas);
}

const SpriteAtlas* Resources::LoadAtlas(std::string_view name) {
    auto& atlases = Reg().atlases;
    auto it = atlases.find(Fold(name));
    if (it == atlases.end()) {
        Log::Error("Resources.Load: no sprite atlas \"{}\"", name);
        return nullptr;
    }
    return &it->second;
}

void Resources::SetDataFolder(std::filesystem::path folder) { Reg().dataFolder = std::move(folder); }
const std::filesystem::path& Resources::DataFolder() { return Reg().dataFolder; }

std::filesystem::path Resources::TextPath(std::string_view path) {
    std::filesystem::path p = DataFolder() / std::filesystem::path(std::string(path));
    // Whatever follows the last dot of the file name counts as an extension: "Hero" becomes
    // "Hero.json", but "Hero.v2" stays as it is.
    if (!p.has_extension()) p += ".json";
    return p;
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::string* why) {
    auto failed = [why] {
        if (why) *why = errno != 0 ? std::strerror(errno) : "unreadable";
        return std::nullopt;
    };
    const std::filesystem::path file = TextPath(path);
    std::error_code ec;
    // The assignment comes after is_directory has returned, so 0 also wipes anything that call or
    // earlier code left in errno. Without it, `failed` could report a stale reason.
    errno = std::filesystem::is_directory(file, ec) ? EISDIR : 0;   // a folder opens, and reads as nothing
    if (errno != 0) return failed();
    // Opening at the end lets tellg give the size; binary mode keeps that size equal to the number
    // of characters read.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return failed();
    // Read in one piece at its size (the scenes' controllers read the tables again each time).
    std::string text(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A short read counts as a failure, so callers don't get half a file. An empty file passes,
    // since 0 of 0 bytes were read, and gives an empty string.
    if (in.bad() || static_cast<size_t>(in.gcount()) != text.size()) return failed();
    return text;
}

}  // namespace rh
