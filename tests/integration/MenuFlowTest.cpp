// The interim menu and tutorial card, played from launch as a player would: a first start opens
// the tutorial card, whose button goes to the menu and leaves the tutorial value alone; the menu
// shows the furthest unlocked stage and its start button opens that stage's battle; a battle
// won goes back to the menu, which then offers the next stage; the language button redraws the
// menu in the other language.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/bots/BattleBots.h"
#include "content/battle/BattleUi.h"
#include "content/battle/Presentation.h"
#include "content/menu/MenuContent.h"
#include "content/shop/ShopContent.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/battle/RedGunShow.h"
#include "game/core/Date.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/KeepString.h"
#include "game/core/SoundList.h"
#include "tests/harness/Harness.h"

namespace rh {
namespace {

std::string TextAt(Harness& h, const std::string& path) {
    GameObject* go = h.Find(path);
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
}

std::string Caption(Harness& h, const std::string& button) { return TextAt(h, button + "/caption"); }

// The record as the store holds it now.
Date Stored() { return DateFromJson(PlayerPrefs::GetString(KeepString::keepStr)).date; }

void Save(const Date& d) { PlayerPrefs::SetString(KeepString::keepStr, DateToJson(d)); }

// The battle's overheat gauge is on screen.
bool GaugeShown() {
    Transform* effects = GameParentManager::effectParent.get();
    if (!effects) return false;
    for (Transform* child : effects->children())
        if (const RedGunShow* show = child->gameObject()->GetComponent<RedGunShow>())
            if (const GameObject* bar = show->redGunShow.get(); bar && bar->activeInHierarchy()) return true;
    return false;
}

bool MenuMusicPlays() {
    const auto& h = AudioMixer::Get().history();
    return std::any_of(h.begin(), h.end(), [](const PlayedSound& p) { return p.clip == SoundNumber(Sound::MusicTheme) && p.loop; });
}

TEST(InterimMenu, TheSavedProgressChoosesTheStageTheStartButtonOpens) {
    struct Case {
        const char* name;
        std::optional<int> maxLv;   // none: a first start with an empty store
        const char* stageText;      // the menu's stage card
        int plays;                  // the stage index the start button opens
    };
    const Case cases[] = {
        {"first start, through the tutorial card", std::nullopt, "第1关", 0},
        {"two stages cleared", 2, "第3关", 2},
        {"a record past the stage table plays the last stage", 5000, "第80关", 79},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        if (c.maxLv) {
            Date d;
            d.UUID = "player";
            d.language = 1;
            d.newHandTeacherNum = 0;
            d.maxLv = *c.maxLv;
            Save(d);
        }
        h.Boot();
        if (!c.maxLv) {
            ASSERT_TRUE(h.RunUntilScene("teacher", 10));
            ASSERT_NE(h.Find(content::kTutorialCard), nullptr);
            ASSERT_TRUE(h.Press(content::kTutorialOkButton).ok);
        }
        ASSERT_TRUE(h.RunUntilScene("beingUI", 10));
        h.Step();
        EXPECT_EQ(TextAt(h, content::kMenuStageText), c.stageText);
        EXPECT_TRUE(MenuMusicPlays());

        ASSERT_TRUE(h.Press(content::kMenuStartButton).ok);
        const std::string battle = GameDate::Instance().stages.stageArray[static_cast<size_t>(c.plays)].stageMap;
        ASSERT_TRUE(h.RunUntilScene(battle, 5));
        EXPECT_EQ(Stored().nowLv, c.plays);
        EXPECT_EQ(Stored().newHandTeacherNum, c.maxLv ? 0.0f : 1.0f);   // the card leaves the tutorial to come
        const std::vector<std::string> tail(SceneManager::History().end() - 4, SceneManager::History().end());
        EXPECT_EQ(tail, (std::vector<std::string>{"beginLoading", "beingUI", "beginLoading", battle}));
    }
}

// Until the real tutorial exists, a player who went on from the tutorial card fights the stages
// with the tutorial still to come: the battle counts and shows as always (stage 2 has a group,
// whose members count apart; the fighter reads the overheat gauge).
TEST(InterimMenu, BattlesWonBeforeTheTutorialComeBackToTheMenuWithTheNextStage) {
    struct Case {
        const char* name;
        int maxLv;
        const char* next;
    };
    for (const Case& c : {Case{"stage 1", 0, "第2关"}, Case{"stage 2, with a group", 1, "第3关"}}) {
        SCOPED_TRACE(c.name);
        Harness h;
        if (c.maxLv > 0) {
            Date d;
            d.UUID = "player";
            d.language = 1;
            d.maxLv = c.maxLv;   // the tutorial value stays 1, as a new record has it
            Save(d);
        }
        h.Boot();
        ASSERT_TRUE(h.RunUntilScene("teacher", 10));
        ASSERT_TRUE(h.Press(content::kTutorialOkButton).ok);
        ASSERT_TRUE(h.RunUntilScene("beingUI", 10));
        ASSERT_TRUE(h.Press(content::kMenuStartButton).ok);
        ASSERT_TRUE(h.RunUntilScene("cityBattle", 5));

        // The fighter plays it out and collects on the game-over panel, which leaves for the menu.
        auto bot = sim::MakeFighterBot();
        bool gaugeShown = false;
        const bool back = h.RunUntil(
            [&] {
                bot->Frame();
                gaugeShown = gaugeShown || GaugeShown();
                return h.ActiveScene() == "beingUI";
            },
            240);
        bot.reset();
        ASSERT_TRUE(back) << "still in " << h.ActiveScene();
        h.Step();
        EXPECT_TRUE(gaugeShown);
        EXPECT_EQ(Stored().maxLv, c.maxLv + 1);
        EXPECT_EQ(TextAt(h, content::kMenuStageText), c.next);
        EXPECT_EQ(Stored().newHandTeacherNum, 1.0f);
    }
}

// The first start reads the record and the tables as soon as the card is made (the first load
// of a first run only creates the record), so both screens speak the device's language at once.
TEST(InterimMenu, AFirstStartSpeaksTheDeviceLanguage) {
    struct Case {
        const char* device;
        const char* ok;
        const char* start;
    };
    for (const Case& c : {Case{"zh", "确定", "开始战斗"}, Case{"en", "OK", "Fight"}}) {
        SCOPED_TRACE(c.device);
        HarnessOptions options;
        options.language = c.device;
        Harness h(options);
        h.Boot();
        ASSERT_TRUE(h.RunUntilScene("teacher", 10));
        EXPECT_EQ(Caption(h, content::kTutorialOkButton), c.ok);
        ASSERT_TRUE(h.Press(content::kTutorialOkButton).ok);
        ASSERT_TRUE(h.RunUntilScene("beingUI", 10));
        EXPECT_EQ(Caption(h, content::kMenuStartButton), c.start);
    }
}

TEST(InterimMenu, TheLanguageButtonSwitchesAndSavesTheLanguage) {
    Harness h;   // a Chinese device
    h.Boot();
    ASSERT_TRUE(h.RunUntilScene("teacher", 10));
    EXPECT_EQ(Caption(h, content::kTutorialOkButton), "确定");
    ASSERT_TRUE(h.Press(content::kTutorialOkButton).ok);
    ASSERT_TRUE(h.RunUntilScene("beingUI", 10));
    h.Step();
    struct Look {
        int language;
        const char* start;
        const char* stage;
        const char* shown;
    };
    const Look chinese{1, "开始战斗", "第1关", "中文"};
    const Look english{2, "Fight", "Stage 1", "English"};
    for (const Look& now : {chinese, english, chinese}) {
        SCOPED_TRACE(now.shown);
        EXPECT_EQ(Stored().language, now.language);
        EXPECT_EQ(Caption(h, content::kMenuStartButton), now.start);
        EXPECT_EQ(TextAt(h, content::kMenuStageText), now.stage);
        EXPECT_EQ(TextAt(h, content::kMenuLanguageText), now.shown);
        ASSERT_TRUE(h.Press(content::kMenuLanguageButton).ok);
    }
}

// The top bar's shop button opens the shop over the menu.
TEST(InterimMenu, TheShopButtonOpensTheShop) {
    Harness h;
    Date d;
    d.UUID = "player";
    d.language = 1;
    d.newHandTeacherNum = 0;
    Save(d);
    h.Boot();
    ASSERT_TRUE(h.RunUntilScene("beingUI", 10));
    ASSERT_TRUE(h.Press(std::string("Canvas/") + content::kTopBarShopButton).ok);
    h.Step();   // the bus delivers "shopOpen"
    EXPECT_NE(h.Find(std::string("Canvas/BeginUI/") + content::kShopPanel), nullptr);
    EXPECT_EQ(h.ActiveScene(), "beingUI");
}

}  // namespace
}  // namespace rh
