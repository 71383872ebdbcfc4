#pragma once
// Loading the ten configuration tables. Each table is one JSON object with one member, the array
// of rows ({"heroArray": [ ... ]}), read from "<data folder>/Configs/<name>.json" through
// Resources::LoadText. Problems are reported as one line each, naming the table's asset path, the
// row and the field:
//     Configs/Skills: skillArray[17].rage: expected a number, found "fast"
// A table with any problem is not used (nullopt); nothing is written anywhere.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Enemy.h"
#include "game/core/Equip.h"
#include "game/core/Hero.h"
#include "game/core/NumStr.h"
#include "game/core/Partner.h"
#include "game/core/Shop.h"
#include "game/core/Skill.h"
#include "game/core/Stage.h"
#include "game/core/TranslationTable.h"
#include "game/core/Weapon.h"

namespace rh {

// Parses a table from JSON text; `problems` gets every problem found.
template <class Container>
std::optional<Container> ParseTable(std::string_view text, std::vector<std::string>& problems);
// Reads Container::kAssetPath through the resource loader and parses it.
template <class Container>
std::optional<Container> LoadTable(std::vector<std::string>& problems);
// LoadTable into `into`; false, and `into` untouched, when the table has a problem.
template <class Container>
bool LoadTableInto(Container& into, std::vector<std::string>& problems) {
    std::optional<Container> loaded = LoadTable<Container>(problems);
    if (!loaded) return false;
    into = std::move(*loaded);
    return true;
}

// The nine tables the record holder keeps (GameDate); the digit-group suffixes live with Sys.
struct GameTables {
    HeroManager heroManager;
    TranslationManager translationManager;
    Partners partners;
    Stages stages;
    Enemys enemys;
    Shops shops;
    Skills skills;
    Equips equips;
    Weapons weapons;

    // fn(table) for each of the nine, in the order above.
    template <class Fn>
    void ForEachTable(Fn&& fn) {
        fn(heroManager);
        fn(translationManager);
        fn(partners);
        fn(stages);
        fn(enemys);
        fn(shops);
        fn(skills);
        fn(equips);
        fn(weapons);
    }
};

// All ten.
struct ConfigTables : GameTables {
    Numstrs numstrs;
};

// All ten; nullopt when any of them has a problem (all of them are still read, so that every
// problem is reported at once).
std::optional<ConfigTables> LoadAllTables(std::vector<std::string>& problems);

}  // namespace rh
