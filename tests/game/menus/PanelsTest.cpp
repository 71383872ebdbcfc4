// The menu's own panels in the menu scene: the stage map (pages, node order, markers, the
// question, confirming, cancelling, closing, the stage-map lesson) and the settings (marks,
// switches, the language, the volumes, colour vision, text size, shake and jitter).
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/menu/MenuContent.h"
#include "engine/audio/Audio.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PrefStore.h"
#include "engine/render/PaletteSwap.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLayout.h"
#include "game/core/KeepString.h"
#include "game/core/PlayerSettings.h"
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

// Presses the menu's own buttons in a loaded menu scene and reads the outcome back from the
// widgets, the saved record and shared state such as the audio mixer and the palette. The two
// fixtures open their panel from a freshly opened menu on a given record, so a table of cases
// reopens the menu for each row. Frames are stepped between a press and its checks where a dialog
// has to grow, a scene has to load or a bus message has to arrive. The last test stands outside
// the fixtures, because its preference folder has to be filled before the harness starts.
class StageMapTest : public MenuTest {
protected:
    // Gives null when the map did not open. A failed EXPECT does not end the test, so callers
    // assert on the result before using it.
    StageChoosePanel* OpenMap(const Date& d = Record()) {
        OpenMenu(d);
        EXPECT_TRUE(h.Press(content::kMenuStageButton).ok);
        h.Step();
        GameObject* map = h.Find(content::kStageMap);
        return map ? map->GetComponent<StageChoosePanel>() : nullptr;
    }
    // Brings node `s` into the view, as the player's drag would.
    void ScrollTo(int s) {
        // The assertion returns from this helper alone; a calling test goes on after it.
        GameObject* node = h.Find(content::StageNodeButton(s));
        ASSERT_TRUE(node);
        auto* view = h.Find(content::kStageMap + std::string("/view"))->GetComponent<ScrollRect>();
        const int pages = static_cast<int>(h.Find(content::kStageMapPages)->transform()->childCount());
        // Ten stages share a page, and the position runs from 1 at the first page to 0 at the
        // last. With 8 pages, stage 13 is on page 1 and gives 1 - 1/7, about 0.857. The max keeps
        // a map of one page from dividing by zero.
        view->SetNormalizedPosition({0, 1.0f - static_cast<float>(s / 10) / static_cast<float>(std::max(1, pages - 1))});
        h.Step();
    }
    // The markers are siblings of the node's button, so the search starts at its parent. A marker
    // that does not exist counts as hidden, and activeSelf ignores whether the page around it is
    // shown.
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
    // Within a page an even offset k is smallStage and an odd one smallStagefan, both numbered k /
    // 2. Stage 9 has offset 9 on page 0, hence smallStagefan4; stage 10 starts again at
    // smallStage0 on page 1.
    for (Case c : {Case{0, "bigStage0/smallStage0"}, Case{1, "bigStage0/smallStagefan0"}, Case{2, "bigStage0/smallStage1"},
                   Case{9, "bigStage0/smallStagefan4"}, Case{10, "bigStage1/smallStage0"}, Case{79, "bigStage7/smallStagefan4"}}) {
        SCOPED_TRACE(c.s);
        const std::vector<Ref<Transform>>& nodes = map->smallStageNodes();
        // Checked before the indexing below, which would read past the end of a shorter list at
        // stage 79.
        ASSERT_EQ(nodes.size(), 80u);
        EXPECT_EQ(WidgetPath(nodes[static_cast<size_t>(c.s)]->gameObject()), std::string(content::kStageMapPages) + "/" + c.node);
    }
}

