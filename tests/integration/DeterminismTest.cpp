// Seeded battles replay exactly: on every run, in every build and on every processor the same
// seed plays the same battle. Each case plays a stage with the fighter bot from a new player's
// record to the end of the battle and hashes (64-bit FNV-1a) what it saw: every second of play
// the position of each active enemy (the bits of its floats), the overheat gauge and the kill
// count; at the end what the simulator reports of the battle (result, kills, revives, gold,
// time) and the record's balances. The hash is compared with the
// value stored below, so that lost determinism shows at once, across changes and processors.
//
// Renewing the stored values, when a change is meant to alter battles (a rule, the balance data,
// an enemy's path):
//   1. build, then run  build/tests/test_integration_battle --gtest_filter='Determinism.*'
//   2. each case that fails prints the hash it got; compare the battle reports before and after
//      the change (ringhold-sim --seed 1 --stage N --bot fighter --until battle-end --report json)
//      and make sure the change explains every difference;
//   3. copy the printed hashes into kCases in the same commit as the change, and say so there.
// A hash that differs between two runs of one build, between builds or between processors is
// never renewed: it is a fault to find (an unseeded draw, uninitialised memory, fused or library
// maths that differs).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/Sys.h"
#include "tests/integration/PlayedBattle.h"

namespace rh {
namespace {

class Fnv1a {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
    }
    void Text(std::string_view s) { Bytes(s.data(), s.size()); }
    void Float(float f) { Int(std::bit_cast<uint32_t>(f)); }
    void Int(uint64_t v) { Bytes(&v, sizeof v); }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

// The course of one battle as a hash; `frames` is how long it took.
uint64_t PlayedHash(uint32_t seed, int stage, long& frames) {
    Fnv1a h;
    frames = 0;
    auto sample = [&] {
        if (++frames % 60 != 0) return;
        const Sys& sys = Sys::Instance();
        h.Float(sys.redGunNum);
        h.Int(static_cast<uint64_t>(sys.deadEnemyNum));
        if (Transform* enemies = GameParentManager::enemyParent.get())
            for (Transform* t : enemies->children()) {
                if (!t->gameObject()->activeInHierarchy()) continue;
                h.Text(t->gameObject()->name);
                const Vector3 p = t->position();
                h.Float(p.x);
                h.Float(p.y);
                h.Float(p.z);
            }
    };
    auto end = [&](const sim::BattleWatch& watch) {
        for (const sim::BattleRecord& b : watch.battles()) {
            h.Text(b.result);
            for (int n : {b.stage, b.killed, b.total, b.groupKilled, b.groupTotal, b.revives}) h.Int(static_cast<uint64_t>(n));
            h.Int(std::bit_cast<uint64_t>(b.goldPaid));
            h.Int(std::bit_cast<uint64_t>(b.seconds));
        }
        const Date& record = GameDate::Instance().date;
        h.Int(std::bit_cast<uint64_t>(record.goldNum));
        h.Int(static_cast<uint64_t>(record.nowLv));
        h.Int(static_cast<uint64_t>(record.maxLv));
        h.Int(static_cast<uint64_t>(record.handboomNum));
    };
    PlayBattle("fighter", seed, stage, sample, end);
    return h.value();
}

struct Case {
    const char* name;
    int stage;          // index into the shipped stage table
    uint64_t stored;    // the hash of its course (renewal: see the top of this file)
};

// Stage 1; stage 16, whose ring of fourteen comes with a warning; stage 6, the spider boss; and
// stage 79, the one with the most enemies to kill.
const Case kCases[] = {
    {"stage 1", 0, 0xf77aaee8b919f0f8},
    {"a special group", 15, 0x8017a5c88d230e38},
    {"a boss", 5, 0xf00a309d71ca0e49},
    {"the heaviest stage", 78, 0x19145f03cf35209f},
};

TEST(Determinism, SeededBattlesPlayAsStored) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        long frames = 0;
        const uint64_t got = PlayedHash(1, c.stage, frames);
        EXPECT_LT(frames, kBattleFrameLimit) << "the battle came to an end";
        EXPECT_EQ(got, c.stored) << fmt::format("stage index {}: hash 0x{:016x}", c.stage, got);
    }
}

}  // namespace
}  // namespace rh
