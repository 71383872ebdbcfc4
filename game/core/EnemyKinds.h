#pragma once
// Every kind of enemy a battle can place, described once. The ids are those of the stage table
// (`specialId`, `bossId`) and the enemy table (Configs/Enemys). The spawner places a kind by its
// row, the battle controller counts it and shows its marker by its row, the start-up checks accept
// the ids the rows name, and the content builds one template per path of a row (a group's template
// holds `members` enemies). A new kind is a new row here plus its template in content/battle.
//
// Counting: a kind counted one by one raises Sys::deadEnemyNum with each death and adds its
// `members` to FightManager::totalEnemyNum; a kind counted as a group has members tagged "enemy2",
// whose deaths the controller counts apart, in totalDeadNum2 against totalEnemyNum2.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Assert.h"

namespace rh {

enum class EnemyRole : uint8_t {
    Ordinary,   // drawn for the waves
    Group,      // a special group of a stage's `specialId`, released by the kill share
    Boss,       // a stage's `bossId`, released by the kill share
    Summoned,   // placed by a boss during the fight (counted through "totalEnemyAdd")
};

enum class EnemyCount : uint8_t {
    OneByOne,   // tag "enemy": each death raises Sys::deadEnemyNum
    AsGroup,    // members tagged "enemy2": counted by the battle controller apart
};

// The marker the progress bar shows where the kind's release threshold lies.
enum class EnemyMarker : uint8_t { None, RangePoint, BossPoint };   // FightManager::rangeEnemyPoint, bossPoint

// Where a released kind is put.
enum class EnemyPlace : uint8_t {
    SpecialPoint,   // a point of the spawn ring clear of the current wave, facing the hero
    OnHero,         // the template's root on the hero (its members stand around him)
};

struct EnemyKind {
    int32_t id = 0;
    EnemyRole role = EnemyRole::Ordinary;
    std::string_view key{};         // pool key, and the template's name
    std::string_view path{};        // template path
    std::string_view altPath{};     // a second look, taken instead when a uniform integer in [0, 10) is above 5; empty: none
    int32_t members = 1;            // enemies the template holds
    EnemyCount count = EnemyCount::OneByOne;
    EnemyMarker marker = EnemyMarker::None;
    // ---- released kinds (groups and bosses) ----
    bool delayed = false;           // appears EnemyBorn::kGroupDelay after its release (and its warning)
    int32_t warning = 0;            // "僵尸来袭" m_int posted at release: 0 none, 1 the wave banner, 2 the boss banner
    EnemyPlace place = EnemyPlace::SpecialPoint;
    int32_t hpShare = 1;            // each member gets the stage's hit points for the kind divided by this
    bool steady = false;            // bullets do not push it back
    std::string_view entry{};       // template of the effect shown under a boss as it appears (pooled under its name)
    // ---- bosses and summoned kinds (SpecialEnemyTwo) ----
    std::string_view death{};       // template of the effect left where it dies (pooled under its name); empty: the
                                    // ordinary death effect, raised 1 unit
    std::string_view touch{};       // template of the effect shown 0.5 units under it when it reaches the hero; empty: none
    float skillHold = 0.0f;         // s it stands on after its skill has gone off, before it walks again
    // ---- ordinary kinds ----
    std::array<int32_t, 2> draw{};  // the values [from, to) of the wave's template draw that pick it
};

// The wave's template draw: a uniform integer in [0, kOrdinaryDraw).
inline constexpr int32_t kOrdinaryDraw = 10;

// Menu lesson 8.5 brings this boss at once on stage 6 and explains it.
inline constexpr int32_t kLessonBossId = 1001;
// The little spider a spider boss calls (its summoning skill places this kind).
inline constexpr int32_t kLittleSpiderId = 1004;

namespace kinds {
using enum EnemyRole;
using enum EnemyCount;
using enum EnemyMarker;
using enum EnemyPlace;
// Groups 101 and 102 share their hit points out by 9, whatever their size.
inline constexpr std::array<EnemyKind, 11> kRows{{
    {.id = 1, .role = Ordinary, .key = "enemy", .path = "little/enemy", .draw = {0, 6}},
    {.id = 2, .role = Ordinary, .key = "enemy_2", .path = "little/enemy_2", .draw = {8, 10}},
    {.id = 3, .role = Ordinary, .key = "enemy_3", .path = "little/enemy_3", .draw = {6, 8}},
    {.id = 101, .role = Group, .key = "enemy101", .path = "little/enemy101", .members = 9, .count = AsGroup, .delayed = true,
     .hpShare = 9},
    {.id = 102, .role = Group, .key = "enemy102", .path = "little/enemy102", .members = 14, .count = AsGroup, .marker = RangePoint,
     .delayed = true, .warning = 1, .place = OnHero, .hpShare = 9},
    {.id = 103, .role = Group, .key = "enemy103", .path = "little/enemy103", .altPath = "little/enemy103_2"},
    {.id = 104, .role = Group, .key = "enemy104", .path = "little/enemy104", .steady = true},
    {.id = 1001, .role = Boss, .key = "enemy1001", .path = "little/enemy1001", .marker = BossPoint, .delayed = true, .warning = 2,
     .entry = "little/boss_蜘蛛登场", .death = "little/boss_蜘蛛死亡"},
    {.id = 1002, .role = Boss, .key = "enemy1002", .path = "little/enemy1002", .marker = BossPoint, .delayed = true, .warning = 2,
     .entry = "little/boss_on", .death = "little/boss_爆炸_胖子"},
    {.id = 1003, .role = Boss, .key = "enemy1003", .path = "little/enemy1003", .marker = BossPoint, .delayed = true, .warning = 2,
     .entry = "little/King Kong/boss_on_kingkong", .death = "little/King Kong/boss_death_King Kong",
     .touch = "little/King Kong/boss_attack_King Kong_zadi", .skillHold = 1.5f},
    {.id = 1004, .role = Summoned, .key = "littleSpider", .path = "little/littleSpider", .death = "little/小蜘蛛死亡"},
}};
}  // namespace kinds

inline constexpr std::span<const EnemyKind> EnemyKinds() { return kinds::kRows; }

// The row of `id`; null when no kind has it.
constexpr const EnemyKind* FindEnemyKind(int32_t id) {
    for (const EnemyKind& k : kinds::kRows)
        if (k.id == id) return &k;
    return nullptr;
}

// The row of `id` when it is a kind of `role`; null otherwise.
constexpr const EnemyKind* FindEnemyKind(int32_t id, EnemyRole role) {
    const EnemyKind* k = FindEnemyKind(id);
    return k && k->role == role ? k : nullptr;
}

// The ordinary kind that the template draw `value` (in [0, kOrdinaryDraw)) picks.
constexpr const EnemyKind& OrdinaryKindFor(int32_t value) {
    RH_ASSERT(value >= 0 && value < kOrdinaryDraw, "OrdinaryKindFor: draw the value with Random::Range(0, kOrdinaryDraw)");
    for (const EnemyKind& k : kinds::kRows)
        if (k.role == EnemyRole::Ordinary && value >= k.draw[0] && value < k.draw[1]) return k;
    return kinds::kRows.front();   // not reached: the rows cover the draw (checked below)
}

// "101, 102, 103, 104": the ids of `role`, for messages about data that names another.
std::string EnemyKindIds(EnemyRole role);

namespace kinds {
constexpr bool IdsAreUnique() {
    for (size_t i = 0; i < kRows.size(); ++i)
        for (size_t j = i + 1; j < kRows.size(); ++j)
            if (kRows[i].id == kRows[j].id) return false;
    return true;
}
// Every value of the template draw picks exactly one ordinary kind.
constexpr bool DrawIsCovered() {
    for (int32_t v = 0; v < kOrdinaryDraw; ++v) {
        int picks = 0;
        for (const EnemyKind& k : kRows) picks += k.role == Ordinary && v >= k.draw[0] && v < k.draw[1];
        if (picks != 1) return false;
    }
    return true;
}
}  // namespace kinds
static_assert(kinds::IdsAreUnique(), "EnemyKinds: two rows with one id");
static_assert(kinds::DrawIsCovered(), "EnemyKinds: the ordinary rows' draw ranges must cover [0, kOrdinaryDraw) once");

}  // namespace rh