TEST_F(StageMapTest, MarkersAndLocksFollowTheFurthestStage) {
    struct Case {
        int maxLv;
        int replayable;   // stages before this one carry the replay marker
    };
    // The furthest stage carries neither marker: with maxLv 12, stages 0 to 11 can be replayed, 12
    // is open and 13 to 79 are locked. The outer cases leave no stage to replay (0) and no stage
    // locked (79).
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
    // The press goes to a place on the screen, so the node's page has to be scrolled into the view
    // first.
    ScrollTo(10);
    ASSERT_TRUE(h.Press(content::StageNodeButton(10)).ok);   // the first node of page 2
    h.Step();
    EXPECT_TRUE(Shown(content::kStageDialog));
    // Stages count from 0 in the code and the record but from 1 in the text, so index 10 is asked
    // about as 11.
    EXPECT_EQ(TextAt(content::kStageDialogText), "你确定开始挑战第11关吗？");
    // The choice is already saved when the question appears, before any answer.
    EXPECT_EQ(Stored().nowLv, 10);

    // Cancelling keeps the choice.
    ASSERT_TRUE(h.Press(content::kStageCancel).ok);
    EXPECT_FALSE(Shown(content::kStageDialog));
    EXPECT_EQ(Stored().nowLv, 10);

    // A locked stage is refused by its lock, and by the map itself.
    ScrollTo(13);
    // The lock lies over the node and takes the press, which the hit path shows.
    const WidgetPointer locked = h.Press(content::StageNodeButton(13));
    EXPECT_NE(locked.hitPath.find("/mask"), std::string::npos) << locked.hitPath;
    // Calling the map directly goes round the covering lock, so this proves that BeginChallenge
    // itself refuses a locked stage. The saved choice stays at 10.
    map->BeginChallenge(map->smallStageNodes()[13]);
    EXPECT_FALSE(Shown(content::kStageDialog));
    EXPECT_EQ(Stored().nowLv, 10);

    // Confirming empties the pool and the shared enemy parent (the idle view's zombies stay
    // behind) and reports no game start.
    Ref<GameObject> zombie(GameObject::Create("idleZombie", GameParentManager::enemyParent));
    // This second object goes into the pool, while the zombie above stays under the enemy parent,
    // so the two clean-ups are checked apart from each other.
    sys().Recycle("enemy", GameObject::Create("pooled", GameParentManager::enemyParent));
    // Opening the menu may have reported events already; the loop at the end looks at those added
    // from here on.
    const size_t events = Analytics::Get().events().size();
    ScrollTo(10);
    ASSERT_TRUE(h.Press(content::StageNodeButton(10)).ok);
    h.Step(30);
    const WidgetPointer confirm = h.Press(content::kStageConfirm);
    ASSERT_TRUE(confirm.ok);
    // The hit path must be the button itself, so nothing else lies over it once the dialog has
    // grown.
    EXPECT_EQ(confirm.hitPath, content::kStageConfirm);
    // Checked before another frame runs: the pool is emptied by the press, not by the later change
    // of scene.
    EXPECT_TRUE(sys().recyclePool.empty());
    const std::string battle = GameDate::Instance().stages.stageArray[10].stageMap;   // the battle reloads the tables
    EXPECT_TRUE(h.RunUntilScene(battle, 5));
    // The Ref turns false once its object is destroyed, so this shows that the zombie did not
    // survive into the battle.
    EXPECT_FALSE(zombie);
    for (size_t i = events; i < Analytics::Get().events().size(); ++i) EXPECT_NE(Analytics::Get().events()[i].name, "GameStart");
}

TEST_F(StageMapTest, TheQuestionIsBuiltInThePlayersLanguage) {
    // Language 1 gives the Chinese question; 2 and also 0 give the English one. The stage passed
    // in counts from 0, so 79 is written as Level80.
    EXPECT_EQ(StageChoosePanel::Question(10, 1), "你确定开始挑战第11关吗？");
    EXPECT_EQ(StageChoosePanel::Question(0, 2), "Do you decide to challenge Level1?");
    EXPECT_EQ(StageChoosePanel::Question(79, 0), "Do you decide to challenge Level80?");
}

