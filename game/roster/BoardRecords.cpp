/*
 * Turns the merge board's stored text into lists that fit the hero table, and writes them back.
 * Reading only fills a BoardRecords value with the mended lists, the gold owed, the messages and
 * the texts not read in full; loading then carries out what that value asks for. Tiles pass
 * through two stages: the JSON becomes raw entries that may hold odd levels or cells, then those
 * are clamped, cut to the board's size and given a cell each. Prices start from the table and are
 * replaced only by a stored list that parses without a problem.
 */
#include "game/roster/BoardRecords.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/ConfigJson.h"
#include "game/core/GameDate.h"
#include "game/core/KeepString.h"
#include "game/roster/BoardRules.h"

namespace rh::roster {

namespace {

// An empty message from Convert means success. In the text fallback the whole string must be the
// number: from_chars stops at the first foreign character, so "7" gives 7 while "7x" fails the end
// check, and a value too large for 32 bits fails through ec.
std::optional<int32_t> IntOf(const Json& v) {
    int32_t out = 0;
    if (json_field::Convert(v, out).empty()) return out;
    // A level written as its decimal text, as heroImage holds it.
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        if (ec == std::errc() && end == s.data() + s.size()) return out;
    }
    return std::nullopt;
}

struct RawTile {
    int32_t cell = -1;   // -1: no usable cell
    int32_t level = 0;
    bool fromImage = false;   // heroLv could not be read; the level is heroImage's
};

// The tiles as stored; nullopt when the text is not such a list at all. Entries whose level
// cannot be read are counted in `lost`.
std::optional<std::vector<RawTile>> ReadTiles(const std::string& text, int& lost) {
    // With exceptions off, broken text gives a discarded value instead of throwing, so damaged
    // records take the nullopt path.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    auto list = doc.find("gridList");
    // An object without a gridList counts as a readable, empty board, so its text is not kept
    // aside.
    if (list == doc.end()) return std::vector<RawTile>{};
    if (!list->is_array()) return std::nullopt;
    std::vector<RawTile> tiles;
    for (const Json& row : *list) {
        std::optional<int32_t> level;
        std::optional<int32_t> cell;
        bool fromImage = false;
        if (row.is_object()) {
            if (auto it = row.find("heroLv"); it != row.end()) level = IntOf(*it);
            // heroImage is consulted only when heroLv gave no level. The assignment inside the
            // parentheses sets the level, and fromImage turns true only if that succeeded.
            if (!level)
                if (auto it = row.find("heroImage"); it != row.end()) fromImage = (level = IntOf(*it)).has_value();
            if (auto it = row.find("gridNum"); it != row.end()) cell = IntOf(*it);
        }
        // A row that is not an object also ends here, since neither field was looked up.
        if (!level) {
            ++lost;
            continue;
        }
        // A tile with a level but no readable cell is still kept; -1 lies outside the board, so
        // the placing step finds it a free cell.
        tiles.push_back({cell.value_or(-1), *level, fromImage});
    }
    return tiles;
}

// The empty check comes first because ClampLevel answers 0 for an empty table, which would index a
// row that does not exist.
double ConfiguredPrice(const std::vector<Hero>& heroes, int level) {
    return heroes.empty() ? 0.0 : heroes[static_cast<size_t>(ClampLevel(level, static_cast<int>(heroes.size())))].price;
}

void ReadTilesInto(BoardRecords& out, const std::vector<Hero>& heroes) {
    const std::string key(KeepString::gridInforStr);
    if (!PlayerPrefs::HasKey(key)) return;   // a new board
    const std::string text = PlayerPrefs::GetString(key);
    int lost = 0;
    std::optional<std::vector<RawTile>> tiles = ReadTiles(text, lost);
    if (!tiles) {
        out.unreadable.emplace_back(key, text);
        out.problems.push_back(fmt::format("{}: the stored tiles cannot be read; the board starts empty", key));
        return;
    }
    // The entries left out are absent from the list that gets stored again, so the full text is
    // recorded here while it is still at hand.
    if (lost > 0) out.unreadable.emplace_back(key, text);

    const int count = static_cast<int>(heroes.size());
    int clamped = 0, moved = 0, refunded = 0, fromImage = 0;
    // 1. Levels inside the table.
    for (RawTile& t : *tiles) {
        if (t.fromImage) ++fromImage;
        const int level = ClampLevel(t.level, count);
        if (level != t.level) ++clamped;
        t.level = level;
    }
    // 2. At most twelve tiles: the rest are paid back.
    while (tiles->size() > static_cast<size_t>(kCellCount)) {
        // Levels were clamped before this, so the price is that of a row in the table. Tiles go
        // from the back, which leaves the first twelve entries in place.
        out.refund += ConfiguredPrice(heroes, tiles->back().level);
        tiles->pop_back();
        ++refunded;
    }
    // 3. One tile per cell: a cell outside the board or taken by an earlier entry gives way to
    //    the first free one (with twelve tiles at most there always is one).
    std::array<bool, kCellCount> named{};
    // Cells asked for by any entry are marked before placing, so a displaced tile does not take
    // one that a later entry names. With cells 3, 3, 0 the second tile skips 0, which the third
    // names, and lands on 1; the third keeps 0.
    for (const RawTile& t : *tiles)
        if (t.cell >= 0 && t.cell < kCellCount) named[static_cast<size_t>(t.cell)] = true;
    std::array<bool, kCellCount> taken{};
    for (const RawTile& t : *tiles) {
        int cell = t.cell;
        if (cell < 0 || cell >= kCellCount || taken[static_cast<size_t>(cell)]) {
            cell = -1;
            for (int c = 0; c < kCellCount && cell < 0; ++c)
                if (!taken[static_cast<size_t>(c)] && !named[static_cast<size_t>(c)]) cell = c;
            for (int c = 0; c < kCellCount && cell < 0; ++c)
                if (!taken[static_cast<size_t>(c)]) cell = c;
            if (cell < 0) {
                out.refund += ConfiguredPrice(heroes, t.level);
                ++refunded;
                continue;
            }
            ++moved;
        }
        taken[static_cast<size_t>(cell)] = true;
        // The text form of the level is rebuilt from the clamped number, so both fields of the
        // stored entry agree.
        out.gridInfors.gridList.push_back({cell, std::to_string(t.level), t.level});
    }

    if (lost + fromImage + clamped + moved + refunded > 0) {
        std::string what;
        // Zero counts are skipped and a comma is put only before later parts, so one clamped and
        // two moved tiles give a single line with two parts.
        auto add = [&what](int n, const char* text) {
            if (n > 0) what += fmt::format("{}{} {}", what.empty() ? "" : ", ", n, text);
        };
        add(lost, "without a readable level left out");
        add(fromImage, "without a readable heroLv given the level of heroImage");
        add(clamped, "with a level outside the table set to the nearest level");
        add(moved, "on a cell outside the board or already taken moved to a free cell");
        add(refunded, "past the twelve cells paid back");
        out.problems.push_back(fmt::format("{}: stored tiles mended: {}", key, what));
    }
}

void ReadPricesInto(BoardRecords& out, const std::vector<Hero>& heroes) {
    const std::string key(KeepString::heroInforStr);
    // The table's list is put in place first, so the early returns below leave a complete price
    // list.
    out.myHeros = PriceListFromTable(heroes);
    if (!PlayerPrefs::HasKey(key)) {
        out.pricesMended = true;
        return;
    }
    const std::string text = PlayerPrefs::GetString(key);
    std::vector<std::string> problems;
    std::optional<MyHeros> stored = MyHerosFromJson(text, problems);
    if (!stored || !problems.empty()) {
        // Rows are found by their place in the list, so a list with a bad row cannot be trusted.
        out.unreadable.emplace_back(key, text);
        out.problems.push_back(fmt::format("{}: the stored price list cannot be read ({}); it starts again from the table", key,
                                           problems.empty() ? "not a list" : problems.front()));
        out.pricesMended = true;
        return;
    }
    // Only a short list is filled up: with 8 rows stored and 10 in the table, rows 8 and 9 are
    // appended. A list longer than the table keeps its extra rows, so callers may see more rows
    // than heroes.
    const size_t kept = stored->myHeroList.size();
    if (kept < out.myHeros.myHeroList.size()) {
        out.problems.push_back(fmt::format("{}: the stored price list has {} of {} rows; the missing rows come from the table", key,
                                           kept, out.myHeros.myHeroList.size()));
        for (size_t i = kept; i < out.myHeros.myHeroList.size(); ++i) stored->myHeroList.push_back(out.myHeros.myHeroList[i]);
        out.pricesMended = true;
    }
    out.myHeros = std::move(*stored);
}

std::string UnreadableKey(const std::string& key) { return key + ".unreadable." + GameClock::NowText(); }

// A copy already stored under the same name is reused when its text is identical; otherwise ".2",
// ".3" and so on are tried, so a different text is not overwritten.
void KeepAside(const std::string& key, const std::string& text) {
    std::string aside = UnreadableKey(key);
    for (int n = 2; PlayerPrefs::HasKey(aside) && PlayerPrefs::GetString(aside) != text; ++n)
        aside = UnreadableKey(key) + "." + std::to_string(n);
    if (PlayerPrefs::SetString(aside, text)) Log::Error("{}: the stored text is kept under \"{}\"", key, aside);
    else Log::Error("{}: the stored text could not be copied aside", key);
}

}  // namespace

