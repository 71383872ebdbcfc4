// The menu's own panels in the menu scene: the stage map (pages, node order, markers, the
// question, confirming, cancelling, closing, the stage-map lesson) and the settings (marks,
// switches, the language).
#include <string>

#include "content/menu/MenuContent.h"
#include "game/core/AudioManager.h"
#include "game/core/AudioSourcePool.h"
#include "game/core/SoundList.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/GameParentManager.h"
#include "game/menus/SetPanel.h"
#include "game/menus/StageChoosePanel.h"
#include "game/services/Analytics.h"
#include "tests/game/menus/MenuFixture.h"

namespace rh::test {
namespace {

class StageMapTest : public MenuTest {
protected:
    StageChoosePanel* OpenMap(const Date& d = Record()) {
        OpenMenu(d);
        EXPECT_TRUE(h.Press(content::kMenuStageButton).ok);
        h.Step();
        GameObject* map = h.Find(content::kStageMap);
        return map ? map->GetComponent<StageChoosePanel>() : nullptr;
    }
    // Brings node `s` into the view, as the player's drag would.
    void ScrollTo(int s) {
        GameObject* node = h.Find(content::StageNodeButton(s));
        ASSERT_TRUE(node);
        auto* view = h.Find(content::kStageMap + std::string("/view"))->GetComponent<ScrollRect>();
        const int pages = static_cast<int>(h.Find(content::kStageMapPages)->transform()->childCount());
        view->SetNormalizedPosition({0, 1.0f - static_cast<float>(s / 10) / static_cast<float>(std::max(1, pages - 1))});
        h.Step();
    }
    static bool Child(GameObject* node, const char* child) {
        Transform* t = node->transform()->parent()->Find(child);
        return t && t->gameObject()->activeSelf();
    }
};

TEST_F(StageMapTest, NodesRunInPairsAcrossAPageAndOnePagePerChapter) {
    StageChoosePanel* map = OpenMap();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->bigStages.size(), 8u);   // 80 stages
    struct Case {
        int s;
        const char* node;   // its object, relative to the pages
    };
    for (Case c : {Case{0, "bigStage0/smallStage0"}, Case{1, "bigStage0/smallStagefan0"}, Case{2, "bigStage0/smallStage1"},
                   Case{9, "bigStage0/smallStagefan4"}, Case{10, "bigStage1/smallStage0"}, Case{79, "bigStage7/smallStagefan4"}}) {
        SCOPED_TRACE(c.s);
        const std::vector<Ref<Transform>>& nodes = map->smallStageNodes();
        ASSERT_EQ(nodes.size(), 80u);
        EXPECT_EQ(WidgetPath(nodes[static_cast<size_t>(c.s)]->gameObject()), std::string(content::kStageMapPages) + "/" + c.node);
    }
}

TEST_F(StageMapTest, MarkersAndLocksFollowTheFurthestStage) {
    struct Case {
        int maxLv;
        int replayable;   // stages before this one carry the replay marker
    };
    for (Case c : {Case{0, 0}, Case{12, 12}, Case{79, 79}}) {
        SCOPED_TRACE(c.maxLv);
        ASSERT_TRUE(OpenMap(Record([&](Date& d) { d.maxLv = c.maxLv; })));
        for (int s = 0; s < 80; ++s) {
            GameObject* button = h.Find(content::StageNodeButton(s), true);
            ASSERT_TRUE(button);
            EXPECT_EQ(Child(button, "restar"), s < c.replayable) << s;
            EXPECT_EQ(Child(button, "mask"), s > c.maxLv) << s;
        }
    }
}

TEST_F(StageMapTest, ChoosingAStageAsksAndSavesItConfirmingPlaysItCleanly) {
    StageChoosePanel* map = OpenMap();
    ASSERT_TRUE(map);
    ScrollTo(10);
    ASSERT_TRUE(h.Press(content::StageNodeButton(10)).ok);   // the first node of page 2
    h.Step();
    EXPECT_TRUE(Shown(content::kStageDialog));
    EXPECT_EQ(TextAt(content::kStageDialogText), "你确定开始挑战第11关吗？");
    EXPECT_EQ(Stored().nowLv, 10);

    // Cancelling keeps the choice.
    ASSERT_TRUE(h.Press(content::kStageCancel).ok);
    EXPECT_FALSE(Shown(content::kStageDialog));
    EXPECT_EQ(Stored().nowLv, 10);

    // A locked stage is refused by its lock, and by the map itself.
    ScrollTo(13);
    const WidgetPointer locked = h.Press(content::StageNodeButton(13));
    EXPECT_NE(locked.hitPath.find("/mask"), std::string::npos) << locked.hitPath;
    map->BeginChallenge(map->smallStageNodes()[13]);
    EXPECT_FALSE(Shown(content::kStageDialog));
    EXPECT_EQ(Stored().nowLv, 10);

    // Confirming empties the pool and the shared enemy parent (the idle view's zombies stay
    // behind) and reports no game start.
    Ref<GameObject> zombie(GameObject::Create("idleZombie", GameParentManager::enemyParent));
    sys().Recycle("enemy", GameObject::Create("pooled", GameParentManager::enemyParent));
    const size_t events = Analytics::Get().events().size();
    ScrollTo(10);
    ASSERT_TRUE(h.Press(content::StageNodeButton(10)).ok);
    h.Step(30);
    const WidgetPointer confirm = h.Press(content::kStageConfirm);
    ASSERT_TRUE(confirm.ok);
    EXPECT_EQ(confirm.hitPath, content::kStageConfirm);
    EXPECT_TRUE(sys().recyclePool.empty());
    const std::string battle = GameDate::Instance().stages.stageArray[10].stageMap;   // the battle reloads the tables
    EXPECT_TRUE(h.RunUntilScene(battle, 5));
    EXPECT_FALSE(zombie);
    for (size_t i = events; i < Analytics::Get().events().size(); ++i) EXPECT_NE(Analytics::Get().events()[i].name, "GameStart");
}

TEST_F(StageMapTest, TheQuestionIsBuiltInThePlayersLanguage) {
    EXPECT_EQ(StageChoosePanel::Question(10, 1), "你确定开始挑战第11关吗？");
    EXPECT_EQ(StageChoosePanel::Question(0, 2), "Do you decide to challenge Level1?");
    EXPECT_EQ(StageChoosePanel::Question(79, 0), "Do you decide to challenge Level80?");
}

TEST_F(StageMapTest, ClosingGoesBackToTheHomeTab) {
    ASSERT_TRUE(OpenMap());
    ASSERT_TRUE(h.Press(content::kMenuTabs[BeginUI::kSkillsTab]).ok);   // under the map: not reached
    ASSERT_TRUE(h.Press(content::kStageMapClose).ok);
    h.Step(2);
    EXPECT_FALSE(Shown(content::kStageMap));
    EXPECT_EQ(menu()->nowBigButtonNum, BeginUI::kHomeTab);
    EXPECT_FALSE(Shown(content::kMenuContainer));
}

TEST_F(StageMapTest, TheStageMapLessonPointsAtAStageThenAtTheConfirm) {
    ASSERT_TRUE(OpenMap(Record([](Date& d) {
        d.newHandTeacherNum = 7;
        d.maxLv = 4;
    })));
    const std::string pointer0 = std::string(content::kStageMapPages) + "/bigStage0/teacherPanel0";
    EXPECT_TRUE(Shown(pointer0));
    ASSERT_TRUE(h.Press(content::StageNodeButton(4)).ok);
    h.Step(2);
    EXPECT_FALSE(Shown(pointer0));
    EXPECT_TRUE(Shown(content::kStageTeacherButton));
    h.RunSeconds(0.6);   // the lesson's button appears
    ASSERT_TRUE(h.Press(content::kStageTeacherButton).ok);
    EXPECT_EQ(Stored().newHandTeacherNum, 8.0f);
    const std::string battle = GameDate::Instance().stages.stageArray[4].stageMap;   // the battle reloads the tables
    EXPECT_TRUE(h.RunUntilScene(battle, 5));
}

// ---- settings ----

class SettingsTest : public MenuTest {
protected:
    void OpenSettings(const Date& d) {
        OpenMenu(d);
        ASSERT_TRUE(h.Press(content::kMenuSettingsButton).ok);
        h.Step(30);   // it pops in
    }
    bool Mark(int i) const { return Shown(content::kSetMarks[i]); }
    static bool MusicPlays() {
        AudioManager* audio = AudioManager::Instance;
        return audio && AudioSourcePool::instance()->IsLooping(audio->allMusic.at(SoundNumber(Sound::MusicTheme)));
    }
};

TEST_F(SettingsTest, TheMarksFollowTheStoredSwitches) {
    struct Case {
        int language, music, se;
        bool cn, en, musicOff, seOff;
    };
    const Case cases[] = {
        {1, 1, 1, true, false, false, false},
        {2, 0, 0, false, true, true, true},
        {2, 2, 2, false, true, true, true},   // neither on nor off: shown as off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << c.music << c.se);
        OpenSettings(Record([&](Date& d) {
            d.language = c.language;
            d.music = c.music;
            d.se = c.se;
        }));
        EXPECT_EQ(Mark(0), c.cn);
        EXPECT_EQ(Mark(1), c.en);
        EXPECT_EQ(Mark(2), c.musicOff);
        EXPECT_EQ(Mark(3), c.seOff);
    }
}

TEST_F(SettingsTest, TheSwitchesSaveAtOnce) {
    struct Case {
        int stored;
        int after;    // one press
    };
    for (Case c : {Case{1, 0}, Case{0, 1}, Case{2, 1}}) {
        SCOPED_TRACE(c.stored);
        OpenSettings(Record([&](Date& d) {
            d.music = c.stored;
            d.se = c.stored;
        }));
        ASSERT_TRUE(h.Press(content::kSetMusicButton).ok);
        ASSERT_TRUE(h.Press(content::kSetSoundButton).ok);
        EXPECT_EQ(Stored().music, c.after);
        EXPECT_EQ(Stored().se, c.after);
        EXPECT_EQ(Mark(2), c.after == 0);
        EXPECT_EQ(Mark(3), c.after == 0);
        EXPECT_EQ(MusicPlays(), c.after == 1);
    }
}

TEST_F(SettingsTest, ALanguageChangeRedrawsEveryTextAtOnce) {
    OpenSettings(Record());
    const std::string tab = std::string(content::kMenuTabs[BeginUI::kHomeTab]) + "/caption";
    const std::string start = std::string(content::kMenuStartButton) + "/caption";
    ASSERT_EQ(TextAt(tab), "战斗");
    struct Step {
        const char* button;
        int language;
        const char* tab;
        const char* start;
    };
    for (Step s : {Step{content::kSetEnglishButton, 2, "Battle", "Fight"}, Step{content::kSetEnglishButton, 2, "Battle", "Fight"},
                   Step{content::kSetChineseButton, 1, "战斗", "开始战斗"}}) {
        SCOPED_TRACE(s.tab);
        ASSERT_TRUE(h.Press(s.button).ok);
        h.Step();   // "ChangeLanguage" reaches every text on the next bus step
        EXPECT_EQ(Stored().language, s.language);
        EXPECT_EQ(TextAt(tab), s.tab);
        EXPECT_EQ(TextAt(start), s.start);
        EXPECT_EQ(Mark(0), s.language == 1);
        EXPECT_EQ(Mark(1), s.language == 2);
    }
    ASSERT_TRUE(h.Press(content::kSetCloseButton).ok);
    EXPECT_FALSE(Shown(content::kSetPanel));
}

}  // namespace
}  // namespace rh::test