TEST_F(StageMapTest, ClosingGoesBackToTheHomeTab) {
    ASSERT_TRUE(OpenMap());
    // The press reports ok although the map covers the tab, so ok does not tell which widget took
    // it; tests that care compare hitPath.
    ASSERT_TRUE(h.Press(content::kMenuTabs[BeginUI::kSkillsTab]).ok);   // under the map: not reached
    ASSERT_TRUE(h.Press(content::kStageMapClose).ok);
    h.Step(2);
    EXPECT_FALSE(Shown(content::kStageMap));
    EXPECT_EQ(menu()->nowBigButtonNum, BeginUI::kHomeTab);
    EXPECT_FALSE(Shown(content::kMenuContainer));
}

TEST_F(StageMapTest, TheStageMapLessonPointsAtAStageThenAtTheConfirm) {
    // With maxLv 4, stage 4 is the furthest open one, so the press below meets no lock.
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
    // A lesson button takes half a second to appear, so 0.6 seconds leaves some room before it is
    // pressed.
    h.RunSeconds(0.6);   // the lesson's button appears
    ASSERT_TRUE(h.Press(content::kStageTeacherButton).ok);
    // The lesson moves from 7 to 8 at the press and is saved before the battle loads. The same
    // press stands for the confirm, as the battle of stage 4 starts without another one.
    EXPECT_EQ(Stored().newHandTeacherNum, 8.0f);
    const std::string battle = GameDate::Instance().stages.stageArray[4].stageMap;   // the battle reloads the tables
    EXPECT_TRUE(h.RunUntilScene(battle, 5));
}

// ---- settings ----

class SettingsTest : public MenuTest {
protected:
    // A failed press ends this helper but not the test that called it, whose own checks then fail
    // in turn.
    void OpenSettings(const Date& d) {
        OpenMenu(d);
        ASSERT_TRUE(h.Press(content::kMenuSettingsButton).ok);
        h.Step(30);   // it pops in
    }
    // Index 0 is the Chinese mark, 1 the English, 2 music off and 3 sound off; the last two show
    // when the switch is off, not when it is on.
    bool Mark(int i) const { return Shown(content::kSetMarks[i]); }
    // Asks the pool whether the theme's clip is looping, whatever its volume. Without an audio
    // manager the answer is false rather than a null access.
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
    // A press turns a stored 1 into 0 and the other values into 1, so the odd value 2, shown as
    // off, is switched on.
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
        // No frame is stepped after the presses: the theme starts or stops within the press
        // itself.
        EXPECT_EQ(MusicPlays(), c.after == 1);
    }
}

