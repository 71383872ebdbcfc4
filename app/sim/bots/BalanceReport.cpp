/*
 * Plays whole campaigns with consecutive seeds, measures each against the balance intent and
 * leaves a JSON file, a Markdown table and plots in one folder. WriteBalanceReport drives it:
 * Findings reduces a campaign to a few figures, ToJson stores them beside the raw run, and the
 * same figures fill the table and its spreads. A negative number of minutes means that a goal was
 * not reached, and Minutes, Spread and the table turn it into "never". The files have to be
 * written before the plotting script starts, since it is handed the path of the JSON. A failure to
 * make the folder, a file or the plots is told on `err` and answered with false.
 */
#include "app/sim/bots/BalanceReport.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ostream>

#include <fmt/format.h>

#include "app/common/Files.h"

extern char** environ;

namespace rh::sim {
namespace {

constexpr int kChapterOneLast = 10;     // stage (as shown) that ends chapter one
constexpr int kChapterThreeFirst = 21;  // first stage of chapter three

// The plotting script: beside the sources (RINGHOLD_SOURCE_DIR), or named by RINGHOLD_PLOT_SCRIPT.
std::filesystem::path PlotScript() {
    // An empty variable counts as not set.
    if (const char* p = std::getenv("RINGHOLD_PLOT_SCRIPT"); p && *p) return p;
    return std::filesystem::path(RINGHOLD_SOURCE_DIR) / "tools" / "plot_balance.py";
}

// Runs `argv` without a shell (the folder a person names goes in as it is); its exit status, or
// -1 when it could not be started.
int Run(const std::vector<std::string>& argv) {
    // These pointers lead into argv's own strings, so argv must stay alive and unchanged until the
    // spawn. The null added below marks the end of the list, as posix_spawnp requires.
    std::vector<char*> args;
    for (const std::string& s : argv) args.push_back(const_cast<char*>(s.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // Looks the program up in PATH and answers an error number, 0 for success, instead of setting
    // errno.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Minutes(double m) { return m < 0 ? "never" : fmt::format("{:.0f}", m); }

// Lowest, middle and highest of `v` as "a / b / c".
std::string Spread(std::vector<double> v, int digits = 0) {
    // Seeds that missed the goal are dropped, so the spread covers just those that reached it: 30,
    // -1, 50, 40 gives "30 / 40 / 50". With an even count the middle is the upper of the two: 10,
    // 20, 30, 40 gives 30. `v` is a copy, so the caller's order is kept.
    v.erase(std::remove(v.begin(), v.end(), -1.0), v.end());
    if (v.empty()) return "never";
    std::sort(v.begin(), v.end());
    return fmt::format("{:.{}f} / {:.{}f} / {:.{}f}", v.front(), digits, v[v.size() / 2], digits, v.back(), digits);
}

}  // namespace

// Relies on battles and sessions being in the order they were played: the first battle that fits
// sets a goal's time, and the stalls and day ends are found by comparing neighbouring sessions.
BalanceFindings Findings(uint32_t seed, const CampaignResult& r, int sessionsPerDay) {
    BalanceFindings f;
    f.seed = seed;
    f.stuck = r.stuck.has_value();
    for (const PlayedBattle& b : r.battles) {
        // The record's stage is an index, so index 9 is shown stage 10. The test for a negative
        // value keeps the first such win; later ones do not move it.
        if (b.record.result == "won" && b.record.stage + 1 >= kChapterOneLast && f.chapterOneMinutes < 0) f.chapterOneMinutes = b.playMinutes;
        // Chapter three counts as reached once the stage before it is won: index 19 is shown stage
        // 20, and 19 + 2 makes 21.
        if (b.record.result == "won" && b.record.stage + 2 >= kChapterThreeFirst && f.chapterThreeMinutes < 0) {
            f.chapterThreeMinutes = b.playMinutes;
            f.chapterThreeDay = b.day;
        }
        // Without the check on stagesInGame, a count of 0 would make the first win look like the
        // end of the game.
        if (b.record.result == "won" && r.stagesInGame > 0 && b.record.stage + 1 >= r.stagesInGame && f.finishedMinutes < 0)
            f.finishedMinutes = b.playMinutes;
    }
    // Stalls: runs of sessions that end on the same furthest stage, up to the session in which
    // the game was finished.
    size_t played = r.sessions.size();
    // Counts sessions up to and including the first whose closing time reaches the final win, so
    // that play after the end, when the stage can no longer rise, is not taken for a stall.
    if (f.finishedMinutes >= 0)
        played = static_cast<size_t>(std::find_if(r.sessions.begin(), r.sessions.end(), [&](const SessionLog& s) { return s.playMinutes >= f.finishedMinutes; }) -
                                     r.sessions.begin()) + 1;
    // If no session closes that late, the search gives the full size and the added one goes past
    // it; this brings it back.
    played = std::min(played, r.sessions.size());
    double before = 0;   // play minutes at the end of the session before the run
    // Each pass takes one run of sessions, i to j, with the same stage. Stages 4, 4, 5, 5, 5
    // closing at 30, 60, 90, 120 and 150 minutes give two runs; the second is 3 sessions long and
    // took 150 - 60 = 90 minutes.
    for (size_t i = 0; i < played;) {
        size_t j = i;
        while (j + 1 < played && r.sessions[j + 1].stage == r.sessions[i].stage) ++j;
        const int spanned = static_cast<int>(j - i + 1);
        const double minutes = r.sessions[j].playMinutes - before;
        // More sessions win; between runs of equal length the one with more minutes does, and a
        // full tie keeps the earlier.
        if (spanned > f.longestStallSessions || (spanned == f.longestStallSessions && minutes > f.longestStallMinutes)) {
            f.longestStallSessions = spanned;
            f.longestStallMinutes = minutes;
            f.longestStallStage = r.sessions[i].stage;
        }
        before = r.sessions[j].playMinutes;
        i = j + 1;
    }
    // Piles: gold at the end of each day against that day's income and the dearest next price.
    std::map<int, double> income;
    // Summed over all sessions beforehand, because a day's closing gold is weighed against the
    // income of the whole day.
    for (const SessionLog& s : r.sessions)
        for (const auto& [source, gold] : s.earned) income[s.day] += gold;
    for (size_t i = 0; i < r.sessions.size(); ++i) {
        const SessionLog& s = r.sessions[i];
        f.mostGrenades = std::max(f.mostGrenades, s.grenades);
        // Gold is judged just at the last session of a day, while the grenades above are looked at
        // in every session.
        if (i + 1 < r.sessions.size() && r.sessions[i + 1].day == s.day) continue;
        // A pile of 1 means the gold equals the day's income plus the dearest next price: 900 gold
        // against 400 income and a price of 600 gives 0.9. When both are 0 there is nothing to
        // divide by and the day is passed over.
        const double dearest = std::max({s.next.hero, s.next.skill, s.next.weapon, s.next.partner});
        const double room = income[s.day] + dearest;
        if (room > 0) f.worstPile = std::max(f.worstPile, s.gold / room);
    }
    if (!r.sessions.empty()) f.finalStage = r.sessions.back().stage;
    (void)sessionsPerDay;
    return f;
}

// The JSON library reads a braced list as an object only while every entry is a pair that starts
// with a string; an entry of another shape would turn the whole list into an array.
nlohmann::json ToJson(const BalanceFindings& f, int sessionsPerDay) {
    return {{"seed", f.seed},
            {"chapterOneMinutes", f.chapterOneMinutes},
            {"chapterThreeMinutes", f.chapterThreeMinutes},
            {"chapterThreeDay", f.chapterThreeDay},
            {"finalStage", f.finalStage},
            {"finishedMinutes", f.finishedMinutes},
            {"longestStall", {{"stage", f.longestStallStage}, {"minutes", f.longestStallMinutes}, {"sessions", f.longestStallSessions}}},
            {"worstPile", f.worstPile},
            {"mostGrenades", f.mostGrenades},
            {"stuck", f.stuck},
            {"met",
             {{"firstHour", f.firstHour()}, {"firstWeek", f.firstWeek()}, {"noWall", f.noWall(sessionsPerDay)}, {"noPile", f.noPile()}}}};
}

bool WriteBalanceReport(const CampaignOptions& options, int seeds, const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A folder that already exists is no error, so the test is on ec and not on the call's answer.
    if (ec) {
        err << "ringhold-sim: cannot make the folder " << dir.string() << ": " << ec.message() << "\n";
        return false;
    }
    nlohmann::json runs = nlohmann::json::array();
    std::vector<BalanceFindings> found;
    for (int k = 0; k < seeds; ++k) {
        CampaignOptions o = options;
        // Three seeds from 5 play 5, 6 and 7; everything else in the options stays the same
        // between runs.
        o.seed = options.seed + static_cast<uint32_t>(k);
        const CampaignResult r = RunCampaign(o);
        const BalanceFindings f = Findings(o.seed, r, o.sessionsPerDay);
        out << fmt::format("seed {}: stage {} after {} days; chapter one in {} min, chapter three in {} min{}\n", o.seed, f.finalStage,
                           o.days, Minutes(f.chapterOneMinutes), Minutes(f.chapterThreeMinutes), f.stuck ? "; STUCK" : "")
            << std::flush;
        // A stuck run is reported and still kept, and the remaining seeds are played.
        if (r.stuck) err << fmt::format("ringhold-sim: seed {}: day {} session {}: {}\n", o.seed, r.stuckDay, r.stuckSession, Describe(*r.stuck));
        nlohmann::json run = ToJson(r);
        run["seed"] = o.seed;
        run["findings"] = ToJson(f, o.sessionsPerDay);
        runs.push_back(std::move(run));
        found.push_back(f);
    }

    // The table a designer reads first.
    std::vector<double> one, three, stall, pile, finals, finished;
    std::string rows;
    bool allMet = true;
    for (const BalanceFindings& f : found) {
        one.push_back(f.chapterOneMinutes);
        three.push_back(f.chapterThreeMinutes);
        stall.push_back(f.longestStallMinutes);
        pile.push_back(f.worstPile);
        finals.push_back(f.finalStage);
        finished.push_back(f.finishedMinutes);
        // Being stuck spoils the verdict even when all four goals are met; in the JSON it stands
        // beside "met" rather than inside it.
        const bool met = f.firstHour() && f.firstWeek() && f.noWall(options.sessionsPerDay) && f.noPile() && !f.stuck;
        allMet = allMet && met;
        rows += fmt::format("| {} | {} | {} | {} | {} | {} ({:.0f} min, {} session{}) | {:.2f} | {} | {} |\n", f.seed, Minutes(f.chapterOneMinutes),
                            f.chapterThreeMinutes < 0 ? std::string("never") : fmt::format("{} (day {})", Minutes(f.chapterThreeMinutes), f.chapterThreeDay),
                            f.finalStage, Minutes(f.finishedMinutes), f.longestStallStage, f.longestStallMinutes, f.longestStallSessions,
                            f.longestStallSessions == 1 ? "" : "s", f.worstPile, f.mostGrenades, f.stuck ? "stuck" : met ? "yes" : "no");
    }
    // The limit on a stall grows with the sessions in a day: with 3 a day the text says 6.
    std::string md = fmt::format(
        "# Balance report\n\n{} seeds from {}, {} days of {} sessions of {:.0f} minutes, played by `ringhold-sim --bot player`.\n\n"
        "| seed | chapter one cleared (min) | chapter three reached (min) | stage at the end | last stage won (min) | "
        "longest stall: stage | gold pile | grenades (most) | intent met |\n|---|---|---|---|---|---|---|---|---|\n{}\n"
        "Spread over the seeds (lowest / middle / highest): chapter one {} min, chapter three {} min, final stage {}, last stage won {} "
        "min, longest stall {} min, gold pile {}.\n\nIntent: chapter one within 60 minutes of play, chapter three within the week, no stage "
        "holding the bot for more than {} sessions (two days), gold at each day's end below that day's income plus the dearest "
        "next upgrade (pile < 1) and fewer than 20 grenades.\n",
        seeds, options.seed, options.days, options.sessionsPerDay, options.sessionMinutes, rows, Spread(one), Spread(three), Spread(finals),
        Spread(finished), Spread(stall), Spread(pile, 2), 2 * options.sessionsPerDay);

    nlohmann::json report = {{"seeds", runs},
                             {"days", options.days},
                             {"sessionsPerDay", options.sessionsPerDay},
                             {"sessionMinutes", options.sessionMinutes},
                             {"intentMet", allMet}};
    // An empty answer from WriteTextFile means the file was written. The first failure ends the
    // report, before the table is printed or the plots are tried.
    for (const auto& [name, text] : {std::pair<std::string, std::string>{"balance.json", report.dump(1) + "\n"}, {"balance.md", md}})
        if (std::string why = WriteTextFile(dir / name, text); !why.empty()) {
            err << "ringhold-sim: cannot write " << (dir / name).string() << ": " << why << "\n";
            return false;
        }
    out << md;
    const std::filesystem::path script = PlotScript();
    // The script gets the JSON to read and then the folder. If it fails, the two files already
    // written stay, though the answer is false.
    const int status = Run({"python3", script.string(), (dir / "balance.json").string(), dir.string()});
    if (status != 0) {
        err << fmt::format("ringhold-sim: the plots were not made: python3 {} {} {} {}\n", script.string(), (dir / "balance.json").string(),
                           dir.string(), status < 0 ? "could not be started" : fmt::format("ended with status {}", status));
        return false;
    }
    out << fmt::format("plots: {} and {}\n", (dir / "stage-progress.png").string(), (dir / "gold-prices.png").string());
    return true;
}

}  // namespace rh::sim
