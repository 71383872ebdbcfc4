// The skill bar: energy over time and by orbs, its clamps, text and cells; the buttons as the
// levels unlock them, their faces, the ready transition and the hand; a press, a press short of
// energy, a press while paused; the cooldown in 0.1 s steps; the revive's free wave; the cover
// while the hero is dead; the entry animation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/ui/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/StrUtil.h"
#include "game/skills/SkillFightPanel.h"
#include "game/skills/SkillObjects.h"
#include "tests/game/skills/SkillFixture.h"

namespace rh::test {
namespace {

// Drives a skill bar on its own canvas, frame by frame, and checks its fields, its children and
// the messages it sends. A test sets the table rows it depends on, then builds and starts the bar
// through MakeBar, and only then presses buttons by calling the bar directly or posts messages to
// it. Energy, faces and button state change within the call, but a posted message is heard a frame
// later, so a Step stands between a post and the check of its effect. The ear keeps what was
// heard, with order and frame.
class SkillBarTest : public SkillTest {
protected:
    // The bar of a battle whose player has these skill levels; it starts in the next frame.
    SkillFightPanel& MakeBar(std::map<int32_t, int32_t> levels) {
        Levels(std::move(levels));
        GameObject* canvas = content::ui::MakeScreenCanvas("Canvas");
        bar = content::BuildSkillBar(canvas->transform());
        Step();
        return *bar;
    }
    Button& ButtonOf(int k) const { return *bar->skillButtons[static_cast<size_t>(k)]; }
    // The button must have a child of this name, for the result of Find is used at once.
    GameObject* Child(int k, const char* name) const { return ButtonOf(k).transform()->Find(name)->gameObject(); }
    Image& ImageOf(int k, const char* name) const { return *Child(k, name)->GetComponent<Image>(); }
    std::string TextOf(int k, const char* name) const { return Child(k, name)->GetComponent<Text>()->text; }
    bool Highlighted(int k) const { return bar->skillUseAnim[static_cast<size_t>(k)]->activeSelf(); }
    // The face is the sprite on the button's own Image; lock, mask, cost and sweep are children
    // and are read through Child and ImageOf.
    const SpriteRef& Face(int k) const { return ButtonOf(k).GetComponent<Image>()->sprite; }
    // Writing the field alone would leave the text, cells and faces as they were. The change by 0
    // makes the bar redraw them and look again at which skills are affordable.
    void SetEnergy(float e) {
        bar->energyNum = e;
        bar->EnergyChange(0.0f);
    }
    // Stands in for a skill's object reporting its end. The Step delivers the message, so the bar
    // has already reacted when this returns.
    void Finish(int id) {
        auto end = std::make_shared<s_message>(msg::kSkillEnd);
        end->m_int = id;
        cmessage_center::Post(end);
        Step();
    }

