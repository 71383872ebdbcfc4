#pragma once
// The merge board's rules that need no scene: the price of a purchase, the level the buy button
// offers, the cell a dropped tile lands on, the pair the automatic merge takes next, the draw of
// the upgrade offer, the levels of gifts and free heroes, and the texts of the statistics and the
// countdown. Levels are zero-based indexes into the hero table; the top level is its last index.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vector.h"
#include "game/core/Hero.h"
#include "game/core/MyHero.h"

namespace rh::roster {

inline constexpr int kCellCount = 12;            // the board's cells, index 0..11
inline constexpr int kLevelCap = 100;            // gift and free-hero levels never pass this index

// The last level index of a table of `heroCount` rows (0 for an empty table).
int TopLevel(int heroCount);
// `level` inside 0 .. TopLevel(heroCount).
int ClampLevel(int level, int heroCount);

// The gold one purchase costs: P + id x id x 6 x n, with P and id from the price-list entry and n
// the purchases made at that level so far. The product is worked out in single precision and
// then added to the double-precision base price, so very large counts round as the game always
// did.
double HeroPrice(const MyHero& entry, int32_t purchases);
// The level the buy button offers: the best level minus 5, kept inside the table.
int BuyLevel(int maxHeroLv, int heroCount);

// The index of the cell nearest to `point` (all in one plane and one unit); on a tie the lower
// index wins (a later cell must be strictly nearer). -1 when there are no cells.
int NearestCell(Vector2 point, const std::vector<Vector2>& cells);

// What the automatic merge knows of each tile, in the board's list order.
struct ScanTile {
    int level = 0;
    bool movable = true;    // shown at least 3 seconds ago (layer 5) and not on its way out
};
// The next pair to merge: (i, j) with i scanned from the end of the list, j the nearest earlier
// movable tile of the same level. Pairs at `topLevel` cannot merge and are passed over, so two
// top-level heroes never hold up the other merges.
std::optional<std::pair<int, int>> FindAutoPair(const std::vector<ScanTile>& tiles, int topLevel);

// The upgrade offer's draw for a merge of two heroes of level `nowLv`.
struct OfferDraw {
    bool eligible = false;  // nowLv <= maxHeroLv - 3; nothing is drawn otherwise
    int r = 0;              // 0..9; the offer opens on 8 or 9 (a 20 % chance)
    int addLv = 2;          // levels the accepted offer adds: 2 when nowLv is maxHeroLv - 3, else 2 or 3
    bool lucky() const { return eligible && r >= 8; }
};
OfferDraw DrawOffer(int nowLv, int maxHeroLv);

// The level of a hero gift: maxHeroLv - 5 or maxHeroLv - 4 with equal chance, each kept inside
// 0 .. min(100, top level).
int DrawGiftLevel(int maxHeroLv, int heroCount);
// The level of the periodic free hero: maxHeroLv - 5 kept inside 0 .. min(100, top level).
int FreeHeroLevel(int maxHeroLv, int heroCount);
// Free heroes come from this best level on.
inline constexpr int kFreeHeroFromLevel = 4;

// The sprite name of a hero row's portrait: "Heros/" + avatar.
std::string PortraitName(const Hero& hero);

// "HH:MM:SS" of a count of seconds (hours may pass 99).
std::string ClockText(int seconds);
// "<color=#8BE9F5>" + label + "</color> <color=#FFFFFF>" + value + "</color>": one line of the
// hero statistics (the label already in the player's language).
std::string StatLine(std::string_view label, std::string_view value);

}  // namespace rh::roster