TEST_F(SettingsTest, ALanguageChangeRedrawsEveryTextAtOnce) {
    OpenSettings(Record());
    // Both captions belong to the menu behind the settings, so they change only if the new
    // language reaches texts outside the panel.
    const std::string tab = std::string(content::kMenuTabs[BeginUI::kHomeTab]) + "/caption";
    const std::string start = std::string(content::kMenuStartButton) + "/caption";
    ASSERT_EQ(TextAt(tab), "战斗");
    struct Step {
        const char* button;
        int language;
        const char* tab;
        const char* start;
    };
    // English is pressed twice on purpose: choosing the current language again must leave it as it
    // is, not switch back.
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

// The further settings live under keys of their own (the record keeps its members), and each
// press shows at once: the palette the passes draw with, the text size, the ticks and crosses.
TEST_F(SettingsTest, TheFurtherSettingsSaveUnderKeysOfTheirOwnAndTakeEffectAtOnce) {
    OpenSettings(Record());
    // Taken once the panel is open, so whatever opening the menu saves is already in it and the
    // comparison at the end covers the presses alone.
    const std::string record = PlayerPrefs::GetString(KeepString::keepStr);
    auto shown = [this](const std::string& button, const char* mark) { return Shown(button + "/" + mark); };
    struct Step {
        std::string button;
        std::string_view key;
        int stored;
        std::function<void()> check;
    };
    // The steps build on each other within one opened panel. Shake, for example, is pressed twice
    // and goes to 0 and back to 1, so the order of the rows matters.
    const Step steps[] = {
        {content::kSetVisionButtons[1], PlayerSettings::kColourVisionKey, 1, [&] {
             EXPECT_EQ(PaletteSwap::Get().inUse(), 1);
             EXPECT_TRUE(shown(content::kSetVisionButtons[1], "visionDuiHao"));
             EXPECT_FALSE(shown(content::kSetVisionButtons[0], "visionDuiHao"));
         }},
        {content::kSetVisionButtons[3], PlayerSettings::kColourVisionKey, 3, [&] { EXPECT_EQ(PaletteSwap::Get().inUse(), 3); }},
        {content::kSetVisionButtons[0], PlayerSettings::kColourVisionKey, 0, [&] {
             EXPECT_EQ(PaletteSwap::Get().inUse(), 0);
             EXPECT_TRUE(shown(content::kSetVisionButtons[0], "visionDuiHao"));
         }},
        {content::kSetTextSizeButtons[1], PlayerSettings::kTextSizeKey, 1, [&] {
             EXPECT_EQ(TextScale::Get(), PlayerSettings::kLargeTextScale);
             EXPECT_TRUE(shown(content::kSetTextSizeButtons[1], "textSizeDuiHao"));
         }},
        {content::kSetTextSizeButtons[0], PlayerSettings::kTextSizeKey, 0, [&] { EXPECT_EQ(TextScale::Get(), 1.0f); }},
        {content::kSetShakeButton, PlayerSettings::kScreenShakeKey, 0, [&] {
             // The mark of shake and of jitter shows while the setting is off, unlike the ticks of
             // vision and text size, which show the chosen option.
             EXPECT_FALSE(PlayerSettings::Get().screenShake());
             EXPECT_TRUE(shown(content::kSetShakeButton, "shakeDuiHao"));
         }},
        {content::kSetShakeButton, PlayerSettings::kScreenShakeKey, 1, [&] { EXPECT_FALSE(shown(content::kSetShakeButton, "shakeDuiHao")); }},
        {content::kSetJitterButton, PlayerSettings::kViewJitterKey, 0, [&] {
             EXPECT_FALSE(PlayerSettings::Get().viewJitter());
             EXPECT_TRUE(shown(content::kSetJitterButton, "jitterDuiHao"));
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        const size_t clicks = AudioMixer::Get().history().size();
        ASSERT_TRUE(h.Press(step.button).ok);
        // The default of -1 tells a key that was not written from a stored 0, which several steps
        // expect.
        EXPECT_EQ(PlayerPrefs::GetInt(step.key, -1), step.stored);
        EXPECT_GT(AudioMixer::Get().history().size(), clicks) << "the click";
        step.check();
    }
    EXPECT_EQ(PlayerPrefs::GetString(KeepString::keepStr), record) << "the record is left as it was";
}

TEST_F(SettingsTest, TheVolumeSlidersSetTheLoudnessOfWhatPlaysAndWhatComes) {
    OpenSettings(Record());
    ASSERT_TRUE(MusicPlays());
    // Searches the pool's sources for the one that loops the theme and returns -1 if there is
    // none, so a stopped theme cannot pass for one at volume 0.
    auto themeVolume = [] {
        const int theme = AudioManager::Instance->allMusic.at(SoundNumber(Sound::MusicTheme));
        for (AudioSource* s : AudioSourcePool::instance()->gameObject()->GetComponents<AudioSource>())
            if (s->isPlaying() && s->loop && s->clip == theme) return s->volume;
        return -1.0f;
    };
    EXPECT_EQ(themeVolume(), 1.0f);
    // Dragged to three tenths of the track, each slider stores its volume in tenths.
    for (const char* slider : {content::kSetMusicVolume, content::kSetSoundVolume}) {
        GameObject* track = h.Find(slider);
        ASSERT_NE(track, nullptr);
        const Rect r = static_cast<RectTransform*>(track->transform())->worldRect();
        // The target is 0.3 of the way along the track in world space, level with its centre. That
        // sets the slider to 3, stored as 3 / 10 = 0.3.
        ASSERT_TRUE(DragWidget(slider, {r.x + r.width * 0.3f, r.center().y}, 4, [this] { h.Step(); }).ok);
        h.Step();
    }
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PlayerSettings::kMusicVolumeKey, -1), 0.3f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PlayerSettings::kSoundVolumeKey, -1), 0.3f);
    EXPECT_FLOAT_EQ(themeVolume(), 0.3f) << "the music that plays takes the volume at once";
    ASSERT_FALSE(AudioMixer::Get().history().empty());
    // The sound slider is dragged second, so the mixer's last entry is its click, already at the
    // new loudness.
    EXPECT_FLOAT_EQ(AudioMixer::Get().history().back().volume, 0.3f) << "the click the sound slider plays";
    EXPECT_FLOAT_EQ(h.Find(content::kSetMusicVolume)->GetComponent<Slider>()->value(), 3.0f);
}

