#pragma once
// The merge board's three stored records, read and written in one place: the tiles
// ("gridInforString", GridInfors), the price list ("heroInforString", MyHeros) and the purchase
// counters ("heroUpString" + level). The board loads them when it first opens; the idle panel
// reads the same tiles to know the board's heroes.
//
// What a stored record may hold and what becomes of it (nothing of the player's is dropped
// without a trace):
//   - no tiles key: an empty board; no price list: one row per hero-table row;
//   - text that cannot be read as the list: the text is kept under "<key>.unreadable.<date-time>",
//     logged, and the board starts empty (tiles) or from the table (prices);
//   - a tile entry whose level cannot be read at all (neither heroLv nor heroImage): left out, and
//     the whole text is kept aside as above;
//   - a level outside the table: the nearest level, heroImage rewritten from heroLv;
//   - a cell outside 0..11, or one used by an earlier entry: the first free cell, or, with none
//     free, the hero is refunded;
//   - more than twelve tiles: those after the twelfth are refunded;
//   - a short price list: the missing rows come from the table, the stored rows are kept.
// A refund is the configured price of the hero's level (Hero::price), never the raised price.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/core/GridInfor.h"
#include "game/core/Hero.h"
#include "game/core/MyHero.h"

namespace rh::roster {

struct BoardRecords {
    GridInfors gridInfors;      // at most 12 entries, cells 0..11 once each, levels in the table
    MyHeros myHeros;            // at least one row per hero-table row, in table order
    double refund = 0.0;        // gold owed for tiles cut from the stored list
    bool pricesMended = false;  // the price list differs from what is stored (or nothing is stored)
    std::vector<std::string> problems;                           // one line per mend, for the log
    std::vector<std::pair<std::string, std::string>> unreadable;  // key -> stored text that was not read in full
};

// The records as stored, mended in memory only: nothing is written, logged or paid.
BoardRecords ReadBoardRecords(const std::vector<Hero>& heroes);
// The board's load: ReadBoardRecords, then every text not read in full is kept aside, every
// mend is logged (one line for the tiles, one for the prices), the refund is paid in gold, and
// both lists are stored again.
BoardRecords LoadBoardRecords(const std::vector<Hero>& heroes);

// A fresh price list: one row per hero-table row (id, image id and price from the row).
MyHeros PriceListFromTable(const std::vector<Hero>& heroes);

void StoreGridInfors(const GridInfors& infors);
void StoreMyHeros(const MyHeros& heros);

// Purchases made at buy level `level` so far ("heroUpString" + level; absent is 0).
std::string PurchaseKey(int level);
int32_t PurchaseCount(int level);
void StorePurchaseCount(int level, int32_t count);

}  // namespace rh::roster
