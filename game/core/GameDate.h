#pragma once
// The holder of the player's record (Date) and of the configuration tables. One per engine (an
// engine service made on first access of Instance(), which also loads the record), so that every
// test that makes a fresh Engine starts clean; in the game there is one engine per process.
//
// Money and progress change only here: DateNumChange changes one balance, saves at once and tells
// the top bar.
//
// Stored record problems (nothing the player earned is lost for any of them):
//   - no record (or ""): first-run set-up, which empties the preference store of everything but
//     rows it could not read and records kept aside before;
//   - a record the store cannot read (stored as an INTEGER, a NULL, a non-text BLOB, under another
//     type), or text the JSON reader fails on or that is not an object: the stored row is kept
//     under "playGameDatekeepStr.unreadable.<date-time>", the problem is logged, and a new record
//     starts; nothing else in the store is touched;
//   - a member with a wrong type keeps the new record's start value, and a member out of the range
//     the game can compute with is clamped (Date.h, ClampForUse), each logged; the rest loads. The
//     stored text stays as it is until the next save, which first keeps it aside once as above.
//
// A save that fails is logged and counted by the store; the record in memory is then newer than
// the stored one, so a LoadInfor while saves fail keeps it (and tries to save it again) instead
// of going back to what is on disk. The tables load whether or not a save succeeded.
#include <cstdint>
#include <string>

#include "game/core/ConfigTables.h"
#include "engine/platform/PrefStore.h"
#include "game/core/Date.h"

namespace rh {

// The nine tables (heroManager, translationManager, partners, stages, enemys, shops, skills,
// equips, weapons) are the GameTables members.
class GameDate : public GameTables {
public:
    Date date;                 // replaced on every load
    bool isClick = false;      // not used
    Stage stage;               // the row at date.nowLv, clamped to the table, set at each load

    // Makes the holder on first access (a new Date, empty tables) and loads the stored record.
    static GameDate& Instance();

    // Loads the stored record (or creates one on a first run) and, when a record was stored,
    // the nine tables. Unsaved changes to `date` are lost here.
    void LoadInfor();
    // First run: empties the preference store, makes the identity and first-run time, takes the
    // language from the device, saves.
    void InitDate();
    // Stores `date` as JSON under "playGameDatekeepStr"; false (and logged) when the store could
    // not write it. Relaxed: written at once but flushed to the disk with the next synced write
    // (PrefStore::Sync), for saves made every few seconds.
    bool SaveInfor(PrefStore::Sync sync = PrefStore::Sync::Synced);

    // Changes one balance, saves, then posts: type 0 goldNum += dnum, 1 nowScore += num ("scoreChange"),
    // 2 fightNum += num, 3 handboomNum += num, 4 nothing (refresh only); every type but 1 posts
    // "headInforRead". Other types do nothing at all. The balance is not checked: callers check
    // before they spend.
    void DateNumChange(int type, int num, double dnum);

    int64_t GetTimeSpan() const { return date.timeSpan; }
    const std::string& GetPlayerName() const { return date.UUID; }
    int GetGamePlayTime() const { return date.playerTime; }
    // Adds to the play time and saves, relaxed: it runs every 5 s of the first day's play, and a
    // power cut may cost those seconds, never anything else.
    void AddGamePlayTime(int time);
    void AddWatchAdCount();
    int GetWatchAdCount() const { return date.watchAdCount; }
    void AddAdRevenue(float num) { date.ADRevenue += num; }
    float GetAdRevenue() const { return date.ADRevenue; }

    // A new player identity: 16 random bytes in Base64 with "/" -> "_", "+" -> "-" and no "="
    // padding (22 characters).
    static std::string NewPlayerId();

    // True while the last save failed (the record in memory is not on disk).
    bool saveFailing() const { return saveFailing_; }

private:
    void SetUpNewRecord();   // identity, first-run time, language from the device; then saves
    void LoadTables();
    // Keeps the stored record row under the unreadable-record key form; false (logged) if it could not.
    bool KeepStoredRecordAside();

    bool saveFailing_ = false;
    std::string keepReason_;   // why the stored record must be kept before it is saved over; "" nothing to keep
};

}  // namespace rh
