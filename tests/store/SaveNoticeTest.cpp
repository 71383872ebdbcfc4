// The player is told when progress cannot be saved: once when the store's writes start failing
// (not in the boot or loading scene, which show no notices), once more when saving works again,
// and again if it fails after that. Played through the harness on a folder whose store refuses
// every write with a trigger, as a full disk or a locked file would.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/GameDate.h"
#include "game/core/IMessage.h"
#include "game/core/Messages.h"
#include "game/core/SaveNotice.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "tests/harness/Harness.h"

namespace rh {
namespace {

// Every notice text shown, in order.
struct Notices : Component, IMessage {
    std::vector<std::string> shown;
    void message(const s_message& m) override {
        if (m.m_type == msg::kInforShow) shown.push_back(Sys::Instance().showInforStr);
    }
};

void Sql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST(SaveNotice, ToldOnceWhenSavingFailsAndAgainWhenItWorks) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ringhold-notice-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "prefs.sqlite3";
    Sql(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
              "CREATE TRIGGER refuseNew BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;"
              "CREATE TRIGGER refuseChange BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    {
        HarnessOptions options;
        options.dataDir = dir;
        Harness h(options);
        h.ExpectErrorLine("could not save preference");
        h.ExpectErrorLine("the player's record could not be saved");
        auto* notices = GameObject::Create("notices")->AddComponent<Notices>();
        DontDestroyOnLoad(notices->gameObject());
        cmessage_center::instance()->add_handle(notices);
        h.Boot();
        ASSERT_TRUE(h.RunUntilScene("teacher", 30.0)) << h.ActiveScene();   // the first save failed at boot
        h.Step(3);
        EXPECT_EQ(notices->shown, std::vector<std::string>{SaveNotice::kCannotSave});

        GameDate& game = GameDate::Instance();
        game.DateNumChange(4, 0, 0.0);   // fails again: no second notice
        h.Step(3);
        EXPECT_EQ(notices->shown.size(), 1u);

        Sql(file, "DROP TRIGGER refuseNew; DROP TRIGGER refuseChange;");
        game.DateNumChange(4, 0, 0.0);
        h.Step(3);
        Sql(file, "CREATE TRIGGER refuseChange BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        game.DateNumChange(4, 0, 0.0);
        h.Step(3);
        EXPECT_EQ(notices->shown, (std::vector<std::string>{SaveNotice::kCannotSave, SaveNotice::kSavedAgain, SaveNotice::kCannotSave}));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rh
