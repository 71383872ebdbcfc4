/*
 * Plays one bot through days of sessions, each a newly booted GameSession stepped at a fixed 60
 * frames per second, and logs progress, battles and gold flow. RunCampaign carries the PlayerMind
 * and the save from session to session, the save either as the store a closed session hands back
 * or as the folder in dataDir. Within a frame the bot acts first, then the game advances, then
 * BattleWatch and GoldBook look at the outcome. A stuck bot ends the run once its session is
 * logged.
 */
#include "app/sim/bots/Campaign.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include <fmt/format.h>

#include "app/common/Session.h"
#include "engine/core/Engine.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameDate.h"
#include "game/core/KeepString.h"
#include "game/core/Sys.h"

namespace rh::sim {
namespace {

// Time is counted in frames, not read from a clock: 90 frames are 1.5 seconds of play.
constexpr int kFramesPerSecond = 60;
constexpr float kFrame = 1.0f / kFramesPerSecond;
// A battle in hand when the session's time is up is finished; past this the game is closed
// whatever it shows (the bot calls a battle of kBattleLimit stuck before that).
constexpr double kLateMinutes = 12;

// Each session plays with a seed of its own, made from the run's seed and its number.
uint32_t SessionSeed(uint32_t seed, int index) { return seed * 2654435761u + static_cast<uint32_t>(index) * 40503u + 1u; }

// The game's record when the game has made it (the observer never makes it first).
const GameDate* Record() {
    Engine* e = Engine::Current();
    return e ? e->FindService<GameDate>() : nullptr;
}

// Estimates the next upgrade price of each kind; a field keeps its default when nothing qualifies.
// Skills and partners report the cheapest candidate, the weapon is the chosen one.
NextPrices Prices(const GameDate& g) {
    NextPrices p;
    const Date& d = g.date;
    const std::vector<Hero>& heroes = g.heroManager.heroArray;
    const int top = static_cast<int>(heroes.size()) - 1;
    // Skipped when the best hero is already the last in the array or the array is empty, which
    // also keeps the clamp below valid.
    if (d.maxHeroLv < top && top >= 0) {
        const int buy = std::clamp(d.maxHeroLv - 5, 0, top);
        // Two equal heroes merge into one of the next level, so reaching maxHeroLv + 1 from level
        // buy takes 2^(levels between) purchases. With maxHeroLv 2, buy is 0 and m is 8; from
        // maxHeroLv 5 on, m stays at 64.
        const double m = std::pow(2.0, d.maxHeroLv + 1 - buy);
        const double n = PlayerPrefs::GetInt(std::string(KeepString::heroUpStr) + std::to_string(buy));
        const double id = heroes[static_cast<size_t>(buy)].id;
        // Sum of m purchases whose price rises by 6 * id * id with each one, starting from the n
        // stored in the preferences. For m = 8, n = 0 and id = 1 this is 8 * price + 6 * 28, that
        // is 8 * price + 168.
        p.hero = m * heroes[static_cast<size_t>(buy)].price + 6 * id * id * (m * n + m * (m - 1) / 2);
    }
    for (int k = 0; k < Skills::kSkillCount; ++k) {
        auto it = d.skillLevels.find(k);
        const int lv = it == d.skillLevels.end() ? 0 : it->second;
        // Leaves out skills not yet learned, those at their maximum, and those whose level has
        // reached maxHeroLv.
        if (lv <= 0 || lv >= g.skills.GetMaxLevel(k) || lv >= d.maxHeroLv) continue;
        if (const Skill* row = g.skills.GetSkill(k, lv); row && row->cost > 0 && (p.skill == 0 || row->cost < p.skill)) p.skill = row->cost;
    }
    if (d.chooseWeaponID >= 0 && static_cast<size_t>(d.chooseWeaponID) < d.weaponLevels.size()) {
        const int lv = d.weaponLevels[static_cast<size_t>(d.chooseWeaponID)];
        if (lv > 0) p.weapon = Sys::Instance().ReturnWeaponInfor(d.chooseWeaponID, lv).cost;
    }
    for (int id = 0; id < g.partners.partnerCount(); ++id) {
        const std::string& key = g.partners.PartnerReturn(id, 0).partnerNameEng;
        const int lv = PlayerPrefs::GetInt(key, 0);
        // The partner's level lives in PlayerPrefs under its English name, and the row for that
        // level holds the cost of the next step.
        const Partner& row = g.partners.PartnerReturn(id, lv);
        if (lv >= 99 || row.currencyType == 2 || row.upgradeCost <= 0) continue;
        if (p.partner == 0 || row.upgradeCost < p.partner) p.partner = row.upgradeCost;
    }
    return p;
}

// Fills the end-of-session part of the log. Stage and best hero are stored one-based, as shown on
// screen, while the record counts from zero.
void Snapshot(const GameDate& g, SessionLog& s) {
    const Date& d = g.date;
    s.stage = d.maxLv + 1;
    s.gold = d.goldNum;
    s.grenades = d.handboomNum;
    s.bestHero = d.maxHeroLv + 1;
    // One slot per skill, zero when the record has no entry, so the lists line up between
    // sessions; keys outside the range are dropped.
    s.skills.assign(Skills::kSkillCount, 0);
    for (auto [k, lv] : d.skillLevels)
        if (k >= 0 && k < Skills::kSkillCount) s.skills[static_cast<size_t>(k)] = lv;
    s.weapons.assign(d.weaponLevels.begin(), d.weaponLevels.end());
    // Exactly four entries: shorter lists are padded with zeros, longer ones cut.
    s.weapons.resize(4, 0);
    s.partners.clear();
    for (int id = 0; id < g.partners.partnerCount(); ++id) s.partners.push_back(PlayerPrefs::GetInt(g.partners.PartnerReturn(id, 0).partnerNameEng, 0));
    s.next = Prices(g);
}

// Gold changes, put down to what the bot was doing when they happened.
class GoldBook {
public:
    // Compares the balance with the previous frame's, so several changes within one frame are
    // booked as their net: +100 and -30 count as 70 earned. The first reading just sets the
    // baseline, or the gold loaded from the save would count as income.
    void Frame(const PlayerBot& bot, SessionLog& s) {
        const GameDate* g = Record();
        if (!g) return;
        const double gold = g->date.goldNum;
        if (seen_) {
            const double change = gold - *seen_;
            if (change > 0) s.earned[Source(bot)] += change;
            if (change < 0) {
                const std::optional<Account> a = bot.Spending();
                // change is negative here, so subtracting it adds: 500 falling to 380 books 120
                // spent. The account being spent from names the entry, else the bot's current
                // activity.
                s.spent[a ? AccountName(*a) : Source(bot)] -= change;
            }
        }
        seen_ = gold;
    }

private:
    static std::string Source(const PlayerBot& bot) {
        std::string d = bot.Doing();
        return d.empty() ? "other" : d;
    }
    std::optional<double> seen_;
};

}  // namespace

// Returns early, with the sessions played so far, when the bot gets stuck. index runs on across
// days so that each session gets its own seed.
CampaignResult RunCampaign(const CampaignOptions& o, std::ostream* progress) {
    CampaignResult result;
    PlayerMind mind(o.seed, o.habits);
    std::unique_ptr<PrefStore> store;
    double playSeconds = 0;
    int index = 0;
    for (int day = 1; day <= o.days && !result.stuck; ++day) {
        for (int n = 1; n <= o.sessionsPerDay && !result.stuck; ++n, ++index) {
            SessionLog log;
            log.day = day;
            log.session = n;
            // With four hours between sessions, day 2 session 2 starts 86400 + 14400 = 100800
            // seconds after o.start.
            const DateTime start = o.start.AddSeconds(static_cast<int64_t>((day - 1) * 86400.0 + (n - 1) * o.hoursBetween * 3600.0));
            log.clock = FormatDateTime(start);

            SessionOptions options;
            options.seed = SessionSeed(o.seed, index);
            options.assets = o.assets;
            options.dataDir = o.dataDir;
            options.clockStart = start;
            options.language = o.language;
            // Without a data folder the previous session's store is moved in, which is how
            // progress survives; the first session gets a null store.
            GameSession session(options, o.dataDir.empty() ? std::move(store) : nullptr);
            session.Boot();
            PlayerBot bot(mind);
            BattleWatch battles;
            GoldBook book;
            const long frames = static_cast<long>(o.sessionMinutes * 60 * kFramesPerSecond);
            // A ten-minute session has 36000 frames, and the late allowance adds 43200 more as the
            // hard end.
            const long lastFrame = frames + static_cast<long>(kLateMinutes * 60 * kFramesPerSecond);
            long f = 0;
            size_t reported = 0;
            for (; f < lastFrame; ++f) {
                // WindDown is called once, before the Resting test of the same frame, so a bot
                // with nothing in hand can stop at once.
                if (f == frames) bot.WindDown();
                if (f >= frames && bot.Resting()) break;
                bot.Frame();
                // Leaves before the game advances, so this frame is not counted in the play time.
                if (bot.stuck()) break;
                session.Frame(kFrame);
                battles.Frame();
                book.Frame(bot, log);
                // reported marks how far the watcher's list has been copied. Battles appear there
                // after their scene is left, so one still open when the session ends is not
                // recorded.
                for (; reported < battles.battles().size(); ++reported) {
                    const BattleRecord& r = battles.battles()[reported];
                    // Play time is cumulative: earlier sessions plus the frames of this one.
                    result.battles.push_back({(playSeconds + static_cast<double>(f) / kFramesPerSecond) / 60.0, day, r});
                    if (r.result == "won") ++log.won;
                    else if (r.result == "lost") ++log.lost;
                }
            }
            playSeconds += static_cast<double>(f) / kFramesPerSecond;
            result.simSeconds += static_cast<double>(f) / kFramesPerSecond;
            log.playMinutes = playSeconds / 60.0;
            // Taken before Close, because Snapshot also reads PlayerPrefs and Close hands the
            // store over. Without a record the log keeps its defaults.
            if (const GameDate* g = Record()) {
                Snapshot(*g, log);
                result.stagesInGame = static_cast<int>(g->stages.stageArray.size());
            }
            if (bot.stuck()) {
                result.stuck = *bot.stuck();
                result.stuckDay = day;
                result.stuckSession = n;
            }
            result.failedSaves += PlayerPrefs::Store().Health().failed;
            // Keeps the closed session's store for the next one to start from.
            store = session.Close();
            if (!o.dataDir.empty()) store.reset();   // the next session opens the folder again
            if (progress) *progress << Describe(log) << "\n" << std::flush;
            // The log is moved away here, so Describe has to come first.
            result.sessions.push_back(std::move(log));
        }
    }
    return result;
}

nlohmann::json ToJson(const SessionLog& s) {
    return {{"day", s.day},
            {"session", s.session},
            {"clock", s.clock},
            {"playMinutes", s.playMinutes},
            {"stage", s.stage},
            {"gold", s.gold},
            {"grenades", s.grenades},
            {"bestHero", s.bestHero},
            {"skills", s.skills},
            {"weapons", s.weapons},
            {"partners", s.partners},
            {"earned", s.earned},
            {"spent", s.spent},
            {"won", s.won},
            {"lost", s.lost},
            {"next", {{"hero", s.next.hero}, {"skill", s.next.skill}, {"weapon", s.next.weapon}, {"partner", s.next.partner}}}};
}

nlohmann::json ToJson(const StuckReport& s) {
    return {{"why", s.why},
            {"scene", s.scene},
            {"panels", s.panels},
            {"errand", s.errand},
            {"lastPressed", s.lastPressed},
            {"lastPressedNow", s.lastPressedNow.empty() ? "pressable" : s.lastPressedNow},
            {"seconds", s.seconds}};
}

// The keys failed_saves and stuck appear only when there is something to report. Each battle takes
// BattleWatch's fields and adds the play time and day, which the record itself lacks.
nlohmann::json ToJson(const CampaignResult& r) {
    nlohmann::json sessions = nlohmann::json::array();
    for (const SessionLog& s : r.sessions) sessions.push_back(ToJson(s));
    nlohmann::json battles = nlohmann::json::array();
    for (const PlayedBattle& b : r.battles) {
        nlohmann::json j = ToJson(b.record);
        j["playMinutes"] = b.playMinutes;
        j["day"] = b.day;
        battles.push_back(std::move(j));
    }
    nlohmann::json out = {{"sessions", sessions}, {"battles", battles}, {"sim_seconds", r.simSeconds}};
    if (r.failedSaves > 0) out["failed_saves"] = r.failedSaves;
    if (r.stuck) {
        out["stuck"] = ToJson(*r.stuck);
        // Day and session are known to the campaign, not to the bot's StuckReport, so they are
        // added here.
        out["stuck"]["day"] = r.stuckDay;
        out["stuck"]["session"] = r.stuckSession;
    }
    return out;
}

// One line per session for the progress stream; the spending entries are gathered first because
// their number varies.
std::string Describe(const SessionLog& s) {
    std::string spent;
    for (const auto& [k, v] : s.spent) spent += fmt::format(" {} {:.0f}", k, v);
    return fmt::format("day {} session {} ({}): {:.0f} min played, stage {}, hero {}, gold {:.0f}, {} won {} lost, skills {}, weapons {}, "
                       "partners {}; spent:{}",
                       s.day, s.session, s.clock, s.playMinutes, s.stage, s.bestHero, s.gold, s.won, s.lost, fmt::join(s.skills, "/"),
                       fmt::join(s.weapons, "/"), fmt::join(s.partners, "/"), spent.empty() ? " nothing" : spent);
}

// Empty fields are worded as "none" or "nothing", and the note on pressing again is left out when
// lastPressedNow is empty.
std::string Describe(const StuckReport& s) {
    return fmt::format("stuck after {:.1f} s of the session: {}\n  scene {}, open panels: {}\n  in hand: {}; last pressed: {}{}", s.seconds,
                       s.why, s.scene, s.panels.empty() ? "none" : fmt::format("{}", fmt::join(s.panels, ", ")),
                       s.errand.empty() ? "nothing" : s.errand, s.lastPressed.empty() ? "nothing" : s.lastPressed,
                       s.lastPressedNow.empty() ? "" : " (a press there now: " + s.lastPressedNow + ")");
}

}  // namespace rh::sim