MyHeros PriceListFromTable(const std::vector<Hero>& heroes) {
    MyHeros list;
    for (const Hero& h : heroes) list.myHeroList.push_back({h.id, h.id, h.price});
    return list;
}

BoardRecords ReadBoardRecords(const std::vector<Hero>& heroes) {
    BoardRecords out;
    ReadPricesInto(out, heroes);
    ReadTilesInto(out, heroes);
    return out;
}

BoardRecords LoadBoardRecords(const std::vector<Hero>& heroes) {
    BoardRecords out = ReadBoardRecords(heroes);
    // This must come before the stores below, which write over the same keys and would destroy the
    // text being saved.
    for (const auto& [key, text] : out.unreadable) KeepAside(key, text);
    for (const std::string& p : out.problems) Log::Warning("{}", p);
    // Once the shortened list has been stored, the next load finds no surplus tiles and owes
    // nothing. Dropping that store would pay the same refund on each load.
    if (out.refund > 0.0) GameDate::Instance().DateNumChange(0, 0, out.refund);
    // An intact price list is not rewritten.
    if (out.pricesMended) StoreMyHeros(out.myHeros);
    // Tiles are rewritten whenever the key exists, even if nothing was mended; a text that could
    // not be read is thereby replaced by an empty list. A new board gets no key here.
    if (PlayerPrefs::HasKey(KeepString::gridInforStr)) StoreGridInfors(out.gridInfors);
    return out;
}

// A failed save is only logged; the caller gets no result and keeps its list in memory.
void StoreGridInfors(const GridInfors& infors) {
    if (!PlayerPrefs::SetString(KeepString::gridInforStr, GridInforsToJson(infors))) Log::Error("the merge board could not be saved");
}

void StoreMyHeros(const MyHeros& heros) {
    if (!PlayerPrefs::SetString(KeepString::heroInforStr, MyHerosToJson(heros))) Log::Error("the merge board's prices could not be saved");
}

std::string PurchaseKey(int level) { return std::string(KeepString::heroUpStr) + std::to_string(level); }

int32_t PurchaseCount(int level) { return PlayerPrefs::GetInt(PurchaseKey(level), 0); }

void StorePurchaseCount(int level, int32_t count) {
    if (!PlayerPrefs::SetInt(PurchaseKey(level), count)) Log::Error("the merge board's purchase count could not be saved");
}

}  // namespace rh::roster
