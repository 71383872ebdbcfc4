#pragma once
// The main menu ("beingUI"): five tabs (skills, heroes, home, weapons, idle) that open their
// panels one at a time into the panel container "beginUIParent", the start button that plays the
// furthest unlocked stage, the turning hero and weapon models, the double-attack bonus, the daily
// sign-in check, the idle tab's red dot and the menu side of the tutorial's lessons (6 to 10).
// The panels talk back over the bus only.
//
// Tabs: a tab switch swaps the tab sprites and the animators' "move", then widens the new tab and
// narrows the old one by 10 canvas units a frame (190 narrow, 320 wide). While one runs the other
// tabs are ignored (the busy flag). The idle tab clears that flag at once, so another tab can be
// pressed during its switch: that press first finishes the running switch, and only one tab is
// ever wide.
//
// Models: the hero display shows the best hero's model, the weapon display the equipped
// weapon's model from the start (and each on its message), so that the home view shows both.
//
// Double attack: bullets do twice the damage while the bonus runs. The bonus ends at a stored
// date-time ("doubleAttackTimeString") that follows the live counter on every grant, so leaving
// the menu loses nothing; a counter recomputed from it never exceeds 30 minutes (a clock set back
// would otherwise grant hours), and Sys::doubleAttackTime follows the counter from the grant on
// (a battle started in the first second counts its bonus down) and is 0 once it ends.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/IMessage.h"

namespace rh {

class BeginUI : public Component, public IMessage {
public:
    // ---- tabs ----
    static constexpr int kSkillsTab = 0, kHeroesTab = 1, kHomeTab = 2, kWeaponsTab = 3, kIdleTab = 4;
    static constexpr float kTabWidth = 190.0f;        // canvas units, a tab not chosen
    static constexpr float kTabWideWidth = 320.0f;    // the chosen tab
    static constexpr float kTabWidthStep = 10.0f;     // per frame of the switch
    static constexpr int kIdleOpensAt = 6;            // Date::maxLv from which the idle tab opens
    static constexpr int kWeaponsOpensAt = 10;        // ... and the weapons tab
    // ---- double attack ----
    static constexpr int kBonusCode = 13;             // the reward gate's code, answered by "双倍攻击力确认"
    static constexpr int kBonusFull = 1800;           // s: the bar's length and the most one holds
    static constexpr int kBonusRefusedFrom = 1500;    // s left from which a request is refused
    // ---- idle red dot ----
    static constexpr int kIdleRedDotAfter = 600;      // s since the idle reward was last collected
    // ---- dragging a model ----
    static constexpr float kTurnPerPixel = -2.0f;     // degrees per second per pixel the finger leads
    static constexpr float kFollowRate = 3.0f;        // share of the lead caught up per second

    // ---- scene layout ----
    Ref<GameObject> outlineCamera;                    // on for the home and weapons tabs
    Ref<Image> mapImage;                              // chapter picture of the furthest stage
    std::vector<Ref<Text>> lvText;                    // stage numbers: previous, current, next
    std::string spriteAtlas;                          // atlas with the chapter pictures
    MaterialRef bgMaterial;                           // the 3D background's material
    std::vector<SpriteRef> bgSprites;                 // its textures by Stage::backGroundNum
    Ref<Transform> uiParent;                          // the panel container "beginUIParent"
    Ref<GameObject> setPanel;                         // the settings dialog
    Ref<Transform> player;                            // hero display, turned by dragging
    Ref<Transform> gunRound;                          // weapon display, turned by dragging
    Ref<Transform> upPanelShowModel;                  // turned to the side by the heroes tab
    std::vector<Ref<Button>> clickButtons;            // the five tabs
    std::vector<SpriteRef> buttonSprite;              // [0] a tab, [1] the chosen tab
    std::vector<Ref<Animator>> clickButtonAnim;       // per tab; bool "move" marks the chosen one
    std::vector<Ref<GameObject>> buttonLock;          // [0] on the weapons tab, [1] on the idle tab
    Ref<GameObject> teacherPanelSix;                  // lesson 8: points at the heroes tab
    Ref<GameObject> teacherPanelSeven;                // lesson 6: points at the skills tab
    std::vector<Ref<GameObject>> teacherPanelEights;  // lesson 7: [0] back home, [1] the stage map
    std::vector<Ref<GameObject>> teacherPanelNines;   // lesson 9: [0] the idle tab
    Ref<GameObject> teacherPanelTens;                 // lesson 10: the weapons tab
    Ref<RectTransform> teacherTenButton;              // its button, placed on the weapons tab
    Ref<GameObject> teacherMask;                      // keeps the tabs shut while a lesson runs
    std::vector<Ref<Transform>> heroModelFather;      // anchors of the hero model ...
    std::vector<Ref<GameObject>> heroModels;          // ... and the model shown on each
    Ref<Transform> gunModelFather;                    // anchor of the weapon model ...
    Ref<GameObject> gunModels;                        // ... and the one shown
    std::vector<MaterialRef> heroMaterials;           // set to "Toon/Basic" at start
    Ref<GameObject> hangUpRedPoint;                   // red dot on the idle tab
    std::vector<Ref<Text>> doubleAttackTimeText;      // [0] "hh:mm:ss", [1] "   hh:mm:ss/00:30:00"
    Ref<Image> doubleAttackSlider;                    // fill = seconds left / 1800
    Ref<GameObject> doubleAttackPanel;                // the offer dialog
    std::vector<Ref<GameObject>> doubleTextShow;      // [0] label while off, [1] while running
    Ref<Animator> doubleAttackAnim;                   // state "move", played on a grant
    Ref<InputField> inputField;                       // developer field: hero level (1-based)

