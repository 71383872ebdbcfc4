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
    // Unsigned addition is defined to wrap where signed overflow is not: 2147483647 + 1 gives
    // -2147483648.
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
    // 0. Saves are failing: what is in memory is newer than the store, and stays.
    if (saveFailing_ && !SaveInfor()) {
        Log::Warning("the player's record is kept as it is in memory, since it could not be saved");
        LoadTables();
        return;
    }

    // 1. No record: first run. A row the store could not read is not "no record".
    const std::string text = PlayerPrefs::GetString(KeepString::keepStr);
    const bool unreadableRow = text.empty() && PlayerPrefs::Store().IsUnreadable(KeepString::keepStr);
    if (text.empty() && !unreadableRow) {
        InitDate();
        // A record that could not be saved would not be found by the next load: the tables load now.
        if (saveFailing_) LoadTables();
        return;
    }

    // 2. Parse it. A record that cannot be read is kept aside, never treated as missing.
    DateReadResult read = unreadableRow ? DateReadResult{DateReadResult::Status::NotARecord, {}, {"the store cannot read it as a text"}, {}}
                                        : DateFromJson(text);
    keepReason_.clear();
    if (read.status == DateReadResult::Status::NotARecord) {
        keepReason_ = read.problems.empty() ? std::string("unreadable") : read.problems.front();
        Log::Error("saved record cannot be read ({}); a new record starts, and the stored one is kept aside before it is saved over",
                   keepReason_);
        date = Date{};
        SetUpNewRecord();
    } else {
        for (const std::string& p : read.problems)
            Log::Error("saved record: {}; that member starts anew, the rest of the record is kept", p);
        for (const std::string& c : read.clamped) Log::Error("saved record: {}", c);
        if (!read.problems.empty() || !read.clamped.empty()) keepReason_ = "members that could not be used as stored";
        date = std::move(read.date);
    }
    date.nowGoldNum = 0;

    // 3. The tables.
    LoadTables();
}

bool GameDate::KeepStoredRecordAside() {
    PrefStore& store = PlayerPrefs::Store();
    const std::optional<std::string> key = store.KeepAside(KeepString::keepStr, KeepString::UnreadableKey(GameClock::NowText()));
    if (key)
        Log::Error("the saved record that could not be read in full ({}) is kept under \"{}\"", keepReason_, *key);
    else
        Log::Error("the saved record that could not be read in full ({}) could not be copied aside; it is not saved over", keepReason_);
    return key.has_value();
}

void GameDate::LoadTables() {
    std::vector<std::string> problems;
    ForEachTable([&](auto& table) { LoadTableInto(table, problems); });
    if (stages.stageArray.empty()) {
        stage = Stage{};
    } else {
        const int last = static_cast<int>(stages.stageArray.size()) - 1;
        // With 30 rows, a nowLv of 35 picks row 29 and -1 picks row 0. The empty table is handled
        // above because last would be -1, an upper bound below the lower one.
        stage = stages.stageArray[static_cast<size_t>(std::clamp(date.nowLv, 0, last))];
    }
    for (const std::string& p : problems) Log::Error("{} (the table keeps its previous rows)", p);
}

void GameDate::InitDate() {
    // Rows the store could not read and records kept aside are the player's too: they stay.
    const auto kept = [](std::string_view key) { return KeepString::IsKeptRecord(key); };
    size_t others = 0;
    for (const std::string& key : PlayerPrefs::Store().Keys()) others += key != KeepString::keepStr && !kept(key);
    // The line reads as alarming on a console; it says at once what it means here.
    if (others == 0)
        Log::Info("清除所有数据 (first start: a new player record is made; the store held nothing else, nothing was deleted)");
    else
        Log::Info("清除所有数据 (no player record was found: the store's {} other {} deleted and a new record is made)", others,
                  others == 1 ? "key is" : "keys are");
    PlayerPrefs::Store().DeleteAll(kept);
    SetUpNewRecord();
}

void GameDate::SetUpNewRecord() {
    if (date.UUID.empty()) date.UUID = NewPlayerId();
    if (date.timeSpan == 0) date.timeSpan = GameClock::UtcNow().SecondsSinceEpoch();
    Sys::Instance().NationTest();
    SaveInfor();
    Log::Info("注册{}", date.UUID);
}

bool GameDate::SaveInfor(PrefStore::Sync sync) {
    // A stored record that could not be read in full is kept once before it is saved over.
    if (!keepReason_.empty()) {
        if (!KeepStoredRecordAside()) {
            saveFailing_ = true;
            return false;
        }
        keepReason_.clear();
    }
    if (PlayerPrefs::SetString(KeepString::keepStr, DateToJson(date), sync)) {
        saveFailing_ = false;
        return true;
    }
    saveFailing_ = true;
    Log::Error("the player's record could not be saved; the last saved state stays on disk");
    return false;
}

void GameDate::DateNumChange(int type, int num, double dnum) {
    switch (type) {
        case 0: date.goldNum = std::clamp(date.goldNum + dnum, -kMaxGold, kMaxGold); break;   // finite, as JSON needs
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
        // Splits each 32-bit draw into four bytes, lowest first, so four draws fill the 16 bytes.
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(r >> (8 * k));
    }
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (unsigned char b : bytes) {
        acc = (acc << 8) | b;
        bits += 8;
        // Emits a character for each full 6 bits. Three bytes leave 2, 4 and then 0 bits over and
        // give 1, 1 and 2 characters. Bits already used stay in acc, and the mask with 63 drops
        // them.
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(acc >> bits) & 63];
        }
    }
    // The 16th byte leaves 2 bits, which move up by 4 with zeros below. The last character is
    // therefore one of A, Q, g or w.
    if (bits > 0) out += kAlphabet[(acc << (6 - bits)) & 63];
    return out;   // 128 bits = 21 full sextets + 2 bits: 22 characters, no padding
}

}  // namespace rh
