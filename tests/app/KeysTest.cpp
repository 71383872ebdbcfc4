// The player's keys: the file's lines read over the defaults, every line that cannot be used named
// with its number while its action keeps its defaults, the file written with the defaults on a
// first start, and a key reaching the game as its actions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/Keys.h"
#include "engine/core/Engine.h"
#include "engine/render/KeyBindings.h"
#include "engine/ui/Input.h"

namespace rh::test {
namespace {

using Keys = std::vector<std::string>;

// Looks the action up by a linear search of the table. An action that is missing comes back as a
// single marker holding its name, so a comparison with real keys fails and prints which action was
// absent.
Keys KeysIn(const KeyTable& t, const std::string& action) {
    for (const auto& [a, keys] : t.keys)
        if (a == action) return keys;
    return {"<no " + action + ">"};
}

TEST(KeyFile, LinesAreReadOverTheDefaults) {
    struct Case {
        const char* name;
        const char* text;
        const char* action;
        Keys keys;
    };
    // Each row's text is read as a whole file and has to be free of problems, so a row with an
    // unusable line belongs in the next test. The first row's empty text shows the bare defaults.
    const Case cases[] = {
        {"the defaults", "", "fire", {"space"}},
        {"a key of one's own", "bomb = n", "bomb", {"n"}},
        {"several keys, any case", "skill1 = 1, Q", "skill1", {"1", "q"}},
        {"comments, blanks and Windows line ends", "# mine\r\n\r\n  pause = p   # not Esc\r\n", "pause", {"p"}},
        {"another action keeps its keys", "bomb = n", "skill2", {"2"}},
        {"full screen on a function key", "fullscreen = f10", "fullscreen", {"f10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyTable t = ReadKeys(c.text);
        // The message is streamed only when the expectation fails, so front() is not reached on an
        // empty list.
        EXPECT_TRUE(t.problems.empty()) << t.problems.front();
        EXPECT_EQ(KeysIn(t, c.action), c.keys);
    }
    EXPECT_TRUE(ReadKeys(DefaultKeysText()).problems.empty()) << "the written file reads back as it is";
    EXPECT_EQ(ReadKeys(DefaultKeysText()).keys, DefaultKeys().keys);
}

TEST(KeyFile, EveryLineThatCannotBeUsedIsNamedAndItsActionKeepsItsDefaults) {
    // The literals join into one text, so a line's place here is the number its problem carries.
    const KeyTable t = ReadKeys(
        "bomb n\n"            // 1: no "="
        "jump = j\n"          // 2: no such action
        "skill3 = bb\n"       // 3: no such key
        "fire =\n"            // 4: no key
        "skill2 = 2,,3\n"     // 5: an empty key
        "bomb = m\n"          // 6: fine
        "bomb = k\n");        // 7: the bomb's keys a second time
    const std::vector<std::string> expected = {
        "line 1: \"bomb n\": expected \"action = key\"",
        "line 2: \"jump = j\": the game has no action \"jump\" (its actions: fire, bomb, skill1, skill2, skill3, skill4, skill5, pause, fullscreen)",
        "line 3: \"skill3 = bb\": \"bb\" is no key the game knows; skill3 keeps 3",
        "line 4: \"fire =\": no key; fire keeps space",
        "line 5: \"skill2 = 2,,3\": an empty key in the list; skill2 keeps 2",
        "line 7: \"bomb = k\": bomb was given its keys above; this line is left out",
    };
    EXPECT_EQ(t.problems, expected);
    EXPECT_EQ(KeysIn(t, "skill3"), Keys{"3"});
    EXPECT_EQ(KeysIn(t, "fire"), Keys{"space"});
    EXPECT_EQ(KeysIn(t, "skill2"), Keys{"2"});
    EXPECT_EQ(KeysIn(t, "bomb"), Keys{"m"});
}

class KeyFolder : public ::testing::Test {
protected:
    // Tests of one process share the folder, so each begins without it; removing a folder that
    // does not exist is no error.
    void SetUp() override { std::filesystem::remove_all(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Returns an empty string when the file cannot be opened.
    std::string Read() const {
        std::ifstream in(dir / kKeysFile);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ringhold-keys-" + std::to_string(::getpid()));
    Engine engine;
};

TEST_F(KeyFolder, AFirstStartWritesTheDefaults) {
    EXPECT_EQ(LoadKeyFile(dir), "");
    EXPECT_EQ(Read(), DefaultKeysText());
    // Stops the test on a null pointer before the next line dereferences it.
    ASSERT_NE(KeyBindings::Get().KeysOf("fire"), nullptr);
    EXPECT_EQ(*KeyBindings::Get().KeysOf("fire"), Keys{"space"});
    EXPECT_EQ(LoadKeyFile(dir), "") << "and reads them back";
}

TEST_F(KeyFolder, ThePlayersKeysAreUsedAndOneWarningNamesTheLinesThatAreNot) {
    // SetUp removed the folder, and an ofstream does not create missing directories.
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadKeyFile reads it.
    std::ofstream(dir / kKeysFile) << "bomb = n\nskill1 = one\npause = p, escape\nfire = \n";
    const std::string warning = LoadKeyFile(dir);
    EXPECT_NE(warning.find((dir / kKeysFile).string() + ": 2 lines that cannot be used"), std::string::npos) << warning;
    EXPECT_NE(warning.find("line 2: \"skill1 = one\""), std::string::npos) << warning;
    EXPECT_NE(warning.find("line 4: \"fire =\""), std::string::npos) << warning;
    const KeyBindings& keys = KeyBindings::Get();
    EXPECT_EQ(*keys.KeysOf("bomb"), Keys{"n"});
    EXPECT_EQ(*keys.KeysOf("skill1"), Keys{"1"});
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(*keys.KeysOf("pause"), (Keys{"p", "escape"}));
    EXPECT_EQ(*keys.KeysOf("fire"), Keys{"space"});
    EXPECT_EQ(Read(), "bomb = n\nskill1 = one\npause = p, escape\nfire = \n") << "the player's file is left as it is";
}

TEST_F(KeyFolder, AKeyReachesTheGameAsEveryActionItIsAKeyOf) {
    // Both actions share p, while fire is not mentioned and so keeps space, which is why it stays
    // unpressed below.
    InstallKeys(ReadKeys("pause = p\nbomb = p"));
    // Fed as "P" but asked for as "p": the case of a key's name must not matter.
    FeedKey("P", true);
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetKeyDown("p"));
    EXPECT_TRUE(Input::GetButtonDown("pause"));
    EXPECT_TRUE(Input::GetButtonDown("bomb"));
    EXPECT_FALSE(Input::GetButton("fire"));
    // The release is fed after the press has had a frame of its own, so the next frame reports it
    // as the button going up.
    FeedKey("p", false);
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetButtonUp("pause"));
}

}  // namespace
}  // namespace rh::test
