/*
 * Registers prefabs, sprites and atlases under names, looks them up in another spelling of upper
 * and lower case, and reads text from a folder on disk. Failed look-ups are judged by what they
 * return and by the Log history, which a test clears first so that older messages cannot satisfy
 * its checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rh {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(ResourcesTest, PrefabsByPathWithoutRegardToCase) {
    Resources::Register("little/Enemy", Prefab{"", [](Transform* p) { return GameObject::Create("enemy", p); }});
    const Prefab* prefab = Resources::Load("LITTLE/enemy");
    ASSERT_NE(prefab, nullptr);
    // The prefab was registered with an empty name, so it takes the last part of its path as
    // spelled at registration: "little/Enemy" gives "Enemy", whatever case the look-up used.
    EXPECT_EQ(prefab->name, "Enemy");
    GameObject* go = Instantiate(*prefab);
    EXPECT_EQ(go->name, "Enemy(Clone)");
    EXPECT_TRUE(Resources::Exists("little/enemy"));
}

TEST_F(ResourcesTest, ASecondRegistrationNamesBothPlaces) {
    Log::ClearHistory();
    // Both Register calls must stay directly below, on consecutive lines, because the expected
    // messages are built from first and first + 1.
    const int first = __LINE__ + 1;
    Resources::Register("ui/panel", Prefab{"", [](Transform* p) { return GameObject::Create("a", p); }});
    Resources::Register("UI/Panel", Prefab{"", [](Transform* p) { return GameObject::Create("b", p); }});
    EXPECT_TRUE(Log::HistoryContains("ResourcesTest.cpp:" + std::to_string(first) + " and again at "));
    EXPECT_TRUE(Log::HistoryContains("ResourcesTest.cpp:" + std::to_string(first + 1) + ";"));
}

TEST_F(ResourcesTest, UnknownPathsAreReportedByName) {
    Log::ClearHistory();
    EXPECT_EQ(Resources::Load("little/nothing"), nullptr);
    EXPECT_TRUE(Log::HistoryContains("\"little/nothing\""));
    EXPECT_EQ(Resources::LoadSprite("UI/none"), nullptr);
    EXPECT_TRUE(Log::HistoryContains("\"UI/none\""));
    // A text file's caller names it with the reason (once: the loader itself stays quiet).
    std::string why;
    EXPECT_EQ(Resources::LoadText("Configs/Missing", &why), std::nullopt);
    EXPECT_EQ(why, "No such file or directory");
    EXPECT_FALSE(Log::HistoryContains("Configs/Missing"));
}

TEST_F(ResourcesTest, TextFromTheDataFolder) {
    // The process id keeps test programs running at the same time out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() / ("rh-res-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Configs");
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadText reads it.
    std::ofstream(dir / "Configs" / "Hero.json") << "{\"heroArray\": []}";
    Resources::SetDataFolder(dir);
    EXPECT_EQ(Resources::LoadText("Configs/Hero"), std::optional<std::string>("{\"heroArray\": []}"));
    std::filesystem::remove_all(dir);
}

TEST_F(ResourcesTest, SpritesAndAtlases) {
    auto coin = std::make_shared<Sprite>(Sprite{"UI/coin", {64, 64}, {}});
    Resources::RegisterSprite(coin);
    // Comparing the pointers shows that the very same sprite comes back, not an equal copy.
    EXPECT_EQ(Resources::LoadSprite("ui/COIN"), coin);
    SpriteAtlas atlas;
    atlas.name = "stage";
    atlas.Add(std::make_shared<Sprite>(Sprite{"chapter1", {}, {}}));
    Resources::RegisterAtlas(std::move(atlas));
    ASSERT_NE(Resources::LoadAtlas("Stage"), nullptr);
    EXPECT_NE(Resources::LoadAtlas("Stage")->GetSprite("Chapter1"), nullptr);
    EXPECT_EQ(Resources::LoadAtlas("Stage")->GetSprite("chapter9"), nullptr);
}

}  // namespace
}  // namespace rh
