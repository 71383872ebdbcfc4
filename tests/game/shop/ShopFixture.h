#pragma once
// The shop's panels on their own: a fresh engine with the fixture tables (shop rows: gold limit
// 5, grenades limit 3 and 1 a claim), an in-memory store, the simulated clock, the reward gate,
// the shop's templates under a canvas and a log of every message. English texts.
#include <string>
#include <vector>

#include "content/shop/ShopContent.h"
#include "engine/core/GameObject.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameDate.h"
#include "game/core/KeepString.h"
#include "game/core/Sys.h"
#include "game/services/AdVideoPlay.h"
#include "tests/game/core/CoreFixture.h"
#include "tests/game/services/MessageLog.h"

namespace rh::test {

class ShopTest : public CoreTest {
protected:
    ShopTest() {
        GameDate::Instance().LoadInfor();   // made on a first run; this load reads the tables
        content::RegisterShop();
        AdVideoPlay::Instance();
        canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        log = MessageLog::Make();
        Step();
    }
    static Date& Record() { return GameDate::Instance().date; }
    static Sys& sys() { return Sys::Instance(); }
    // Whole seconds of real (and clock) time in frames of 1/60 s.
    void Run(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    int Heard(std::string_view type) const {
        int n = 0;
        for (const std::string& t : log->types) n += t == type;
        return n;
    }
    // Today's claim key of shop row `row` and its count (0 when missing).
    static std::string CountKey(size_t row) {
        return KeepString::DailyShopKey(GameClock::TodayText(), GameDate::Instance().shops.shopArray[row].id);
    }
    static std::string TimeKey(size_t row) {
        return std::string(KeepString::shopStr) + std::to_string(GameDate::Instance().shops.shopArray[row].id);
    }
    static int Count(size_t row) { return PlayerPrefs::GetInt(CountKey(row), 0); }

    GameObject* canvas = nullptr;
    MessageLog* log = nullptr;
};

}  // namespace rh::test
