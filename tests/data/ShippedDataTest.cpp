// The game's own data: every shipped table loads through the game's loaders and keeps every rule
// the code relies on, and every Chinese text the game can show has an English pair.
#include <gtest/gtest.h>

#include <filesystem>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/GameDate.h"
#include "game/core/TableChecks.h"
#include "game/core/UIText.h"
#include "tests/harness/Harness.h"

namespace rh {
namespace {

bool HasChinese(std::string_view s) {
    // Every CJK ideograph and CJK punctuation mark starts with a lead byte of 0xE3 to 0xE9 in UTF-8.
    for (unsigned char c : s)
        if (c >= 0xE3 && c <= 0xE9) return true;
    return false;
}

// What has no pair, each with where it was found, one per line.
std::string Untranslated(const std::vector<std::pair<std::string, std::string>>& found) {
    const TranslationManager& table = GameDate::Instance().translationManager;
    std::set<std::string> known;
    for (const TranslationTable& row : table.translationArray) known.insert(row.CN);
    std::string out;
    std::set<std::string> seen;
    for (const auto& [text, where] : found)
        if (HasChinese(text) && !known.count(text) && seen.insert(text).second) out += "\"" + text + "\" (" + where + ")\n";
    return out;
}

class ShippedData : public ::testing::Test {
protected:
    ShippedData() {
        // The first load of a fresh store only creates the record; the second loads the tables,
        // as happens when the first scene's controller starts.
        GameDate::Instance().LoadInfor();
        // Past the tutorial: the menu sends a player whose tutorial is not over back to it.
        GameDate::Instance().date.newHandTeacherNum = 0.0f;
        GameDate::Instance().SaveInfor();
    }
    Harness h{EnglishDevice()};

    static HarnessOptions EnglishDevice() {
        HarnessOptions o;
        o.language = "en";
        return o;
    }
};

TEST_F(ShippedData, EveryTableLoadsAndKeepsEveryRule) {
    EXPECT_EQ(JoinProblems(CheckConfigTables(), 1000), "");
}

TEST_F(ShippedData, EveryChineseTextOfTheTablesHasAPair) {
    const GameDate& d = GameDate::Instance();
    std::vector<std::pair<std::string, std::string>> found;
    auto add = [&](const std::string& text, const std::string& where) { found.emplace_back(text, where); };
    for (size_t i = 0; i < d.partners.partnerArray.size(); ++i) {
        const Partner& p = d.partners.partnerArray[i];
        add(p.partnerName, "Configs/Partners row " + std::to_string(i) + " partnerName");
        add(p.dec, "Configs/Partners row " + std::to_string(i) + " dec");
    }
    for (size_t i = 0; i < d.skills.skillArray.size(); ++i) {
        add(d.skills.skillArray[i].name, "Configs/Skills row " + std::to_string(i) + " name");
        add(d.skills.skillArray[i].des, "Configs/Skills row " + std::to_string(i) + " des");
    }
    for (size_t i = 0; i < d.weapons.weapArray.size(); ++i) {
        const Weapon& w = d.weapons.weapArray[i];
        add(w.name, "Configs/Weapons row " + std::to_string(i) + " name");
        add(w.describe, "Configs/Weapons row " + std::to_string(i) + " describe");
        add(w.unlockText, "Configs/Weapons row " + std::to_string(i) + " unlockText");
    }
    for (size_t i = 0; i < d.equips.euipArray.size(); ++i)
        add(d.equips.euipArray[i].name, "Configs/Equips row " + std::to_string(i) + " name");
    for (size_t i = 0; i < d.stages.stageArray.size(); ++i)
        add(d.stages.stageArray[i].stageName, "Configs/Stages row " + std::to_string(i) + " stageName");
    EXPECT_EQ(Untranslated(found), "");
}

// Texts the code hands to the look-up itself: literal arguments of GetText and Tips anywhere in
// the game and its content, and the ones the core builds (CoreLookedUpTexts).
TEST_F(ShippedData, EveryTextTheCodeLooksUpHasAPair) {
    std::vector<std::pair<std::string, std::string>> found;
    for (std::string_view t : CoreLookedUpTexts()) found.emplace_back(std::string(t), "game/core");
    const std::regex call(R"re((?:GetText|Tips)\(\s*"((?:[^"\\]|\\.)*)")re");
    for (const char* area : {"game", "content"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(RINGHOLD_SOURCE_DIR) / area)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream ss;
            ss << in.rdbuf();
            std::string source = ss.str();
            for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
                found.emplace_back((*it)[1].str(), std::filesystem::relative(entry.path(), RINGHOLD_SOURCE_DIR).string());
        }
    EXPECT_EQ(Untranslated(found), "");
}

// Every text marked for translation (UIText) in every scene and every template, shown or not.
TEST_F(ShippedData, EveryMarkedTextOfEveryLayoutHasAPair) {
    std::vector<std::pair<std::string, std::string>> found;
    auto collect = [&](GameObject* root, const std::string& where) {
        for (Text* text : root->GetComponentsInChildren<Text>(true))
            if (text->GetComponent<UIText>()) found.emplace_back(text->text, where + ": " + WidgetPath(text->gameObject()));
    };
    for (const std::string& scene : SceneManager::RegisteredNames()) {
        // A scene's own loads (the loading scene's) may run first; they take at most two seconds.
        SceneManager::LoadScene(scene);
        ASSERT_TRUE(h.RunUntilScene(scene, 5.0)) << scene << " never became active; history: " << fmt::format("{}", fmt::join(SceneManager::History(), ", "));
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) collect(root, "scene " + scene);
    }
    GameObject* holder = GameObject::Create("holder");
    holder->SetActive(false);   // templates are built without running their behaviour
    for (const std::string& path : Resources::PrefabPaths())
        if (GameObject* copy = Instantiate(*Resources::Load(path), holder->transform())) collect(copy, "template " + path);
    EXPECT_GT(found.size(), 10u) << "no marked texts found: are the layouts registered?";
    EXPECT_EQ(Untranslated(found), "");
}

}  // namespace
}  // namespace rh