    // Null until MakeBar. The canvas holds the bar, so the pointer is stale once a test destroys
    // that canvas and must be set by another MakeBar before use.
    SkillFightPanel* bar = nullptr;
};

// The gain needs the count to be more than one second. MakeBar ran frame 1 and Step(59) brings it
// to 60, which is exactly one second at 60 frames a second, so the half point comes with frame 61.
// The count then restarts at 0 instead of keeping the surplus, which is why the next gain takes 61
// frames again and not 60.
TEST_F(SkillBarTest, EnergyStartsAt30AndGainsHalfAPointEvery61Frames) {
    MakeBar({});
    EXPECT_FLOAT_EQ(bar->energyNum, 30.0f);
    EXPECT_EQ(bar->energyText->text, "30");
    Step(59);   // 60 frames since the start: exactly one second is not more than one
    EXPECT_FLOAT_EQ(bar->energyNum, 30.0f);
    Step();
    EXPECT_FLOAT_EQ(bar->energyNum, 30.5f);
    EXPECT_FLOAT_EQ(bar->energyCountTime, 0.0f);
    Step(61);
    EXPECT_FLOAT_EQ(bar->energyNum, 31.0f);
    // At the top the time gain stops.
    SetEnergy(99.8f);
    // 99.8 plus the half point would be 100.3; the clamp keeps it at 100.
    Step(61);
    EXPECT_FLOAT_EQ(bar->energyNum, 100.0f);
    Step(200);
    EXPECT_FLOAT_EQ(bar->energyNum, 100.0f);
    EXPECT_FLOAT_EQ(bar->energyCountTime, 0.0f) << "no count towards a gain at the top";
}

// Ten cells hold ten points each. At 37.9 cells 0 to 2 are full and cell 3 is filled to 7.9 / 10 =
// 0.79, while the text drops the fraction and reads 37. At 29.5 + 1 = 30.5 the third cell becomes
// full and the fourth starts at 0.05.
TEST_F(SkillBarTest, EnergyStaysWithinTheBarAndShowsInTextAndCells) {
    MakeBar({});
    struct Case {
        const char* name;
        float from, change;
        float energy;
        const char* text;
        int fullCells;       // cells filled and showing the full face
        float nextFill;      // fill of the cell after them
    };
    const Case cases[] = {
        {"above the top", 30, 200, 100, "100", 10, 0},
        {"below nothing", 30, -200, 0, "0", 0, 0},
        {"37: three cells and the fourth to 0.7", 0, 37, 37, "37", 3, 0.7f},
        {"the text is cut, not rounded", 0, 37.9f, 37.9f, "37", 3, 0.79f},
        {"an orb at 29.5", 29.5f, 1, 30.5f, "30", 3, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetEnergy(c.from);
        bar->EnergyChange(c.change);
        EXPECT_NEAR(bar->energyNum, c.energy, 1e-4f);
        EXPECT_EQ(bar->energyText->text, c.text);
        for (int i = 0; i < SkillFightPanel::kCells; ++i) {
            const Image& cell = *bar->littleEnergys[static_cast<size_t>(i)];
            const bool full = i < c.fullCells;
            EXPECT_EQ(cell.sprite, bar->littleEnergySprites[full ? 1 : 0]) << "cell " << i;
            // Three kinds of cell are told apart: full ones at 1, the one at index fullCells with
            // the remainder, and those after it at 0. At 100 there is no cell with index 10, so
            // the remainder is never looked at.
            EXPECT_NEAR(cell.fillAmount(), full ? 1.0f : i == c.fullCells ? c.nextFill : 0.0f, 1e-4f) << "cell " << i;
        }
    }
}

TEST_F(SkillBarTest, ACellPulsesWhenItFills) {
    MakeBar({});
    SetEnergy(19.9f);
    Step();   // the pulses of the start are over
    // Clears a trigger that may still be set from earlier changes, so that a set trigger below can
    // only come from the change to 20.
    bar->littleAnims[1]->ResetTrigger("move");
    bar->EnergyChange(0.1f);   // 20: the second cell fills
    EXPECT_TRUE(bar->littleAnims[1]->GetBool("move"));
    // At 20 the third cell is still empty. A pulse here would mean that cells pulse at any change
    // and not just when they fill.
    EXPECT_FALSE(bar->littleAnims[2]->GetBool("move"));
}

TEST_F(SkillBarTest, TheLevelsUnlockTheButtons) {
    Row(kSkillSoundWave, 3).rage = 25.0f;
    MakeBar({{kSkillRobots, 0}, {kSkillSoundWave, 3}, {kSkillBarrage, 1}});
    struct Case {
        int k;
        const char* name;
        bool unlocked;
        const char* cost;
    };
    const Case cases[] = {
        {kSkillRobots, "level 0: locked", false, ""},
        {kSkillSoldiers, "no entry: locked as laid out", false, ""},
        {kSkillSoundWave, "level 3: its row's cost", true, "25"},
        {kSkillBarrage, "level 1", true, "31"},
        {kSkillIce, "no entry", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ButtonOf(c.k).interactable, c.unlocked);
        EXPECT_EQ(Child(c.k, "lock")->activeSelf(), !c.unlocked);
        EXPECT_EQ(Child(c.k, "skillCostImage")->activeSelf(), c.unlocked);
        EXPECT_EQ(TextOf(c.k, "skillCost"), c.cost);
        // The mask has two faces, 1 for a usable button and 0 for a closed one. The cooldown uses
        // the same pair.
        EXPECT_EQ(ImageOf(c.k, "mask").sprite, bar->maskSprites[c.unlocked ? 1 : 0]);
        // A cost line of -1 marks a button that cannot be bought at any energy, here because it is
        // locked. The same mark is set while a skill is in use.
        EXPECT_FLOAT_EQ(bar->energyLineNum[static_cast<size_t>(c.k)], c.unlocked ? std::stof(c.cost) : -1.0f);
    }
    // Faces by cost: 25 affordable at 30, 31 not.
    EXPECT_EQ(Face(kSkillSoundWave), bar->colorSkillImages[kSkillSoundWave]);
    EXPECT_EQ(Face(kSkillBarrage), bar->blackSkillImages[kSkillBarrage]);
    // 30 + 1 = 31 equals the cost, and equal is enough: the comparison has to let energy at the
    // cost through.
    bar->EnergyChange(1.0f);
    EXPECT_EQ(Face(kSkillBarrage), bar->colorSkillImages[kSkillBarrage]);
}

TEST_F(SkillBarTest, AButtonWithoutAnEntryTakesNoPressAndGivesNoEnergy) {
    MakeBar({});
    bar->SKillButtonDown(kSkillSoldiers);
    // Two frames, so that a message posted by the press would have been heard by now.
    Step(2);
    EXPECT_FLOAT_EQ(bar->energyNum, 30.0f);
    EXPECT_EQ(Heard(msg::kSkillButtonUp), 0);
    EXPECT_EQ(bar->skillUseNum[kSkillSoldiers], 0);
}

// Both skills cost 20 and the bar starts at 30, so they become ready in the first change, without
// a press or a gain. The hand depends on maxLv alone: 8 still shows it, 9 does not.
TEST_F(SkillBarTest, TheFirstChangeShowsWhatIsReadyAndTheHandForNewPlayers) {
    struct Case {
        const char* name;
        int32_t maxLv;
        bool hand;
    };
    const Case cases[] = {{"stage 9 or earlier", 8, true}, {"later", 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        date().maxLv = c.maxLv;
        Row(kSkillRobots, 1).rage = Row(kSkillSoldiers, 1).rage = 20.0f;
        MakeBar({{kSkillRobots, 1}, {kSkillSoldiers, 1}});
        for (int k : {kSkillRobots, kSkillSoldiers}) {
            EXPECT_TRUE(bar->IsReady(k));
            EXPECT_TRUE(Highlighted(k));
        }
        EXPECT_EQ(bar->handAnim->activeSelf(), c.hand);
        // The last to get ready is drawn above its neighbours; the pulse ran.
        Transform* row = ButtonOf(kSkillSoldiers).transform()->parent();
        EXPECT_EQ(row->GetChild(static_cast<int>(row->childCount()) - 1), ButtonOf(kSkillSoldiers).transform());
        EXPECT_EQ(bar->buttonAnim[kSkillSoldiers]->GetCurrentAnimatorStateInfo(0).name, "move");
        // Short of the cost, the highlight and the hand go.
        bar->EnergyChange(-12.0f);
        EXPECT_FALSE(Highlighted(kSkillSoldiers));
        EXPECT_FALSE(bar->handAnim->activeSelf());
        // The canvas is destroyed and a frame run before the next case, or its bar would go on
        // hearing messages beside the new one.
        Destroy(bar->transform()->parent()->gameObject());
        Step();
    }
}

// Press and release happen inside one call: the cost is taken, time is slowed and set back, the
// button closes and the choice is cleared before SKillButtonDown returns. Only the two messages
// wait for the next frame, and both come in that same frame.
TEST_F(SkillBarTest, APressSpendsAtOnceAndAnnouncesTheUseInOneDelivery) {
    Row(kSkillSoundWave, 1).rage = 20.0f;
    MakeBar({{kSkillSoundWave, 1}});
    date().maxLv = 0;
    ASSERT_TRUE(bar->IsReady(kSkillSoundWave));
    bar->SKillButtonDown(kSkillSoundWave);
    EXPECT_FLOAT_EQ(bar->energyNum, 10.0f);
    EXPECT_EQ(Time::timeScale, 1.0f) << "0.1 while choosing, 1 again after the use";
    EXPECT_FALSE(ButtonOf(kSkillSoundWave).interactable);
    EXPECT_FALSE(Highlighted(kSkillSoundWave));
    // Without a cost line the skill cannot become ready again while it is in use, however much
    // energy comes in. The cooldown's end puts the cost back.
    EXPECT_FLOAT_EQ(bar->energyLineNum[kSkillSoundWave], -1.0f);
    EXPECT_EQ(bar->skillUseNum[kSkillSoundWave], 1);
    EXPECT_EQ(bar->chooseButtonId, -1);
    Step();
    const Ear::Heard* down = ear->First(msg::kSkillDown);
    const Ear::Heard* up = ear->First(msg::kSkillButtonUp);
    ASSERT_TRUE(down && up);
    EXPECT_EQ(down->frame, up->frame);
    EXPECT_EQ(down->value, kSkillSoundWave);
    EXPECT_EQ(up->value, kSkillSoundWave);
    // Both pointers lead into the ear's one list, kept in order of arrival, so comparing them
    // compares which message came first. The ASSERT above makes sure that neither is null.
    EXPECT_LT(down - ear->heard.data(), up - ear->heard.data()) << "pressed, then released";
    // In use: energy back above the cost changes the face, not the button.
    SetEnergy(60.0f);
    EXPECT_EQ(Face(kSkillSoundWave), bar->colorSkillImages[kSkillSoundWave]);
    EXPECT_FALSE(ButtonOf(kSkillSoundWave).interactable);
    EXPECT_FALSE(Highlighted(kSkillSoundWave));
    bar->SKillButtonDown(kSkillSoundWave);
    EXPECT_FLOAT_EQ(bar->energyNum, 60.0f) << "a button in use spends nothing";
}

TEST_F(SkillBarTest, ShortOfEnergyAPressSaysSoAndTheNextGainMakesItReady) {
    Row(kSkillBarrage, 1).rage = 30.0f;
    MakeBar({{kSkillBarrage, 1}});
    SetEnergy(29.5f);
    EXPECT_FALSE(bar->IsReady(kSkillBarrage));
    bar->SKillButtonDown(kSkillBarrage);
    Step();
    EXPECT_EQ(sys().showInforStr, StrUtil::GetText("能量不足!"));
    EXPECT_EQ(Heard(msg::kInforShow), 1);
    EXPECT_EQ(Heard(msg::kSkillDown), 0);
    EXPECT_FLOAT_EQ(bar->energyNum, 29.5f);
    // The frame after the press already counted towards the next gain. Back at 0, the 61 frames
    // below hold exactly one gain: 29.5 + 0.5 = 30, just the cost.
    bar->energyCountTime = 0.0f;
    Step(61);
    EXPECT_FLOAT_EQ(bar->energyNum, 30.0f);
    EXPECT_TRUE(bar->IsReady(kSkillBarrage));
    EXPECT_TRUE(Highlighted(kSkillBarrage));
}

// An accepted press sets the time scale to 0.1 and then to 1, which would start a game that is
// paused. So the bar has to turn the press down before it touches the time scale, the energy or
// the button.
TEST_F(SkillBarTest, APressWhilePausedDoesNothing) {
    Row(kSkillIce, 1).rage = 20.0f;
    MakeBar({{kSkillIce, 1}});
    Time::timeScale = 0.0f;
    bar->SKillButtonDown(kSkillIce);
    EXPECT_EQ(Time::timeScale, 0.0f) << "the game stays paused under its panel";
    EXPECT_FLOAT_EQ(bar->energyNum, 30.0f);
    EXPECT_TRUE(ButtonOf(kSkillIce).interactable);
    Time::timeScale = 1.0f;
    Step();
    EXPECT_EQ(Heard(msg::kSkillButtonUp), 0);
}

// Each step takes 0.1 s off the time left, sets the sweep to left / total and shows the whole
// seconds left, cut. With 0.25 s the sweep goes 0.6, 0.2 and then 0, so three steps give two
// texts. The time left is reduced in floats, so ten steps from 2 s end just under 1 and already
// show 0.
TEST_F(SkillBarTest, TheCooldownCountsInTenthsOfASecond) {
    struct Case {
        const char* name;
        float coolDown;
        int steps;
        std::vector<const char*> texts;   // after each step but the last, which clears it
    };
    const Case cases[] = {
        {"0.25 s: shows 0, done after three steps", 0.25f, 3, {"0", "0"}},
        {"1.2 s: 1.1 and 1.0 show 1", 1.2f, 12, {"1", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
        {"2 s in single precision: the tenth step leaves 0.99999976", 2.0f, 20,
         {"1", "1", "1", "1", "1", "1", "1", "1", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
        {"none", 0.0f, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row(kSkillIce, 1).rage = 20.0f;
        Row(kSkillIce, 1).coolDown = c.coolDown;
        MakeBar({{kSkillIce, 1}});
        bar->SKillButtonDown(kSkillIce);
        Step();
        // Starts the count directly, without an end message, so that it begins in a known frame.
        bar->ButtonTimeDown(kSkillIce);
        if (c.coolDown > 0.0f) {
            EXPECT_EQ(ImageOf(kSkillIce, "mask").sprite, bar->maskSprites[0]);
        }
        int steps = 0;
        std::vector<std::string> texts;
        float lastFill = ImageOf(kSkillIce, "timeDown").fillAmount();
        EXPECT_FLOAT_EQ(lastFill, c.coolDown > 0 ? 1.0f : 0.0f);
        // Watches the sweep each frame and counts a step whenever it has moved. 200 frames are
        // about 3.3 s, enough for the longest case of 2 s, and stop the loop should the button
        // never open.
        for (int f = 0; f < 200 && !ButtonOf(kSkillIce).interactable; ++f) {
            Step();
            const float fill = ImageOf(kSkillIce, "timeDown").fillAmount();
            if (fill != lastFill && fill > 0.0f) {
                ++steps;
                texts.push_back(TextOf(kSkillIce, "timeDownText"));
                EXPECT_NEAR(fill, std::max(0.0f, (c.coolDown - 0.1f * static_cast<float>(steps)) / c.coolDown), 1e-4f);
            }
            lastFill = fill;
        }
        EXPECT_TRUE(ButtonOf(kSkillIce).interactable);
        // The last step ends the count: its fill is 0 and its text empty.
        EXPECT_EQ(steps + (c.coolDown > 0 && c.steps > 0 ? 1 : 0), c.steps) << "steps with a sweep, and the last";
        ASSERT_EQ(texts.size(), c.texts.size());
        for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], c.texts[i]) << "step " << i + 1;
        EXPECT_EQ(TextOf(kSkillIce, "timeDownText"), "");
        EXPECT_FLOAT_EQ(ImageOf(kSkillIce, "timeDown").fillAmount(), 0.0f);
        EXPECT_EQ(ImageOf(kSkillIce, "mask").sprite, bar->maskSprites[1]);
        EXPECT_FLOAT_EQ(bar->energyLineNum[kSkillIce], 20.0f);
        // Ready again at the next energy change that finds enough.
        EXPECT_FALSE(bar->IsReady(kSkillIce));
        SetEnergy(25.0f);
        EXPECT_TRUE(bar->IsReady(kSkillIce));
        Destroy(bar->transform()->parent()->gameObject());
        Step();
    }
}

TEST_F(SkillBarTest, TheEffectsEndStartsTheCooldown) {
    Row(kSkillRobots, 1).rage = 20.0f;
    Row(kSkillRobots, 1).coolDown = 0.5f;
    MakeBar({{kSkillRobots, 1}});
    bar->SKillButtonDown(kSkillRobots);
    // Half a second is as long as the whole cooldown here, so a count that began with the press
    // would show by now.
    Step(30);
    EXPECT_FLOAT_EQ(ImageOf(kSkillRobots, "timeDown").fillAmount(), 0.0f) << "no sweep while the skill is at work";
    Finish(kSkillRobots);
    EXPECT_FLOAT_EQ(ImageOf(kSkillRobots, "timeDown").fillAmount(), 1.0f);
    EXPECT_FALSE(ButtonOf(kSkillRobots).interactable);
    // 40 frames are about 0.67 s, more than the cooldown of 0.5 s.
    Step(40);
    EXPECT_TRUE(ButtonOf(kSkillRobots).interactable);
}

// The free wave ends with the same message as a paid one, so isRelife tells them apart. It is set
// by the revive and used up by the first wave's end, which leaves the button open. The next end
// finds it cleared and starts the cooldown.
TEST_F(SkillBarTest, AfterAReviveTheFreeWavesEndStartsNoCooldown) {
    Row(kSkillSoundWave, 1).rage = 20.0f;
    MakeBar({{kSkillSoundWave, 1}});
    Post(msg::kGameFailed);
    Step();
    EXPECT_TRUE(bar->skillMask->activeSelf());
    Post(msg::kHeroRevive);
    Step();
    EXPECT_TRUE(bar->isRelife);
    EXPECT_FALSE(bar->skillMask->activeSelf());
    Finish(kSkillSoundWave);   // the free wave
    EXPECT_FALSE(bar->isRelife);
    EXPECT_FLOAT_EQ(ImageOf(kSkillSoundWave, "timeDown").fillAmount(), 0.0f);
    EXPECT_TRUE(ButtonOf(kSkillSoundWave).interactable);
    bar->SKillButtonDown(kSkillSoundWave);
    Step();
    Finish(kSkillSoundWave);   // the player's own
    EXPECT_FLOAT_EQ(ImageOf(kSkillSoundWave, "timeDown").fillAmount(), 1.0f);
}

// The end message carries only the skill's id and can name one whose button is locked. If that
// started a count, its end would switch the mask and open a button the player has not earned.
TEST_F(SkillBarTest, ALockedSkillsEndStartsNoCooldown) {
    MakeBar({});   // the tutorial releases the soldiers without a button
    Finish(kSkillSoldiers);
    Step(10);
    EXPECT_FLOAT_EQ(ImageOf(kSkillSoldiers, "timeDown").fillAmount(), 0.0f);
    EXPECT_EQ(ImageOf(kSkillSoldiers, "mask").sprite, bar->maskSprites[0]);
    EXPECT_TRUE(Child(kSkillSoldiers, "lock")->activeSelf());
}

// One orb is worth one point: 30 + 1 = 31. A single frame is too short for the gain over time to
// mix in.
TEST_F(SkillBarTest, AnOrbBringsOneAndPulsesTheIcon) {
    MakeBar({});
    Post(msg::kEnergyAdd);
    Step();
    EXPECT_FLOAT_EQ(bar->energyNum, 31.0f);
    EXPECT_EQ(bar->getEnergyAnim->GetCurrentAnimatorStateInfo(0).name, "move");
}

// The two checks lie close on either side of six seconds, at about 5.9 s and 6.1 s.
TEST_F(SkillBarTest, TheEntryAnimationStopsAfterSixSeconds) {
    MakeBar({});
    Run(5.9f);
    EXPECT_TRUE(bar->myAnim->enabled());
    Run(0.2f);
    EXPECT_FALSE(bar->myAnim->enabled());
}

}  // namespace
}  // namespace rh::test
