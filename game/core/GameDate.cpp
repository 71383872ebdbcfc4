#include "game/core/GameDate.h"

#include <algorithm>
#include <array>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/KeepString.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"

namespace rh {

namespace {
// 32-bit balances wrap around rather than overflow (the arithmetic of the record's integers).
int32_t AddWrapping(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
}  // namespace

GameDate& GameDate::Instance() {
    Engine& e = Engine::Get();
    if (GameDate* g = e.FindService<GameDate>()) return *g;
    // Registered before loading, so that the load (and the first-run set-up it may run) can reach
    // the holder again.
    GameDate& g = e.SetService(std::make_unique<GameDate>());
    g.LoadInfor();
    return g;
}

void GameDate::LoadInfor() {
    // 1. No record: first run.
    const std::string text = PlayerPrefs::GetString(KeepString::keepStr);
    if (text.empty()) {
        InitDate();
        return;
    }

    // 2. Parse it. Text that is not a record is kept aside, never treated as missing.
    DateReadResult read = DateFromJson(text);
    if (read.status == DateReadResult::Status::NotARecord) {
        bool kept = false;
        KeepUnreadable(text, read.problems.empty() ? std::string("unreadable") : read.problems.front(), kept);
        date = Date{};
        SetUpNewRecord(/*save=*/kept);
    } else {
        for (const std::string& p : read.problems) Log::Error("saved record: {}; that member starts anew, the rest of the record is kept", p);
        date = std::move(read.date);
    }
    date.nowGoldNum = 0;

    // 3. The tables.
    LoadTables();
}

void GameDate::KeepUnreadable(const std::string& text, const std::string& why, bool& kept) {
    std::string key = KeepString::UnreadableKey(GameClock::NowText());
    for (int n = 2; PlayerPrefs::HasKey(key) && PlayerPrefs::GetString(key) != text; ++n)
        key = KeepString::UnreadableKey(GameClock::NowText()) + "." + std::to_string(n);
    kept = PlayerPrefs::SetString(key, text);
    if (kept)
        Log::Error("saved record cannot be read ({}); it is kept under \"{}\" and a new record starts", why, key);
    else
        Log::Error("saved record cannot be read ({}) and could not be copied aside; a new record starts without replacing it", why);
}

void GameDate::LoadTables() {
    std::vector<std::string> problems;
    ForEachTable([&](auto& table) { LoadTableInto(table, problems); });
    if (stages.stageArray.empty()) {
        stage = Stage{};
    } else {
        const int last = static_cast<int>(stages.stageArray.size()) - 1;
        stage = stages.stageArray[static_cast<size_t>(std::clamp(date.nowLv, 0, last))];
    }
    for (const std::string& p : problems) Log::Error("{} (the table keeps its previous rows)", p);
}

void GameDate::InitDate() {
    // The line reads as alarming on a console; it says at once what it means here.
    const size_t others = PlayerPrefs::Store().Keys().size() - (PlayerPrefs::HasKey(KeepString::keepStr) ? 1 : 0);
    if (others == 0)
        Log::Info("清除所有数据 (first start: a new player record is made; the store held nothing else, nothing was deleted)");
    else
        Log::Info("清除所有数据 (no player record was found: the store's {} other {} deleted and a new record is made)", others,
                  others == 1 ? "key is" : "keys are");
    PlayerPrefs::DeleteAll();
    SetUpNewRecord(/*save=*/true);
}

void GameDate::SetUpNewRecord(bool save) {
    if (date.UUID.empty()) date.UUID = NewPlayerId();
    if (date.timeSpan == 0) date.timeSpan = GameClock::UtcNow().SecondsSinceEpoch();
    Sys::Instance().NationTest();
    if (save) SaveInfor();
    Log::Info("注册{}", date.UUID);
}

bool GameDate::SaveInfor(PrefStore::Sync sync) {
    if (PlayerPrefs::SetString(KeepString::keepStr, DateToJson(date), sync)) return true;
    Log::Error("the player's record could not be saved; the last saved state stays on disk");
    return false;
}

void GameDate::DateNumChange(int type, int num, double dnum) {
    switch (type) {
        case 0: date.goldNum += dnum; break;
        case 1: date.nowScore = AddWrapping(date.nowScore, num); break;
        case 2: date.fightNum = AddWrapping(date.fightNum, num); break;
        case 3: date.handboomNum = AddWrapping(date.handboomNum, num); break;
        case 4: break;
        default: return;
    }
    SaveInfor();
    cmessage_center::Post(type == 1 ? msg::kScoreChange : msg::kHeadInforRead);
}

void GameDate::AddGamePlayTime(int time) {
    date.playerTime = AddWrapping(date.playerTime, time);
    SaveInfor(PrefStore::Sync::Relaxed);
}

void GameDate::AddWatchAdCount() {
    date.watchAdCount = AddWrapping(date.watchAdCount, 1);
    SaveInfor();
}

std::string GameDate::NewPlayerId() {
    // An identity, not a game draw: it must differ between players and must not consume the
    // seeded generator that replays a run.
    std::random_device device;
    std::array<unsigned char, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t r = device();
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(r >> (8 * k));
    }
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (unsigned char b : bytes) {
        acc = (acc << 8) | b;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(acc >> bits) & 63];
        }
    }
    if (bits > 0) out += kAlphabet[(acc << (6 - bits)) & 63];
    return out;   // 128 bits = 21 full sextets + 2 bits: 22 characters, no padding
}

}  // namespace rh
