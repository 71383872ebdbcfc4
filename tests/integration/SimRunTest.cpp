// ringhold-sim (and the desktop game's command line) as a person runs them, on a fresh store: a
// time limit in the middle of a fight, a first launch through the tutorial, --until that is not
// reached, the interface dump, files
// that cannot be written, script presses that miss, keys and fingers from a script, bad data and
// plain messages for bad numbers. The programs run with the environment a person has (no
// RINGHOLD_LOG), so their warnings show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/platform/PrefStore.h"
#include "game/core/Date.h"
#include "game/core/KeepString.h"
#include "tests/engine/platform/TempFolder.h"

namespace rh {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;   // standard output and standard error together
};

// Runs `program ARGS` through the shell in `folder` (empty: here). Redirections in `args` apply to
// the program alone; what it writes to either stream is read here.
Outcome RunProgram(const std::string& program, const std::string& args, const fs::path& folder = {}) {
    const char* bin = std::getenv("RINGHOLD_BIN_DIR");
    if (!bin) return {-1, "RINGHOLD_BIN_DIR names the folder of the built programs"};
    const std::string cd = folder.empty() ? "" : "cd '" + folder.string() + "' && ";
    // The newline ends a comment that `args` may close with.
    const std::string cmd = cd + "{ env -u RINGHOLD_LOG " + (fs::path(bin) / program).string() + " " + args + "\n} 2>&1";
    Outcome r;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return r;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe.get())) r.out += buffer;
    const int raw = pclose(pipe.release());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}
Outcome RunSim(const std::string& args) { return RunProgram("ringhold-sim", args); }

bool Says(const Outcome& r, const std::string& text) { return r.out.find(text) != std::string::npos; }

// A fresh folder for the files of one test, of this process alone (other builds may run the same
// test at the same time); it goes with the test.
struct Scratch {
    Scratch() {
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / fmt::format("ringhold-simrun-{}", getpid()) / t->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir.parent_path()); }
    fs::path dir;
};

std::string Write(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
    return path.string();
}

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A player's folder whose record has the tutorial behind it, the menu's lessons too.
void FinishedTutorialIn(const fs::path& dir) {
    Date d;
    d.UUID = "player";
    d.newHandTeacherNum = 0;
    PrefStore::OpenFolder(dir, {})->SetString(KeepString::keepStr, DateToJson(d));
}

struct Case {
    const char* name;
    std::string args;
    int status;
    std::string says;
};

void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = RunSim(c.args);
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_TRUE(Says(r, c.says)) << "expected \"" << c.says << "\" in:\n" << r.out;
    }
}

TEST(SimRun, ATimeLimitInTheMiddleOfAFightEndsTheRunWithItsReport) {
    const Scratch scratch;
    FinishedTutorialIn(scratch.dir);
    RunCases({
        {"a fight", "--bot fighter --stage 0 --seconds 10", 0, "scenes: beginLoading -> cityBattle"},
        {"from launch, through the menu", "--data-dir " + scratch.dir.string() + " --bot fighter --seconds 12", 0,
         "beingUI -> beginLoading -> cityBattle"},
        {"a first launch, in the tutorial's battle", "--bot fighter --seconds 20", 0, "tutorial: lesson 1 played for"},
        {"never firing", "--bot idle --stage 0 --seconds 10", 0, "scenes: beginLoading -> cityBattle"},
    });
}

