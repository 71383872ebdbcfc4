#pragma once
// The skill bar of a battle: the energy as a number and ten cells, the five skill buttons (the
// button index is the skill id), the cover while the hero is dead and a pointing hand for new
// players. It spends the energy when a skill is used and announces the use on the bus; the
// dispatcher (SkillFightManager) makes the skill's object, whose "技能结束" starts the cooldown.
//
// Energy: 30 of 100 when the bar starts; +0.5 each time a full second of scaled time has passed
// while below the top (energyCountTime must exceed 1 s: one gain per 61 frames at 60 a second);
// +1 for every orb that arrives ("能量增加"); always within 0..100.
//
// A button is
//   locked     while the player has no level of its skill in Date::skillLevels, or level 0:
//              it takes no press, shows the dark mask and the lock. The layout lays every button
//              out locked; only the reading of the levels unlocks one.
//   idle       it takes presses; while its cost (the skill row's rage) is affordable it is ready:
//              colour face, highlight, drawn above its neighbours, a pulse as it gets there (and
//              the hand at button 1 while Date::maxLv <= 8). Short of energy, it shows the grey
//              face and a press says "能量不足!" and spends nothing.
//   in use     from the press (the cost is spent at once) until the skill's "技能结束": no press.
//   cooling    coolDown seconds counted down in 0.1 s steps of scaled time (single precision),
//              a sweep over the face and the whole seconds left; then idle again, and ready at
//              the next energy change that finds enough energy.
// After a revive the free sound wave's "技能结束" starts no cooldown (`isRelife`).
//
// A press (bound to the button's click; keys 1 to 5 press the buttons as a finger would) does
// nothing while the game is paused (time scale 0): it would otherwise resume the game under the
// pause panel.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Sprite.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/IMessage.h"

namespace rh {

class SkillFightPanel : public Component, public IMessage {
public:
    static constexpr int kSkills = 5;
    static constexpr int kCells = 10;                 // one cell per tenth of the top
    static constexpr float kStartShare = 0.3f;        // of the top, when the bar starts
    static constexpr float kMeasureDelay = 3.0f;      // s from the start to the ground measurement
    static constexpr float kEntryTime = 6.0f;         // s the entry animation runs
    static constexpr float kCooldownStep = 0.1f;      // s per cooldown step
    static constexpr int kHandButton = 1;             // the button the hand points at
    static constexpr int32_t kHandUntilStage = 8;     // shown while Date::maxLv is at most this

    // ---- its own ----
    float energyMaxNum = 100.0f;        // the top
    float energyNum = 100.0f;           // energy now, 0..energyMaxNum (30 % of the top from the start)
    float timeGetEnergyNum = 0.5f;      // gained per full second
    float killGetEnergyNum = 1.0f;      // gained per orb
    float energyCountTime = 0.0f;       // s towards the next time gain
    std::array<float, kSkills> energyLineNum{-1, -1, -1, -1, -1};        // cost in force; -1 locked, in use or cooling
    std::array<float, kSkills> energyLineNumBegin{-1, -1, -1, -1, -1};   // each unlocked skill's cost (for its face)
    std::array<int32_t, kSkills + 1> skillUseNum{};                      // uses per skill in this battle
    int32_t chooseButtonId = -1;        // the skill being used
    bool isRelife = false;              // a revive's free sound wave is running

    // ---- interface layout ----
    // Each button has the children "mask", "lock", "skillCost", "skillCostImage", "timeDown"
    // (a filled image, the cooldown sweep), "timeDownText" and "skillUse" (the highlight).
    std::vector<Ref<Button>> skillButtons;        // 5
    std::vector<SpriteRef> colorSkillImages;      // 5 faces: affordable
    std::vector<SpriteRef> blackSkillImages;      // 5 faces: not affordable
    std::vector<SpriteRef> maskSprites;           // [0] locked or cooling, [1] idle
    std::vector<Ref<Animator>> buttonAnim;        // 5, trigger "move": the ready pulse
    std::vector<Ref<GameObject>> skillUseAnim;    // 5 ready highlights
    std::vector<Ref<Image>> littleEnergys;        // the cells (filled images)
    std::vector<Ref<Animator>> littleAnims;       // one per cell, trigger "move": the fill pulse
    std::vector<SpriteRef> littleEnergySprites;   // cell faces: [0] empty, [1] full
    Ref<Text> energyText;                         // energy as a whole number
    Ref<Animator> getEnergyAnim;                  // state "move" when an orb arrives
    Ref<RectTransform> energyFlyPos;              // where on screen the orbs fly to
    Ref<GameObject> skillMask;                    // blocks the bar while the hero is dead
    Ref<GameObject> handAnim;                     // the hand at button 1 for new players
    Ref<Animator> myAnim;                         // the bar's entry animation, off after 6 s

    // ---- bound to the interface ----
    void SKillButtonDown(int id);   // the press of button `id`
    void SkillButtonUp();           // the use of the chosen skill (the end of every press)

    // Adds `num` (negative to spend), keeps the energy within 0..top and redraws the bar.
    void EnergyChange(float num);
    // Starts skill `skillId`'s cooldown for its row's coolDown (an unlocked skill only).
    void ButtonTimeDown(int skillId);

    // Button `id` would show its ready look (colour face, highlight).
    bool IsReady(int id) const { return id >= 0 && id < kSkills && ready_[static_cast<size_t>(id)]; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

private:
    // The named children of one button, found when the bar starts.
    struct ButtonParts {
        Ref<Image> face, mask, timeDown;
        Ref<GameObject> lock, costImage;
        Ref<Text> cost, timeDownText;
    };

    void ReadSkills();
    void Lock(size_t k);
    void Unlock(size_t k, float cost);
    void DrawCells();
    void DrawButton(size_t k);
    void ShowReady(size_t k, bool ready);
    void SetMask(size_t k, int sprite);
    Co MeasureGround();
    Co EntryOff();
    Co TimeDown(int skillId, float coolDown);

    std::array<ButtonParts, kSkills> parts_;
    std::array<bool, kSkills> ready_{};          // showing the ready look
    std::array<CoHandle, kSkills> cooling_{};
    Vector2 pressPos_;                           // the pressed button's place, put back after the use
    bool registered_ = false;
};

}  // namespace rh