    // ---- its own ----
    bool BeginMove = false;                           // the hero display is dragged
    bool gunCanRound = false;                         // the weapon display is dragged
    float nowX = 0.0f;                                // smoothed pointer x, screen pixels
    float changeNowx = 0.0f;                          // turn rate, degrees per second
    bool clickButtonBegin = false;                    // a tab switch is busy
    int nowBigButtonNum = kHomeTab;                   // the chosen tab
    int attackCountTime = 0;                          // s of double attack left (live counter)

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

    // ---- bound to buttons (each plays the click sound) ----
    void BeginButtonClick();
    void SkillButtonClick();
    void UpLvButtonClick();
    void FightButtonClick();
    void EquipPanelClick();
    void HangUpPanelClick();
    void StagePanelClick();
    void ShopPanelClick();
    void SetPanelClick();
    void HeroRoundButtonDown();
    void HeroButtonUp();
    void TeacherSixButtonClick();
    void TeacherSevenButtonClick();
    void TeacherNineButtonClick();
    void TeachertenButtonClick();
    void DoublePanelOPen();
    void DoublePanelClose();
    void DoubleAttackRequest();
    void ChangeHeroLv();

    // The double attack a grant leaves with `secondsLeft` before it: 300 from nothing, +300 up
    // to 240 left, +600 up to 840, else the full 1800.
    static int GrantedBonus(int secondsLeft);
    // Whole seconds of bonus left when it ends `secondsToEnd` from now: none below 1 s, and at
    // most the full 1800 (a clock set back leaves an end time far ahead).
    static int BonusLeft(double secondsToEnd);
    // "hh:mm:ss" of a number of seconds.
    static std::string CountdownText(int seconds);

private:
    void TeacherTest();
    void SignInforRead();
    void HeroModeChange();
    void GunModeChange(int id);
    void HangUpRedPointTest();
    void HeroInforGA();
    void DoubleAttackTest();
    void DoubleAttackConfirem();
    void PanelJump();
    void ShowMenuStage();

    bool TabBusy();                                   // true: ignore the press; else the flag is set
    void OpenTabPanel(const char* panel, bool outline);
    void OpenOverMenu(const char* panel);             // the stage map and the shop, over the tabs
    void ButtonClickAnim(int id);
    Co ButtonBeginChange(int from, int to);
    void EndTabChange(int from, int to);
    void FinishTabChange();
    void ResetHeroTurn();

    void StartCountdown();
    Co DoubleAttackCountdown();
    void ShowBonus(int seconds);
    void ShowBonusLabel(bool running);
    void StoreBonusEnd(int seconds);
    Co TeacherEightsWait();
    Co PlaceTeacherTenButton();
    RectTransform* TabRect(int tab) const;

    CoHandle tabChange_;                              // the running tab switch, if any
    int tabFrom_ = kHomeTab, tabTo_ = kHomeTab;       // its tabs
    CoHandle countdown_;                              // the running double-attack countdown
    bool registered_ = false;
};

}  // namespace rh