// The issue's own run: a new player's first launch played by the fighter ends in the menu after
// the tutorial's three lessons, and the same seed plays it the same way again.
TEST(SimRun, AFirstLaunchPlaysTheTutorialToTheMenuTheSameWayEachTime) {
    const std::string run = "--seed 1 --bot fighter --until scene:beingUI --report json";
    nlohmann::json reports[2];
    for (nlohmann::json& report : reports) {
        const Outcome r = RunSim(run);
        ASSERT_EQ(r.status, 0) << r.out;
        report = nlohmann::json::parse(r.out);
        // What differs between runs: the machine's time and the new player's identity.
        report.erase("wall_seconds");
        for (nlohmann::json& e : report["analytics"]) {
            if (e["parameters"].contains("player")) e["parameters"].erase("player");
            if (e["parameters"].contains("items")) e["parameters"]["items"].erase("player");
        }
    }
    EXPECT_EQ(reports[0], reports[1]);
    const nlohmann::json& r = reports[0];
    EXPECT_EQ(r["scenes"], nlohmann::json::parse(R"(["beginLogo", "beginLoading", "teacher", "beginLoading", "beingUI"])"));
    ASSERT_EQ(r["tutorial"]["lessons"].size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r["tutorial"]["lessons"][i]["lesson"], i + 1);
        EXPECT_EQ(r["tutorial"]["lessons"][i]["restarts"], 0);
    }
    EXPECT_EQ(r["tutorial"]["overheat"]["reached"], true) << "the heat lesson's boss fell before the gun boiled over";
    EXPECT_EQ(r["gold"], 100 + 4 * 200);   // a new player's, and the four rewards of the shipped stage rows 0..2
}

TEST(SimRun, UntilNotReachedSaysWhatWasReachedWithAStatusOfItsOwn) {
    RunCases({
        // Nobody plays the tutorial's lessons, so the menu never opens.
        {"nobody plays", "--until scene:beingUI", 4,
         "--until scene:beingUI was not reached in 3600.0 s of game time; reached: scenes beginLogo -> beginLoading -> teacher; "
         "0 battle(s) ended (nobody played"},
        {"a bot goes on to the menu", "--bot idle --until scene:beingUI", 0, "beginLogo -> beginLoading -> teacher -> beginLoading -> beingUI"},
        {"too little time", "--bot fighter --stage 0 --until battle-end --seconds 5", 4,
         "reached: scenes beginLoading -> cityBattle; 0 battle(s)"},
        {"reached", "--bot fighter --stage 0 --until battle-end", 0, "battle: stage 1 won"},
        {"no such scene", "--until scene:beingU", 2, "--until scene:beingU: no scene has that name (the scenes are beginLogo, beginLoading"},
    });
}

TEST(SimRun, TheDumpShowsTheSceneAfterItsFirstFrames) {
    const Scratch scratch;
    const fs::path& dir = scratch.dir;
    const Outcome r = RunSim("--bot idle --lang en --until scene:beingUI --dump-ui " + (dir / "ui.json").string());
    ASSERT_EQ(r.status, 0) << r.out;
    const nlohmann::json ui = nlohmann::json::parse(Read(dir / "ui.json"));
    std::map<std::string, std::string> texts;
    for (const nlohmann::json& o : ui["objects"])
        if (o.contains("text")) texts[o["path"]] = o["text"];
    // After the tutorial's four rewards: the stage the start button plays is the fifth, and the
    // menu's first lesson points at the skills tab.
    EXPECT_EQ(texts["Canvas/headInfor/gold/goldNumText"], "900");
    EXPECT_EQ(texts["Canvas/home/stageCard/lvText1/text"], "5");
    bool lesson = false;
    for (const nlohmann::json& o : ui["objects"]) lesson = lesson || (o["path"] == "Canvas/teacherPanelSeven" && o["active"] == true);
    EXPECT_TRUE(lesson);
}

TEST(SimRun, AFileThatCannotBeWrittenFailsTheRunWithThePathAndTheReason) {
    const Scratch scratch;
    const fs::path& dir = scratch.dir;
    RunCases({
        {"no such folder", "--seconds 1 --dump-ui " + (dir / "missing" / "ui.json").string(), 1,
         "cannot write --dump-ui " + (dir / "missing" / "ui.json").string() + ": No such file or directory"},
        {"a folder", "--seconds 1 --dump-ui " + dir.string(), 1, ": Is a directory"},
        {"a full disk", "--seconds 1 --dump-ui /dev/full", 1, "cannot write --dump-ui /dev/full: No space left on device"},
        {"the report", "--seconds 1 >/dev/full", 1, "cannot write the report to standard output"},
    });
}

