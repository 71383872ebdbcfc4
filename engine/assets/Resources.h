#pragma once
// The resource registry: prefabs and sprites registered by path (content code does this at
// start), and text files read from the data folder. Paths match without regard to letter case,
// as on the platforms the game was made for. An unknown path is reported with one log line that
// names it; callers get null and nothing else changes.
//
// Each prefab path has one registration. A second one is an error that names where both were
// made; the first stays, so what a path builds never depends on the order content registers in.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Prefab.h"
#include "engine/core/SourcePlace.h"

namespace rh {

// A named group of sprites (the stage pictures, the skill icons, ...).
class SpriteAtlas {
public:
    std::string name;
    void Add(SpriteRef sprite);
    SpriteRef GetSprite(std::string_view spriteName) const;   // null plus a log line when missing
    bool Has(std::string_view spriteName) const;
    size_t spriteCount() const { return sprites_.size(); }

private:
    std::map<std::string, SpriteRef, std::less<>> sprites_;   // by lower-case name
};

class Resources {
public:
    // A prefab's name defaults to the last segment of its path ("little/enemy" -> "enemy").
    static void Register(std::string path, Prefab prefab, SourcePlace where = SourcePlace::Here());
    static const Prefab* Load(std::string_view path);
    static bool Exists(std::string_view path);
    static std::vector<std::string> PrefabPaths();   // case-folded, sorted

    static void RegisterSprite(SpriteRef sprite);                // by sprite->name
    static SpriteRef LoadSprite(std::string_view name);
    static bool SpriteExists(std::string_view name);
    static void RegisterAtlas(SpriteAtlas atlas);
    static const SpriteAtlas* LoadAtlas(std::string_view name);

    // The folder that text resources are read from. Default: $RINGHOLD_DATA_DIR, else the data
    // folder of the source tree this program was built from.
    static void SetDataFolder(std::filesystem::path folder);
    static const std::filesystem::path& DataFolder();
    // "Configs/Hero" reads <data folder>/Configs/Hero.json (or the path as given when it has an
    // extension). Missing or unreadable: nullopt, and `why` (when given) says why ("No such file
    // or directory"); the caller reports it with the file (TextPath), once.
    static std::optional<std::string> LoadText(std::string_view path, std::string* why = nullptr);
    static std::filesystem::path TextPath(std::string_view path);

    static std::string Key(std::string_view path);   // the case-folded form paths are stored under
};

}  // namespace rh
