#pragma once
// The skill cards of the skills tab ("UI/cardPanel"): the five battle skills as cards, the chosen
// card's numbers at its level beside those of the next level, and skill levels for gold. A skill
// stays locked until the best hero reaches its unlock level (Skill::unLock, a shown hero level),
// and rises only while its level is below the best hero's level index (Date::maxHeroLv). While
// two or more levels remain, the upgrade button offers a choice: one level for gold, or two
// levels for the same gold through the reward gate (code 14, answered by "技能升级两次确认").
// Levels live in Date::skillLevels; the battle reads them.
//
// Paying, the new level and the redrawn card happen together and are saved at once, so a second
// press pays the new level's price and a tab switch or a quit loses nothing. Only the +100 to
// the power figure comes a second later; hiding the panel before then grants it at once.
//
// The lesson at tutorial value 6: an overlay whose "up" button raises nothing and costs nothing,
// and half a second later moves the tutorial to 7 with +100 power and posts "teacherSevenOver"
// (the menu's next lesson). Hiding the panel in that half second finishes the step at once, so
// the lesson never stays behind a dead button.
//
// A stored level above the table's top shows the top row (logged, the stored value kept); a
// card whose object name carries no id is logged and ignored, one whose id has no skill says
// "敬请期待!".
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/IMessage.h"
#include "game/core/Skill.h"

namespace rh {

class CardPanel : public Component, public IMessage {
public:
    static constexpr int kDoubleRewardCode = 14;
    static constexpr int kPowerPerUpgrade = 100;      // power figure added a second after an upgrade
    static constexpr float kPowerDelay = 1.0f;        // s
    static constexpr float kLessonStep = 6.0f;        // Date::newHandTeacherNum of the skill lesson
    static constexpr float kLessonDelay = 0.5f;       // s from the lesson's press to its end
    static constexpr int kSoldiers = 1;               // skill 1: owned from the start, damage shown x 5
    static constexpr int kSoldierDamageFactor = 5;
    static constexpr int kAttributeRows = 9;

    // What the upgrade button does for the chosen skill.
    enum class UpgradeChoice {
        Nothing,     // at the top level
        OfferTwo,    // two or more levels left: the choice between one and two levels
        UpgradeOne,  // one level left: upgraded at once
        NeedGold,    // the gold top-up
        NeedHero,    // "请先提升英雄等级！"
    };

    // ---- panel layout, by skill id ----
    std::vector<Ref<Image>> skillImage;          // card icons
    std::vector<Ref<GameObject>> lockImage;      // lock overlays
    std::vector<Ref<Text>> nameAry;              // names
    std::vector<Ref<Text>> skilllevel;           // level numbers
    std::vector<Ref<Button>> sbAry;              // card buttons; the id sits between the first two "i" of the name
    std::vector<Ref<GameObject>> lightAry;       // selection highlights
    std::vector<Ref<Animator>> skillUp;          // state "skillUp", played on an upgrade
    // ---- attribute rows, by row ----
    std::vector<Ref<Text>> attrbefore;           // label and value now
    std::vector<Ref<Text>> attrafter;            // value at the next level
    std::vector<Ref<Image>> zeng;                // arrow between them ("zeng" or "empty")
    std::vector<Ref<Text>> attrbeforeMax;        // label and value at the top level
    Ref<Text> des;                               // description
    Ref<Text> moneyCost;                         // price, or "已满级"
    Ref<Button> upBtn;                           // upgrade button, with "animaImage" (state "move")
    std::string skillAtlas;                      // atlas of the icons and the sprites "zeng", "empty"
    Ref<GameObject> upTwoPanel;                  // the one-or-two choice
    Ref<Image> upTwoImage;                       // its picture of the chosen skill
    Ref<GameObject> teacher;                     // lesson overlay: "c1/t1", "c1/i1/B/pic1", "up", "up/animaImage"

    // ---- its own ----
    std::string currentId = "1";                 // chosen skill id as text
    Skill skill;                                 // chosen skill at its level
    std::optional<Skill> nextSkill;              // ... at the next level; none at the top

    void Awake() override;                       // finds the animators and the lesson's button
    void Start() override;                       // registers on the bus
    void OnEnable() override;                    // InforLoad, and the choice closes
    void OnDisable() override;                   // grants a pending +100 power, ends a pending lesson step
    void OnDestroy() override;
    void message(const s_message& message) override;

    void InforLoad();
    void refLevel();
    // "skillDes", "skillNums", "skillNextNums" of the chosen skill (see SkillAttr).
    std::map<std::string, std::string> GetSkillAttr() const;
    void SkillUp(int addnum);

    // ---- bound to the panel's buttons (each plays the click sound) ----
    void ChooseCard(const std::string& buttonName);
    void UpButtonClick();                        // upBtn
    void SkillUpOne();                           // the choice's single upgrade
    void SkillTwoRequest();                      // the choice's double upgrade, through the gate
    void UpTwoClose();                           // the choice closes without an upgrade
    void TeacherUpClick();                       // the lesson's "up"

    // The attribute texts of `now` (and `next`, none at the top level) of skill `id`: nine fields
    // in a fixed order, each only when non-zero, labels translated and followed by "：", values
    // joined by ",", floats in their shortest form, skill 1's damage x 5.
    static std::map<std::string, std::string> SkillAttr(const Skill& now, const Skill* next, int id);
    static UpgradeChoice ChoiceFor(int levelsLeft, double gold, int cost, int level, int heroCap);

private:
    void SkillTwoUpConfirem();
    int ChosenId() const;
    int StoredLevel(int id) const;               // the stored level, clamped to the table (logged once)
    bool Locked(int id) const;
    void ShowAttributes();
    Co GrantPowerLater();
    void GrantPendingPower();
    Co FinishLessonLater();
    void FinishLesson();

    Ref<Animator> upBtnAnim_;                    // upBtn's "animaImage"
    Ref<Button> lessonButton_;                   // the lesson's "up"
    Ref<Animator> lessonAnim_;                   // its "animaImage"
    int pendingPower_ = 0;                       // upgrades whose +100 has not come yet
    bool lessonPending_ = false;                 // the lesson's "up" was pressed, its step not done
    bool twoRequested_ = false;                  // a double upgrade was asked for and not granted yet
    mutable std::map<int, int> reportedLevel_;   // the out-of-table level last logged, by skill id
    bool registered_ = false;
};

}  // namespace rh