TEST(SimRun, AScriptPressThatCannotReachItsWidgetStopsTheRunWithTheLine) {
    const Scratch scratch;
    const fs::path& dir = scratch.dir;
    auto script = [&](const char* name, const std::string& text) { return Write(dir / name, text); };
    const std::string nothing = script("nothing.txt", "# a widget that is not there\nat 5 press Canvas/nothingHere\n");
    const std::string early = script("early.txt", "at 4 press Canvas/newTeacherPanel0/card/TeacherPanelClose0\n");
    // The lesson's button appears half a second after its panel.
    const std::string unshown = script("unshown.txt", "at 10 press Canvas/newTeacherPanel0/card/TeacherPanelClose0\n");
    const std::string paused = script("paused.txt", "at 7 key escape down\nat 7.05 key escape up\nat 8 press Canvas/YaoGan\n");
    const std::string onTime = script("ontime.txt", "at 11 press Canvas/newTeacherPanel0/card/TeacherPanelClose0\n");
    RunCases({
        {"nothing there", "--script " + nothing + " --seconds 8", 5,
         nothing + ":2: press Canvas/nothingHere: nothing there (\"Canvas\" has no child \"nothingHere\") (scene teacher, 5.00 s)"},
        {"still loading", "--script " + early + " --seconds 8", 5,
         early + ":1: press Canvas/newTeacherPanel0/card/TeacherPanelClose0: nothing there (\"Canvas\" has no child \"newTeacherPanel0\") "
                 "(scene beginLoading"},
        {"not yet shown", "--script " + unshown + " --seconds 12", 5,
         unshown + ":1: press Canvas/newTeacherPanel0/card/TeacherPanelClose0: takes no press (scene teacher, 10.00 s)"},
        {"covered by the pause panel", "--stage 0 --script " + paused + " --seconds 10", 5,
         paused + ":3: press Canvas/YaoGan: covered by \"Canvas/timeDownPanel\""},
        {"lenient", "--script " + early + " --script-lenient --seconds 8", 0, "; skipped (--script-lenient)"},
        {"in time", "--script " + onTime + " --seconds 12", 0, "tutorial: lesson 1 played for"},
    });
}

TEST(SimRun, KeysAndFingersInAScriptPlayAsOnTheDesktop) {
    const Scratch scratch;
    const fs::path& dir = scratch.dir;
    // Held from the hero's landing on, through the end of the battle: the first through the key
    // binding of the fire pad, the second as a finger that went down while the pad was locked.
    const std::string space = Write(dir / "space.txt", "at 6 key space down\nat 100 key space up\n");
    const std::string finger = Write(dir / "finger.txt", "at 6 down 770 360\nat 120 up 770 360\n");
    const std::string bomb = Write(dir / "bomb.txt", "at 7 key B down\nat 7.1 key B up\n");
    const std::string battle = " --bot idle --stage 0 --until battle-end --report json";
    RunCases({
        {"space", "--script " + space + battle, 0, "\"killed\":14,\"result\":\"won\""},
        {"a finger in the landing", "--script " + finger + battle, 0, "\"killed\":14,\"result\":\"won\""},
        {"the bomb", "--script " + bomb + " --stage 0 --seconds 12 --report json", 0, "\"grenades\":0"},
    });
}

// The simulator always shows the menu's developer field: a script presses it, types a hero level
// and sets it with the field's button.
TEST(SimRun, AScriptTypesIntoTheMenusDeveloperField) {
    const Scratch scratch;
    const fs::path& dir = scratch.dir;
    FinishedTutorialIn(dir);
    const std::string typed = Write(dir / "typed.txt",
                                    "at 5.5 press Canvas/BeginUI/signPanel(Clone)/card/commonButton\n"
                                    "at 6 press Canvas/developer/inputField\n"
                                    "at 6.2 type 25\n"
                                    "at 6.4 press Canvas/developer/ChangeHeroLv\n"
                                    "at 6.6 quit\n");
    const Outcome r = RunSim("--lang en --data-dir " + dir.string() + " --script " + typed + " --dump-ui " + (dir / "ui.json").string());
    ASSERT_EQ(r.status, 0) << r.out;
    const nlohmann::json ui = nlohmann::json::parse(Read(dir / "ui.json"));
    bool told = false;
    for (const nlohmann::json& o : ui["objects"])
        told = told || (o.contains("text") && o["text"] == "Please restart the game!");
    EXPECT_TRUE(told) << "the field's notice";
}

