// ringhold-sim as a person runs it: a bot stopped by the time limit in the middle of a fight (its
// finger still on the joystick) ends the run cleanly with its report.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/engine/platform/TempFolder.h"

namespace rh {
namespace {

struct Outcome {
    int status = -1;
    std::string out;
};

Outcome RunSim(const std::string& args) {
    const char* bin = std::getenv("RINGHOLD_BIN_DIR");
    if (!bin) return {-1, "RINGHOLD_BIN_DIR names the folder of the built programs"};
    const std::string cmd = (std::filesystem::path(bin) / "ringhold-sim").string() + " " + args + " 2>&1";
    Outcome r;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return r;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe.get())) r.out += buffer;
    const int raw = pclose(pipe.release());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST(SimRun, ATimeLimitInTheMiddleOfAFightEndsTheRunWithItsReport) {
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"--bot fighter --stage 0 --seconds 10", "scenes: beginLoading -> cityBattle"},
        {"--bot fighter --seconds 12", "beingUI -> beginLoading -> cityBattle"},   // from launch, through the menu
        {"--bot idle --stage 0 --seconds 10", "scenes: beginLoading -> cityBattle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome r = RunSim(c.args);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
}

// A table row that names a template the content lacks stops the start: status 3 and a message
// naming the table, the row and the field.
TEST(SimRun, ARowNamingAMissingTemplateStopsTheStart) {
    const char* shipped = std::getenv("RINGHOLD_DATA_DIR");
    ASSERT_NE(shipped, nullptr);
    TempFolder folder;
    const std::filesystem::path& dir = folder.path;
    std::filesystem::copy(shipped, dir / "data", std::filesystem::copy_options::recursive);
    const std::filesystem::path heroes = dir / "data/Configs/Hero.json";
    nlohmann::json table = nlohmann::json::parse(std::ifstream(heroes));
    table["heroArray"][4]["model"] = "hero404";
    std::ofstream(heroes) << table.dump();

    const Outcome r = RunSim("--assets " + (dir / "data").string() + " --data-dir " + (dir / "player").string() + " --stage 0 --seconds 5");
    EXPECT_EQ(r.status, 3) << r.out;
    EXPECT_NE(r.out.find("Configs/Hero: heroArray[4].model: no template \"HeroModel/hero404\""), std::string::npos) << r.out;
}

}  // namespace
}  // namespace rh
