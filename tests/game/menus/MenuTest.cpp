// The main menu in its scene: the start sequence (locks, stage numbers, chapter picture, sign-in,
// red dot, daily stamp, double attack, lessons), the bonus grants, the developer field, the
// models and what a damaged record does to it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content/menu/MenuArt.h"
#include "content/menu/MenuContent.h"
#include "engine/anim/Material.h"
#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "game/battle/HeadInfor.h"
#include "game/core/Messages.h"
#include "game/core/cmessage_center.h"
#include "game/menus/MenuRecord.h"
#include "game/services/Analytics.h"
#include "tests/game/menus/MenuFixture.h"

namespace rh::test {
namespace {

// Stage indexes count from 0 while the menu prints them from 1, so index 79 is shown as stage "80"
// and 5000 in the table below falls back to it.
constexpr int kLastStage = 79;   // the shipped table's 80 stages

// ---- the start sequence ----

TEST_F(MenuTest, TheFurthestStageSetsTheLocksNumbersPictureAndBackdrop) {
    // Each row is one stored maxLv with the whole picture the menu must build from it, so a
    // changed threshold shows up as one named row.
    struct Case {
        int maxLv;
        bool idleLocked, weaponsLocked;
        const char* numbers[3];    // previous, current, next
        const char* chapter;
        int backdrop;              // Stage::backGroundNum of the stage shown
        bool logged;               // the stored index lies outside the table
    };
    // The rows sit on both sides of the thresholds: the idle lock opens between 5 and 6, the
    // weapons lock between 9 and 10, where chapter2 also begins. The numbers are index, index + 1
    // and index + 2, so 12 gives 12, 13, 14. At the last stage there is no next one and "80"
    // repeats.
    const Case cases[] = {
        {0, true, true, {"0", "1", "2"}, "chapter1", 0, false},
        {5, true, true, {"5", "6", "7"}, "chapter1", 0, false},
        {6, false, true, {"6", "7", "8"}, "chapter1", 0, false},
        {9, false, true, {"9", "10", "11"}, "chapter1", 0, false},
        {10, false, false, {"10", "11", "12"}, "chapter2", 0, false},
        {12, false, false, {"12", "13", "14"}, "chapter2", 0, false},
        {kLastStage, false, false, {"79", "80", "80"}, "chapter8", 3, false},
        {5000, false, false, {"79", "80", "80"}, "chapter8", 3, true},   // the nearest stage, the last
        {-3, true, true, {"0", "1", "2"}, "chapter1", 0, true},          // ... the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxLv);
        // The log check below searches the collected history, so it is emptied first; a warning
        // from before this case must not count for it.
        Log::ClearHistory();
        OpenMenu(Record([&](Date& d) { d.maxLv = c.maxLv; }));
        EXPECT_EQ(Shown(content::kMenuIdleLock), c.idleLocked);
        EXPECT_EQ(Shown(content::kMenuWeaponsLock), c.weaponsLocked);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(TextAt(content::kMenuStageNumbers[k]), c.numbers[k]);
        const Image* map = h.Find(content::kMenuMapImage)->GetComponent<Image>();
        ASSERT_TRUE(map->sprite);
        EXPECT_EQ(map->sprite->name, c.chapter);
        ASSERT_TRUE(menu()->bgMaterial->mainTexture);
        // The backdrop is compared with the menu's own bgSprites entry, which ties the material to
        // the index in the row and not to a picture name.
        EXPECT_EQ(menu()->bgMaterial->mainTexture, menu()->bgSprites[static_cast<size_t>(c.backdrop)]);
        // Checked in both directions: -3 and 5000 must leave the warning, while a valid index must
        // leave none.
        EXPECT_EQ(Log::HistoryContains("maxLv " + std::to_string(c.maxLv) + " lies outside Configs/Stages"), c.logged);
    }
}

// The sign-in depends on four things at once: the count taken, the day of the last claim, the
// clock and the lesson value. Each row varies them against a fresh opening of the menu.
TEST_F(MenuTest, TheSignInOpensOnceACalendarDayUntilSevenAreTaken) {
    struct Case {
        const char* name;
        // An optional keeps a missing key apart from a stored count, since the first sign-in
        // starts with no count at all.
        std::optional<int> taken;          // "signNumString"; none: missing
        const char* day;                   // "SignTimeString"; "" missing
        const char* now;
        float lesson = 0.0f;
        bool opens;
    };
    // The day decides, not the hours passed: a claim dated January 1 still blocks at 23:59:30 and
    // no longer does 31 seconds on, at 00:00:30. A stored day later than the clock opens nothing.
    // Among the lesson values listed, 0 and 7 let the panel open; 6, 8, 8.5 and 10 hold it back
    // even with no sign-in stored.
    const Case cases[] = {
        {"never signed in", std::nullopt, "", "2026-01-01 09:00:00", 0, true},
        {"claimed at 23:59, still that day", 3, "2026-01-01 00:00:00", "2026-01-01 23:59:30", 0, false},
        {"claimed at 23:59, the next day at 00:00:30", 3, "2026-01-01 00:00:00", "2026-01-02 00:00:30", 0, true},
        {"the clock set back", 3, "2026-01-05 00:00:00", "2026-01-01 09:00:00", 0, false},
        {"six taken, a new day", 6, "2026-01-01 00:00:00", "2026-01-02 09:00:00", 0, true},
        {"seven taken", 7, "2026-01-01 00:00:00", "2026-01-09 09:00:00", 0, false},
        {"lesson 7", std::nullopt, "", "2026-01-01 09:00:00", 7, true},
        {"lesson 6", std::nullopt, "", "2026-01-01 09:00:00", 6, false},
        {"lesson 8", std::nullopt, "", "2026-01-01 09:00:00", 8, false},
        {"lesson 8.5", std::nullopt, "", "2026-01-01 09:00:00", 8.5f, false},
        {"lesson 10", std::nullopt, "", "2026-01-01 09:00:00", 10, false},
        {"an unreadable day counts as a new day", 3, "yesterday", "2026-01-01 09:00:00", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock must be set before OpenMenu, because the panel is decided while the menu
        // starts.
        h.clock().Set(*ParseDateTime(c.now));
        // The preferences outlive a case within this loop, so both keys are removed before the
        // row's own values go in.
        PlayerPrefs::DeleteKey(KeepString::signNumStr);
        PlayerPrefs::DeleteKey(KeepString::signTimeStr);
        if (c.taken) PlayerPrefs::SetInt(KeepString::signNumStr, *c.taken);
        // An empty day text leaves the key deleted, which is how a row asks for a missing day.
        if (*c.day) PlayerPrefs::SetString(KeepString::signTimeStr, c.day);
        // Passing false keeps the fixture from storing today's sign-in over the values just
        // prepared.
        OpenMenu(Record([&](Date& d) { d.newHandTeacherNum = c.lesson; }), false);
        EXPECT_EQ(Shown("Canvas/BeginUI/signPanel(Clone)"), c.opens);
    }
}

TEST_F(MenuTest, AStoredFactOfTheWrongTypeCountsAsMissing) {
    // The count stored as a text: no count, so the sign-in opens; one line names the key.
    Log::ClearHistory();
    // The text is "7" on purpose: read as a number it would mean seven taken and keep the panel
    // shut, so an open panel proves that the text was not converted.
    PlayerPrefs::SetString(KeepString::signNumStr, "7");
    // With the default argument the fixture would store an integer under this very key and undo
    // the setup.
    OpenMenu(Record(), false);
    EXPECT_TRUE(Shown("Canvas/BeginUI/signPanel(Clone)"));
    EXPECT_TRUE(Log::HistoryContains("preference \"signNumString\": expected an integer"));
    EXPECT_EQ(PlayerPrefs::GetString(KeepString::signNumStr), "7");   // left as it was
}

// The limit is exclusive: at 09:00:00 a collection at 08:50:00 is exactly 600 seconds old and
// shows no dot, one at 08:49:59 is 601 seconds old and does. A time in the future, an empty one
// and an unreadable one leave it hidden.
TEST_F(MenuTest, TheIdleTabsRedDotShowsTenMinutesAfterTheLastCollection) {
    struct Case {
        const char* collected;   // Date::hangUpGetAwardTime
        bool shown;
    };
    for (const Case& c : {Case{"", false}, Case{"2026-01-01 08:50:00", false}, Case{"2026-01-01 08:49:59", true},
                          Case{"2026-01-01 10:00:00", false}, Case{"not a time", false}}) {
        SCOPED_TRACE(c.collected);
        h.clock().Set({2026, 1, 1, 9, 0, 0});
        OpenMenu(Record([&](Date& d) { d.hangUpGetAwardTime = c.collected; }));
        EXPECT_EQ(Shown(content::kMenuIdleRedPoint), c.shown);
    }
    // Checked again on "挂机红点检测": a minute later the first one shows.
    h.clock().Set({2026, 1, 1, 9, 0, 0});
    // The menu opens with the dot still hidden at the ten-minute mark, so what shows afterwards
    // comes from the later check and not from the start.
    OpenMenu(Record([](Date& d) { d.hangUpGetAwardTime = "2026-01-01 08:50:00"; }));
    h.clock().Advance(60);
    cmessage_center::Post(msg::kIdleRedDotCheck);
    // The message needs a bus step to be delivered; looking straight after Post would be too
    // early.
    h.Step(2);
    EXPECT_TRUE(Shown(content::kMenuIdleRedPoint));
}

// A stamp from the same calendar day is kept with its old time, 08:00:00 here, so a second start
// that day changes nothing. A missing, older or unreadable stamp is replaced by the current time.
TEST_F(MenuTest, TheDailyStampIsWrittenOnceADay) {
    struct Case {
        const char* stored;   // "GAStrString"; "" missing
        const char* after;    // what it holds after the menu started
    };
    for (const Case& c : {Case{"", "2026-01-01 09:00:00"}, Case{"2026-01-01 08:00:00", "2026-01-01 08:00:00"},
                          Case{"2025-12-31 09:00:00", "2026-01-01 09:00:00"}, Case{"garbage", "2026-01-01 09:00:00"}}) {
        SCOPED_TRACE(c.stored);
        // Set anew for each row, as the expected stamp is exact to the second and must be written
        // within the second that starts here.
        h.clock().Set({2026, 1, 1, 9, 0, 0});
        PlayerPrefs::DeleteKey(KeepString::GAStr);
        if (*c.stored) PlayerPrefs::SetString(KeepString::GAStr, c.stored);
        OpenMenu();
        EXPECT_EQ(PlayerPrefs::GetString(KeepString::GAStr), c.after);
    }
}

// ---- double attack ----

TEST(DoubleAttackRules, TheBonusLeftByItsEnd) {
    // BonusLeft turns the distance to the end time into whole seconds between 0 and 1800.
    struct Case {
        double secondsToEnd;
        int left;
    };
    // Fractions are dropped, not rounded: 0.999 gives 0 and 299.9 gives 299. Ends in the past give
    // 0, and a full day ahead is cut to 1800, half an hour.
    for (Case c : {Case{-30, 0}, Case{0, 0}, Case{0.5, 0}, Case{0.999, 0}, Case{1.0, 1}, Case{1.5, 1}, Case{299.9, 299},
                   Case{1800, 1800}, Case{86400, 1800}}) {
        SCOPED_TRACE(c.secondsToEnd);
        EXPECT_EQ(BeginUI::BonusLeft(c.secondsToEnd), c.left);
    }
    EXPECT_EQ(BeginUI::CountdownText(0), "00:00:00");
    EXPECT_EQ(BeginUI::CountdownText(1799), "00:29:59");
    // 3725 is 3600 + 2 * 60 + 5, which covers the carry into hours that a bonus of at most 1800
    // seconds does not reach.
    EXPECT_EQ(BeginUI::CountdownText(3725), "01:02:05");
}

TEST_F(MenuTest, TheStoredEndTimeSetsTheBonusWhenTheMenuStarts) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;   // "doubleAttackTimeString"; none: missing
        int left;                            // the live counter, and Sys::doubleAttackTime
        std::string storedAfter;             // what the key holds afterwards
    };
    // An end ten minutes ahead is 600 seconds from the set clock; once opening the menu has used
    // any part of a second, the dropped fraction leaves 599. An end a full day ahead is limited to
    // 1800 and the key is rewritten to match, 09:00:00 plus half an hour. An end already past
    // stays stored as it is.
    const Case cases[] = {
        {"first launch: stamped now", std::nullopt, 0, "2026-01-01 09:00:00"},
        {"over", "2026-01-01 08:00:00", 0, "2026-01-01 08:00:00"},
        {"ten minutes ahead", "2026-01-01 09:10:00", 599, "2026-01-01 09:10:00"},
        {"the clock set back", "2026-01-02 09:00:00", 1800, "2026-01-01 09:30:00"},
        {"unreadable: as missing", "soon", 0, "2026-01-01 09:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.clock().Set({2026, 1, 1, 9, 0, 0});
        PlayerPrefs::DeleteKey(KeepString::doubleAttackTimeStr);
        if (c.stored) PlayerPrefs::SetString(KeepString::doubleAttackTimeStr, *c.stored);
        OpenMenu();
        EXPECT_EQ(menu()->attackCountTime, c.left);
        // Two copies of the counter exist, the menu's and the one in Sys, and the start must leave
        // them equal.
        EXPECT_EQ(sys().doubleAttackTime, c.left);
        EXPECT_EQ(sys().doubleAttack, c.left > 0 ? 2.0f : 1.0f);
        EXPECT_EQ(PlayerPrefs::GetString(KeepString::doubleAttackTimeStr), c.storedAfter);
        // The two labels exclude each other: the first belongs to no bonus, the second to a
        // running one.
        EXPECT_EQ(Shown(content::kMenuDoubleLabels[0]), c.left == 0);
        EXPECT_EQ(Shown(content::kMenuDoubleLabels[1]), c.left > 0);
        // The exact texts are compared just for the idle state; with a bonus running they depend
        // on the countdown, which has its own test below.
        if (c.left == 0) {
            EXPECT_EQ(TextAt(content::kMenuDoubleTime), "00:00:00");
            EXPECT_EQ(TextAt(content::kDoubleBarTime), "   00:00:00/00:30:00");
        }
    }
}

// Works on SecondsUntil and BonusLeft directly, where the distance to the end can be set to a
// fraction of a second.
TEST_F(MenuTest, AnEndTimeLessThanASecondAheadIsNoBonus) {
    struct Case {
        double ahead;   // seconds from the menu's start to the stored end
        int left;
    };
    for (Case c : {Case{0.5, 0}, Case{1.0, 1}, Case{1.5, 1}}) {
        SCOPED_TRACE(c.ahead);
        // The clock keeps fractions of a second: the end time is whole, now lies between.
        h.clock().Set({2026, 1, 1, 9, 0, 0});
        // For 0.5 the clock moves on 1.5 seconds to 09:00:01.5, which leaves half a second to the
        // end at 09:00:02 and therefore no bonus.
        h.clock().Advance(2.0 - c.ahead);
        // The narrow tolerance proves that the fraction survives the clock; with whole seconds the
        // case would be decided on a different distance.
        EXPECT_NEAR(menus::SecondsUntil({2026, 1, 1, 9, 0, 2}), c.ahead, 1e-9);
        EXPECT_EQ(BeginUI::BonusLeft(menus::SecondsUntil({2026, 1, 1, 9, 0, 2})), c.left);
    }
}

TEST_F(MenuTest, AGrantAddsToTheBonusByWhatIsLeft) {
    struct Case {
        int before;             // seconds left when the grant arrives
        int after;              // -1: refused
        const char* tip;        // "" none
    };
    // What is left decides the size of the grant: up to 240 adds 300, from 241 to 840 adds 600,
    // and from 841 to 1499 the result is the full 1800. At 1500 it is refused and the counter
    // stays. The success tip appears when the grant starts a bonus from 0, not when it extends
    // one.
    const Case cases[] = {
        {0, 300, "获得双倍攻击力！"}, {1, 301, ""},   {240, 540, ""},  {241, 841, ""},
        {840, 1440, ""},            {841, 1800, ""}, {1499, 1800, ""}, {1500, -1, "时间还有很多呢!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        h.clock().Set({2026, 1, 1, 9, 0, 0});
        // The grant of the previous case stored an end time; removed, each menu starts without a
        // bonus.
        PlayerPrefs::DeleteKey(KeepString::doubleAttackTimeStr);
        OpenMenu();
        // Written straight into the live counter, which leaves Sys and the stored end behind. The
        // steps up to the check must stay shorter than one tick of the countdown, or the expected
        // sums would be off by one.
        menu()->attackCountTime = c.before;   // as the live counter stands
        // Sys outlives the menu, so the tip of an earlier case would otherwise still be there.
        sys().showInforStr.clear();
        ASSERT_TRUE(h.Press(content::kMenuDoubleButton).ok);
        h.Step(30);   // the offer pops in
        ASSERT_TRUE(h.Press(content::kDoubleRequestButton).ok);
        h.Step(2);    // the gate answers on the next bus step
        const int expected = c.after < 0 ? c.before : c.after;
        EXPECT_EQ(menu()->attackCountTime, expected);
        EXPECT_EQ(sys().showInforStr, c.tip);
        // A refused grant writes nothing, and since the counter was set by hand, the multiplier
        // and the stored end do not match it; the checks below hold for accepted grants.
        if (c.after < 0) continue;
        // At once: the multiplier, the battle's copy of the counter and the stored end.
        EXPECT_EQ(sys().doubleAttack, 2.0f);
        EXPECT_EQ(sys().doubleAttackTime, c.after);
        const std::optional<DateTime> end = ParseDateTime(PlayerPrefs::GetString(KeepString::doubleAttackTimeStr));
        ASSERT_TRUE(end);
        // The end is stored as a moment, so its distance from now must equal the new counter. That
        // is what lets the next start of the menu restore the bonus.
        EXPECT_EQ(SecondsBetween(GameClock::Now(), *end), c.after);
        EXPECT_TRUE(Shown(content::kMenuDoubleLabels[1]));
    }
}

TEST_F(MenuTest, TheCountdownRunsTheBonusOutAndEndsIt) {
    h.clock().Set({2026, 1, 1, 9, 0, 0});
    // Four seconds ahead is the shortest run that still shows a tick and the end; the menu starts
    // from 3 after dropping the fraction.
    PlayerPrefs::SetString(KeepString::doubleAttackTimeStr, "2026-01-01 09:00:04");
    OpenMenu();
    ASSERT_EQ(menu()->attackCountTime, 3);
    // Slightly over a second, so that one tick has surely happened when the texts are read; it
    // shows the 3 the counter started with.
    h.RunSeconds(1.05);
    EXPECT_EQ(TextAt(content::kMenuDoubleTime), "00:00:03");
    EXPECT_EQ(TextAt(content::kDoubleBarTime), "   00:00:03/00:30:00");
    const Image* bar = h.Find(content::kDoubleBarFill, true)->GetComponent<Image>();
    // The bar is filled by the share of the full 1800 seconds, the same limit the text prints as
    // 00:30:00.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 3.0f / 1800.0f);
    // Together with the wait above this passes the stored end, so the counter, both Sys values,
    // the text and the labels must all have gone back to the idle state.
    h.RunSeconds(3);
    EXPECT_EQ(menu()->attackCountTime, 0);
    EXPECT_EQ(sys().doubleAttack, 1.0f);
    EXPECT_EQ(sys().doubleAttackTime, 0);
    EXPECT_EQ(TextAt(content::kMenuDoubleTime), "00:00:00");
    EXPECT_TRUE(Shown(content::kMenuDoubleLabels[0]));
    EXPECT_FALSE(Shown(content::kMenuDoubleLabels[1]));
}

// ---- lessons ----

TEST_F(MenuTest, TheTutorialValueChoosesTheLesson) {
    struct Case {
        // A float, because the tutorial value has a half step, 8.5.
        float lesson;
        int maxLv;
        const char* shown;      // the lesson's pointer shown, "" none
        bool shopShut;          // "shopNotOpen" reached the top bar
        bool completes;         // "Tutorial Complete" reported
        bool backToTutorial;
    };
    // The stage gates lessons 9 and 10: 9 needs maxLv 6 and 10 needs maxLv 10, and one stage less
    // shows no pointer. Values 1 to 5 belong to the tutorial scene and send the player back there.
    // The panel names do not follow the lesson number, as 6 shows teacherPanelSeven and 8 shows
    // teacherPanelSix.
    const Case cases[] = {
        {0, 12, "", false, false, false},
        {1, 12, "", false, false, true},   {2, 12, "", false, false, true}, {3, 12, "", false, false, true},
        {4, 12, "", false, false, true},   {5, 12, "", false, false, true},
        {6, 4, "Canvas/teacherPanelSeven", true, false, false},
        {7, 4, "Canvas/teacherPanelEights1", false, false, false},   // the container is closed: on to the map
        {8, 4, "Canvas/teacherPanelSix", true, false, false},
        {8.5f, 6, "", false, false, false},
        {9, 6, "Canvas/teacherPanelNines0", false, false, false},
        {9, 5, "", false, false, false},
        {10, 10, "Canvas/teacherPanelTens", false, true, false},
        {10, 9, "", false, false, false},
    };
    // All pointers named in the table plus teacherPanelEights0, which no row expects, so that the
    // loop below also catches a pointer shown in the wrong lesson.
    const char* pointers[] = {"Canvas/teacherPanelSeven", "Canvas/teacherPanelEights0", "Canvas/teacherPanelEights1",
                              "Canvas/teacherPanelSix", "Canvas/teacherPanelNines0", "Canvas/teacherPanelTens"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lesson << " at maxLv " << c.maxLv);
        // The event list is shared and keeps growing over the cases; remembering its length limits
        // the search to what this opening reported.
        const size_t eventsBefore = Analytics::Get().events().size();
        OpenMenu(Record([&](Date& d) {
            d.newHandTeacherNum = c.lesson;
            d.maxLv = c.maxLv;
        }));
        // The scene name is set as soon as the menu has started, while the change itself takes
        // time. The menu is on its way out then, so its other checks are passed over.
        if (c.backToTutorial) {
            EXPECT_EQ(sys().sceneName, "teacher");
            EXPECT_TRUE(h.RunUntilScene("teacher", 5));
            continue;
        }
        h.Step(2);
        for (const char* p : pointers) EXPECT_EQ(Shown(p), std::string(p) == c.shown) << p;
        // The message closes the shop by clearing canOpenShop, hence the negation.
        EXPECT_EQ(!h.Find("Canvas/headInfor")->GetComponent<HeadInfor>()->canOpenShop, c.shopShut);
        const auto& events = Analytics::Get().events();
        const bool completed = std::any_of(events.begin() + static_cast<long>(eventsBefore), events.end(),
                                           [](const AnalyticsEvent& e) { return e.name == "Tutorial Complete"; });
        EXPECT_EQ(completed, c.completes);
    }
}

TEST_F(MenuTest, ALessonButtonOpensItsTabBehindTheMaskUntilTheLessonIsDone) {
    OpenMenu(Record([](Date& d) {
        d.newHandTeacherNum = 6;
        d.maxLv = 4;
    }));
    h.RunSeconds(0.6);   // the lesson's button appears after half a second
    ASSERT_TRUE(h.Press(content::kTeacherSevenButton).ok);
    h.Step(20);
    EXPECT_FALSE(Shown("Canvas/teacherPanelSeven"));
    EXPECT_TRUE(Shown(content::kTeacherMask));
    EXPECT_TRUE(Shown("Canvas/beginUIParent/cardPanel(Clone)"));
    // The mask keeps the tabs shut while the lesson runs.
    ASSERT_TRUE(h.Press(content::kMenuTabs[BeginUI::kHomeTab]).ok);
    h.Step(20);
    // The press itself succeeds under the mask, so the proof is the tab number, which must still
    // be the skills tab.
    EXPECT_EQ(menu()->nowBigButtonNum, BeginUI::kSkillsTab);
    // The skill cards end their lesson (7): the mask goes, the next pointer shows.
    GameDate::Instance().date.newHandTeacherNum = 7;
    cmessage_center::Post(msg::kTeacherSevenOver);
    h.Step(2);
    EXPECT_FALSE(Shown(content::kTeacherMask));
    EXPECT_TRUE(Shown(content::kTeacherEights[0]));   // the container is open: back home first
    // The same press that did nothing before now works, as the mask is gone; closing the container
    // moves the pointer from the first to the second of its pair.
    ASSERT_TRUE(h.Press(content::kMenuTabs[BeginUI::kHomeTab]).ok);
    h.Step(3);
    EXPECT_FALSE(Shown(content::kTeacherEights[0]));
    EXPECT_TRUE(Shown(content::kTeacherEights[1]));
}

TEST_F(MenuTest, TheLastLessonsButtonIsPlacedOnTheWeaponsTab) {
    OpenMenu(Record([](Date& d) {
        d.newHandTeacherNum = 10;
        d.maxLv = 10;
    }));
    // The lesson's button appears after half a second, and its place can be measured once it is
    // there.
    h.RunSeconds(0.6);
    const GameObject* button = h.Find(content::kTeacherTenButton);
    const GameObject* tab = h.Find(content::kMenuTabs[BeginUI::kWeaponsTab]);
    ASSERT_TRUE(button && tab);
    // Both centres are taken in screen space, which makes them comparable wherever the two nodes
    // hang in the canvas.
    EXPECT_LT(Vector2::Distance(WidgetScreenCenter(button), WidgetScreenCenter(tab)), 0.5f);
    ASSERT_TRUE(h.Press(content::kTeacherTenButton).ok);
    h.Step(20);
    EXPECT_TRUE(Shown("Canvas/beginUIParent/weaponPanel(Clone)"));
    EXPECT_TRUE(Shown(content::kTeacherMask));
}

// ---- the developer field and the models ----

TEST_F(MenuTest, TheDeveloperFieldTakesAHeroLevelOfTheTable) {
    // The switch must be on before a menu is opened, and it holds for later menus too, which is
    // why it is turned off again at the end.
    content::ShowDeveloperField(true);
    struct Case {
        const char* typed;
        int maxHeroLv;   // afterwards; -1: unchanged
    };
    // The field takes digits only: "2x" typed stands there as "2".
    for (Case c : {Case{"3", 2}, Case{"40", 39}, Case{"1", 0}, Case{"41", -1}, Case{"0", -1}, Case{"", -1}, Case{"2x", 1},
                   Case{"-4", -1}}) {
        SCOPED_TRACE(c.typed);
        // Starting from 7, a value no accepted row produces, makes a rejected entry
        // distinguishable from an accepted one.
        OpenMenu(Record([](Date& d) { d.maxHeroLv = 7; }));
        sys().showInforStr.clear();
        menu()->inputField->SetText(c.typed);
        ASSERT_TRUE(h.Press(content::kHeroLevelButton).ok);
        h.Step();
        // Read back from the preferences and not from the live record, so the level must really
        // have been saved.
        EXPECT_EQ(Stored().maxHeroLv, c.maxHeroLv < 0 ? 7 : c.maxHeroLv);
        EXPECT_EQ(sys().showInforStr, c.maxHeroLv < 0 ? "" : "请重新进入游戏！");
    }
    content::ShowDeveloperField(false);
    OpenMenu();
    EXPECT_FALSE(Shown(content::kHeroLevelField));
}

TEST_F(MenuTest, TheModelsFollowTheBestHeroAndTheChosenWeapon) {
    Log::ClearHistory();
    OpenMenu(Record([](Date& d) {
        d.maxHeroLv = 400;   // past the table: the best hero of it
        d.chooseWeaponID = 1;
    }));
    EXPECT_TRUE(Log::HistoryContains("maxHeroLv 400 lies outside Configs/Hero"));
    ASSERT_EQ(menu()->heroModels.size(), 1u);
    // Hero models are named from 1, so the last index, 39, gives hero40, and index 4 below gives
    // hero5. Weapons use their ID unchanged: 1 is Gun1.
    EXPECT_EQ(menu()->heroModels[0]->name, "hero40(Clone)");
    EXPECT_EQ(menu()->gunModels->name, "Gun1(Clone)");

    // The hero message carries no level, so the record has to be changed before it is posted; the
    // weapon's ID travels in m_int instead.
    GameDate::Instance().date.maxHeroLv = 4;
    cmessage_center::Post(msg::kModelHeroChange);
    auto gun = std::make_shared<s_message>();
    gun->m_type = std::string(msg::kGunModelChange);
    gun->m_int = 3;
    cmessage_center::Post(gun);
    h.Step(2);
    EXPECT_EQ(menu()->heroModels[0]->name, "hero5(Clone)");
    EXPECT_EQ(menu()->gunModels->name, "Gun3(Clone)");
    // A single child shows that the new hero replaced the old one and was not added beside it.
    EXPECT_EQ(h.Find("heroModelFather")->transform()->childCount(), 1);
}

TEST_F(MenuTest, DraggingTurnsTheHeroAndTheWeapon) {
    OpenMenu();
    struct Case {
        const char* area;
        // A function and not a pointer, because the nodes belong to a menu that does not exist
        // until it is opened.
        Transform* (*node)(BeginUI&);
        float dx;       // pixels the finger moves to the right
        bool turnsLeft; // the node turns towards negative yaw
    };
    const Case cases[] = {
        {content::kMenuHeroDrag, [](BeginUI& m) { return m.player.get(); }, 150, true},
        {content::kMenuHeroDrag, [](BeginUI& m) { return m.player.get(); }, -150, false},
        {content::kMenuGunDrag, [](BeginUI& m) { return m.gunRound.get(); }, 150, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area << " " << c.dx);
        Transform* node = c.node(*menu());
        // Taken anew for each case: the same menu serves them all, and the second drag starts from
        // where the first left the hero.
        const Quaternion before = node->rotation();
        const WidgetPointer p = HoldWidget(c.area);
        ASSERT_TRUE(p.ok);
        h.Step(2);
        MovePointer(p.point + Vector2(c.dx, 0));
        // The turn is given several frames to follow the finger before it is measured.
        h.Step(20);
        ReleasePointer();
        h.Step(2);
        // This angle has no sign, so it proves just that the node clearly turned; the direction
        // needs the signed angle below.
        const float yaw = Quaternion::Angle(before, node->rotation());
        EXPECT_GT(yaw, 5.0f);
        // Measured about the up axis from the old forward to the new one; a finger moving right
        // must give a negative value, moving left a positive one.
        const float signedYaw = Vector3::SignedAngle(before * Vector3::forward(), node->forward(), Vector3::up());
        EXPECT_EQ(signedYaw < 0, c.turnsLeft);
        // Let go: it stays where it was turned to.
        const Quaternion held = node->rotation();
        h.Step(10);
        // Exactly zero, as any remaining spin or drift back after the release would show here.
        EXPECT_EQ(Quaternion::Angle(held, node->rotation()), 0.0f);
    }
}

}  // namespace
}  // namespace rh::test