TEST(SimRun, BadScriptLinesAreUsageErrorsNamingTheLine) {
    const Scratch scratch;
    const fs::path& dir = scratch.dir;
    const std::string key = Write(dir / "key.txt", "at 1 key spcae down\n");
    const std::string verb = Write(dir / "verb.txt", "\nat 1 jump\n");
    const std::string type = Write(dir / "type.txt", "at 1 type\n");
    RunCases({
        {"a key with no name", "--script " + key, 2, key + ":1: \"spcae\" is not a key name"},
        {"an unknown action", "--script " + verb, 2, verb + ":2: unknown action \"jump\""},
        {"nothing to type", "--script " + type, 2, type + ":1: type takes one word of text"},
        {"no file", "--script " + (dir / "none.txt").string(), 2, "none.txt: cannot be read"},
    });
}

TEST(SimRun, DataThatCannotBeUsedIsOneMessageAndStatusThree) {
    const Scratch scratch;
    const fs::path& dir = scratch.dir;
    const char* shipped = std::getenv("RINGHOLD_DATA_DIR");
    ASSERT_NE(shipped, nullptr);
    fs::copy(shipped, dir / "moon", fs::copy_options::recursive);
    std::string stages = Read(dir / "moon/Configs/Stages.json");
    stages.replace(stages.find("cityBattle"), 10, "moonBattle");
    Write(dir / "moon/Configs/Stages.json", stages);
    fs::create_directories(dir / "bare");
    RunCases({
        {"a map that does not exist", "--assets " + (dir / "moon").string(), 3,
         "Configs/Stages: stageArray[0].stageMap: no battle scene \"moonBattle\" (the maps are cityBattle, lavaBattle, snowBattle, woodBattle)"},
        {"no folder", "--assets " + (dir / "none").string(), 3, "the data folder \"" + (dir / "none").string() + "\" does not exist"},
        {"no tables in it", "--assets " + (dir / "bare").string(), 3, "holds no Configs folder"},
    });
    const Outcome none = RunSim("--assets " + (dir / "none").string());
    EXPECT_FALSE(Says(none, "cannot read")) << "one message, not one per table:\n" << none.out;
}

TEST(SimRun, AStagePastTheTableSaysThatTheLastStageIsPlayed) {
    const Outcome r = RunSim("--stage 999 --seconds 3");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(Says(r, "stage index 999 is past the last stage (index ")) << r.out;
    EXPECT_TRUE(Says(r, "): the last stage is played")) << r.out;
}

// The simulator's examples in README.md, as written, in a fresh folder: its play.txt and every
// command line but the balance tables (a benchmark's worth each) and the player bot's days (its
// day is integration_player_day).
TEST(SimRun, TheReadmeExamplesRunAsWritten) {
    const Scratch scratch;
    const fs::path& dir = scratch.dir;
    std::istringstream readme(Read(fs::path(RINGHOLD_SOURCE_DIR) / "README.md"));
    std::string script;
    std::vector<std::string> commands;
    bool inScript = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.find("This `play.txt`") != std::string::npos) inScript = true;
        if (inScript && line.rfind("    at ", 0) == 0) script += line.substr(4) + "\n";
        if (inScript && !script.empty() && line.empty()) inScript = false;
        if (line.rfind("    build/bin/ringhold-sim ", 0) == 0 && line.find("--balance") == std::string::npos &&
            line.find("--days") == std::string::npos)
            commands.push_back(line.substr(std::string("    build/bin/ringhold-sim ").size()));
    }
    ASSERT_NE(script.find("quit"), std::string::npos) << "README.md shows play.txt";
    ASSERT_GE(commands.size(), 3u);
    Write(dir / "play.txt", script);
    for (const std::string& args : commands) {
        SCOPED_TRACE(args);
        const Outcome r = RunProgram("ringhold-sim", args, dir);
        EXPECT_EQ(r.status, 0) << r.out;
        if (args.find("play.txt") != std::string::npos) {
            EXPECT_TRUE(Says(r, "tutorial: the gun first boiled over")) << r.out;
        }
    }
    EXPECT_TRUE(fs::exists(dir / "ui.json"));
}

