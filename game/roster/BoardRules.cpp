/*
 * Computes the merge board's prices, levels, pairs and display texts from its arguments alone,
 * apart from the two draws that take random numbers. Table levels all go through TopLevel, and
 * gifts and free heroes add a second ceiling through GiftCap.
 */
#include "game/roster/BoardRules.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Random.h"

namespace rh::roster {

int TopLevel(int heroCount) { return std::max(0, heroCount - 1); }

// TopLevel is never negative, which keeps the bounds in the order std::clamp requires.
int ClampLevel(int level, int heroCount) { return std::clamp(level, 0, TopLevel(heroCount)); }

// With id 10 and 3 purchases the raise is 10 x 10 x 6 x 3 = 1800. Converting before multiplying
// also avoids integer overflow.
double HeroPrice(const MyHero& entry, int32_t purchases) {
    const float id = static_cast<float>(entry.id);
    const float raise = id * id * 6.0f * static_cast<float>(purchases);
    return entry.heroPrice + static_cast<double>(raise);
}

int BuyLevel(int maxHeroLv, int heroCount) { return ClampLevel(maxHeroLv - 5, heroCount); }

int NearestCell(Vector2 point, const std::vector<Vector2>& cells) {
    int best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < cells.size(); ++i) {
        const float d = Vector2::Distance(point, cells[i]);
        // The best < 0 test accepts the first cell whatever its distance.
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

std::optional<std::pair<int, int>> FindAutoPair(const std::vector<ScanTile>& tiles, int topLevel) {
    // The size is cast to int before 1 is subtracted, so an empty list starts at -1 and the loop
    // is skipped. Levels 2, 5, 2, 5 below the top give the pair (3, 1).
    for (int i = static_cast<int>(tiles.size()) - 1; i >= 0; --i) {
        const ScanTile& a = tiles[static_cast<size_t>(i)];
        if (!a.movable || a.level >= topLevel) continue;
        for (int j = i - 1; j >= 0; --j) {
            const ScanTile& b = tiles[static_cast<size_t>(j)];
            if (b.movable && b.level == a.level) return std::pair{i, j};
        }
    }
    return std::nullopt;
}

OfferDraw DrawOffer(int nowLv, int maxHeroLv) {
    OfferDraw d;
    if (nowLv > maxHeroLv - 3) return d;
    d.eligible = true;
    d.r = Random::Range(0, 10);
    // Either way nowLv + addLv stays at or below maxHeroLv - 1: with a best level of 10, level 7
    // adds 2 and level 6 adds at most 3, both reaching 9.
    d.addLv = nowLv == maxHeroLv - 3 ? 2 : Random::Range(2, 4);
    return d;
}

namespace {
// A table of 60 rows gives 59, one of 150 rows gives 100.
int GiftCap(int heroCount) { return std::min(kLevelCap, TopLevel(heroCount)); }
}  // namespace

// Near the ends both choices meet: a best level of 3 gives -2 and -1, both clamped to 0.
int DrawGiftLevel(int maxHeroLv, int heroCount) {
    const int low = std::clamp(maxHeroLv - 5, 0, GiftCap(heroCount));
    const int high = std::clamp(maxHeroLv - 4, 0, GiftCap(heroCount));
    return Random::Range(0, 2) == 0 ? low : high;
}

int FreeHeroLevel(int maxHeroLv, int heroCount) { return std::clamp(maxHeroLv - 5, 0, GiftCap(heroCount)); }

std::string PortraitName(const Hero& hero) { return "Heros/" + hero.avatar; }

// 3725 seconds gives 01:02:05; the remainder 125 is divided by 60 for the minutes.
std::string ClockText(int seconds) {
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

std::string StatLine(std::string_view label, std::string_view value) {
    return fmt::format("<color=#8BE9F5>{}</color> <color=#FFFFFF>{}</color>", label, value);
}

}  // namespace rh::roster