// A player's stored settings, one of them hand-edited, as the game starts on them.
TEST(StoredSettings, ShowFromTheStartAndAHandEditedOneIsReadAsItsDefault) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ringhold-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        // Writes to the store directly, as a hand-edited file would, past the checks of
        // PlayerSettings. The inner scope closes this store before the harness opens the same
        // folder.
        std::unique_ptr<PrefStore> store = PrefStore::OpenFolder(dir, {});
        store->SetInt(PlayerSettings::kColourVisionKey, 2);
        store->SetInt(PlayerSettings::kTextSizeKey, 7);            // out of range
        store->SetString(PlayerSettings::kScreenShakeKey, "off");  // not a number
        store->SetInt(PlayerSettings::kViewJitterKey, 0);
        store->SetFloat(PlayerSettings::kMusicVolumeKey, 0.5f);
        store->SetFloat(PlayerSettings::kSoundVolumeKey, 4.0f);    // out of range
    }
    {
        HarnessOptions options;
        options.dataDir = dir;
        Harness h(options);
        // Good values come through as stored; 7 reads as the normal text size, "off" as shake on
        // and 4.0 as full volume. One bad entry does not disturb the others.
        const PlayerSettings& settings = PlayerSettings::Get();
        EXPECT_EQ(settings.colourVision(), ColourVision::Deuteranopia);
        EXPECT_EQ(settings.textSize(), TextSize::Normal);
        EXPECT_TRUE(settings.screenShake());
        EXPECT_FALSE(settings.viewJitter());
        EXPECT_EQ(settings.musicVolume(), 0.5f);
        EXPECT_EQ(settings.soundVolume(), 1.0f);
        EXPECT_EQ(PaletteSwap::Get().inUse(), 2) << "the stored palette is drawn from the start";

        Date d;   // past the tutorial, signed in today
        d.UUID = "player";
        d.language = 1;
        d.newHandTeacherNum = 0;
        // The record and the sign-in have to be in place before the scene loads, since the menu
        // opens on them.
        PlayerPrefs::SetString(KeepString::keepStr, DateToJson(d));
        PlayerPrefs::SetInt(KeepString::signNumStr, 1);
        PlayerPrefs::SetString(KeepString::signTimeStr, GameClock::TodayText());
        SceneManager::LoadScene("beingUI");
        h.Step(2);
        ASSERT_TRUE(h.Press(content::kMenuSettingsButton).ok);
        h.Step(30);
        EXPECT_TRUE(h.Find(std::string(content::kSetVisionButtons[2]) + "/visionDuiHao"));
        EXPECT_TRUE(h.Find(std::string(content::kSetJitterButton) + "/jitterDuiHao"));
        // Shake reads as on, so its mark for off must be hidden, while jitter, stored as 0, shows
        // its own.
        EXPECT_FALSE(h.Find(std::string(content::kSetShakeButton) + "/shakeDuiHao"));
        EXPECT_EQ(h.Find(content::kSetMusicVolume)->GetComponent<Slider>()->value(), 5.0f);
        EXPECT_EQ(PlayerPrefs::GetInt(PlayerSettings::kTextSizeKey), 7) << "kept until the player sets it";
        EXPECT_EQ(PlayerPrefs::GetString(PlayerSettings::kScreenShakeKey), "off");
    }
    // Removed after the inner scope has ended the harness that was using the folder.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rh::test
