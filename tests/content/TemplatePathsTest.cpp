// Every template path the game and the content name is registered by the content, once. A path
// is named where it is used, as one string literal ("little/雷击受击"); paths made from table
// data (a stage's born effect, a hero's model) are checked at start-up with the other data rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "content/Content.h"
#include "engine/assets/Resources.h"
#include "tests/game/core/CoreFixture.h"

namespace rh::test {
namespace {

// The first segments of the registered paths ("little", "ui", ...), case-folded.
std::set<std::string> RegisteredRoots() {
    std::set<std::string> roots;
    for (const std::string& path : Resources::PrefabPaths())
        if (size_t slash = path.find('/'); slash != std::string::npos) roots.insert(path.substr(0, slash));
    return roots;
}

struct Named {
    std::string path;
    std::string where;   // file:line
};

// `line` without its comment (a "//" outside string literals).
std::string Code(const std::string& line) {
    bool inString = false;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        if (line[i] == '\\' && inString) ++i;
        else if (line[i] == '"') inString = !inString;
        else if (!inString && line[i] == '/' && line[i + 1] == '/') return line.substr(0, i);
    }
    return line;
}

// String literals of the sources under `area` that are a whole path under one of `roots`; a
// literal that is the start of a path joined at run time ("little/bulletFather" + n) is not one.
// A panel opened by its name (Sys::CreatePanel("cardPanel", ...), and the menu's openers around
// it) names "UI/" + that name.
std::vector<Named> NamedPaths(const std::string& area, const std::set<std::string>& roots) {
    const std::regex panel(R"re((?:CreatePanel|OpenTabPanel|OpenOverMenu)\(\s*"([^"]+)")re");
    const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)"(\s*\+)?)re");
    std::vector<Named> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(RINGHOLD_SOURCE_DIR) / area)) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string code = Code(line);
            const std::string where = std::filesystem::relative(entry.path(), RINGHOLD_SOURCE_DIR).string() + ":" + std::to_string(number);
            for (std::sregex_iterator it(code.begin(), code.end(), panel), end; it != end; ++it)
                found.push_back({"UI/" + (*it)[1].str(), where});
            for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it) {
                const std::string text = (*it)[1].str();
                const size_t slash = text.find('/');
                if (slash == std::string::npos || text.back() == '/' || (*it)[2].matched) continue;
                if (!roots.count(Resources::Key(text.substr(0, slash)))) continue;
                if (text.find_first_of("{}\\") != std::string::npos) continue;          // a message that quotes a path
                found.push_back({text, where});
            }
        }
    }
    return found;
}

// Named by a service of the game whose users are still to come; their content registers it.
const std::set<std::string> kComing = {};

class TemplatePaths : public CoreTest {};

TEST_F(TemplatePaths, EveryPathTheCodeNamesIsRegistered) {
    content::RegisterAll();
    const std::set<std::string> roots = RegisteredRoots();
    ASSERT_TRUE(roots.count("little") && roots.count("ui")) << "is the content registered?";
    size_t checked = 0;
    std::string missing;
    for (const char* area : {"game", "content"})
        for (const Named& n : NamedPaths(area, roots)) {
            ++checked;
            if (!Resources::Exists(n.path) && !kComing.count(n.path)) missing += "\"" + n.path + "\" (" + n.where + ")\n";
        }
    EXPECT_GT(checked, 40u) << "the scan found too few paths";
    EXPECT_EQ(missing, "");
    for (const std::string& path : kComing) EXPECT_FALSE(Resources::Exists(path)) << path << " is registered now: take it off kComing";
}

}  // namespace
}  // namespace rh::test