TEST(SimRun, BadNumbersAndHelpTextsArePlain) {
    struct Text {
        const char* program;
        const char* args;
        int status;
        const char* says;
    };
    const Text cases[] = {
        {"ringhold-sim", "--stage -1", 2, "--stage: expected a whole number of 0 or more, found -1"},
        {"ringhold-sim", "--stage abc", 2, "--stage: expected a whole number, found \"abc\""},
        {"ringhold-sim", "--stage 3000000000", 2, "--stage: \"3000000000\" is too large a number"},
        {"ringhold-sim", "--seconds 0", 2, "--seconds: expected a number above 0, found 0"},
        {"ringhold-sim", "--seconds 0x10", 2, "--seconds: expected a number, found \"0x10\""},
        {"ringhold-sim", "--seconds +5", 2, "--seconds: expected a number, found \"+5\""},
        {"ringhold-sim", "--seconds 5s", 2, "--seconds: expected a number, found \"5s\""},
        {"ringhold-sim", "--seconds 1e999", 2, "--seconds: expected a number, found \"1e999\""},
        {"ringhold-sim", "--balance-weapon 7", 2, "--balance-weapon: expected a whole number from 0 to 3, found 7"},
        {"ringhold", "--stage -1", 2, "--stage: expected a whole number of 0 or more, found -1"},
        {"ringhold", "--frames 0", 2, "--frames: expected a whole number of 1 or more, found 0"},
        {"ringhold", "--help", 0, "  --no-sound                  play no sound"},
        // The script syntax with one example of each action, and the exit statuses.
        {"ringhold-sim", "--help", 0, "at 9 press Canvas/home/BeginButtonClick"},
        {"ringhold-sim", "--help", 0, "at 12 down 770 360"},
        {"ringhold-sim", "--help", 0, "at 12.5 drag 800 380"},
        {"ringhold-sim", "--help", 0, "at 20 up 800 380"},
        {"ringhold-sim", "--help", 0, "at 21 key space down"},
        {"ringhold-sim", "--help", 0, "at 30 clock +3h"},
        {"ringhold-sim", "--help", 0, "at 40 quit"},
        {"ringhold-sim", "--help", 0, "  4  --until was not reached"},
    };
    for (const Text& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.args);
        const Outcome r = RunProgram(c.program, c.args);
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_TRUE(Says(r, c.says)) << r.out;
        for (const char* noise : {"1.797", "179769", "{false}", "not in range"}) EXPECT_FALSE(Says(r, noise)) << r.out;
    }
}

// A table row that names a template the content lacks, or a skill row the skills cannot use,
// stops the start: status 3 and a message naming the table, the row and the field.
TEST(SimRun, ARowTheGameCannotUseStopsTheStart) {
    const char* shipped = std::getenv("RINGHOLD_DATA_DIR");
    ASSERT_NE(shipped, nullptr);
    struct Case {
        const char* table;
        const char* array;
        int row;
        const char* field;
        nlohmann::json value;
        const char* says;
    };
    const Case cases[] = {
        {"Hero", "heroArray", 4, "model", "hero404", "Configs/Hero: heroArray[4].model: no template \"HeroModel/hero404\""},
        {"Skills", "skillArray", 88, "DownRate", 1.2, "Configs/Skills: skillArray[88].DownRate: expected at least 0 and below 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        TempFolder folder;
        const std::filesystem::path& dir = folder.path;
        std::filesystem::copy(shipped, dir / "data", std::filesystem::copy_options::recursive);
        const std::filesystem::path file = dir / "data/Configs" / (std::string(c.table) + ".json");
        nlohmann::json table = nlohmann::json::parse(std::ifstream(file));
        table[c.array][c.row][c.field] = c.value;
        std::ofstream(file) << table.dump();

        const Outcome r = RunSim("--assets " + (dir / "data").string() + " --data-dir " + (dir / "player").string() + " --stage 0 --seconds 5");
        EXPECT_EQ(r.status, 3) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace rh
