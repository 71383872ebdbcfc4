/*
 * Runs the battle's skill bar: energy, the look of the buttons, presses and cooldowns. Every gain
 * or cost goes through EnergyChange, which redraws the cells and buttons. energyLineNum holds a
 * skill's current cost, or -1 while it is locked, in use or cooling, and energyLineNumBegin keeps
 * the real cost to restore later. A press pays and posts the skill messages; the skill's end
 * message then starts TimeDown, which makes the button usable again.
 */
#include "game/skills/SkillFightPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/skills/SkillObjects.h"

namespace rh {

namespace {

// Gives null when the button, the child or the component is missing, so each part is tested before
// use and a layout may leave some out.
template <class T>
T* ChildOf(Button* button, const char* name) {
    Transform* child = button ? button->transform()->Find(name) : nullptr;
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}

GameObject* ChildObject(Button* button, const char* name) {
    Transform* child = button ? button->transform()->Find(name) : nullptr;
    return child ? child->gameObject() : nullptr;
}

bool ShowsHand(size_t k) {
    return static_cast<int>(k) == SkillFightPanel::kHandButton && GameDate::Instance().date.maxLv <= SkillFightPanel::kHandUntilStage;
}

}  // namespace

// ---- start ----

void SkillFightPanel::Start() {
    RegisterHandler(this);
    registered_ = true;
    // Bounded by both lists, so a layout with fewer buttons leaves the remaining parts unset.
    for (size_t k = 0; k < parts_.size() && k < skillButtons.size(); ++k) {
        Button* b = skillButtons[k];
        ButtonParts& p = parts_[k];
        p.face = b ? b->GetComponent<Image>() : nullptr;
        p.mask = ChildOf<Image>(b, "mask");
        p.timeDown = ChildOf<Image>(b, "timeDown");
        p.lock = ChildObject(b, "lock");
        p.costImage = ChildObject(b, "skillCostImage");
        p.cost = ChildOf<Text>(b, "skillCost");
        p.timeDownText = ChildOf<Text>(b, "timeDownText");
    }
    StartCoroutine(MeasureGround());
    energyNum = energyMaxNum * kStartShare;
    ReadSkills();
    // Adds nothing, but draws the bar for the first time. It follows ReadSkills because the
    // buttons are drawn from the costs set there.
    EnergyChange(0.0f);
    isRelife = false;
    StartCoroutine(EntryOff());
}

void SkillFightPanel::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

Co SkillFightPanel::EntryOff() {
    co_await WaitForSeconds(kEntryTime);
    if (myAnim) myAnim->SetEnabled(false);
}

Co SkillFightPanel::MeasureGround() {
    // The orbs fly to the point of the battlefield's ground under the energy icon.
    co_await WaitForSeconds(kMeasureDelay);
    Camera* camera = Camera::main();
    if (!camera || !energyFlyPos) co_return;
    // If the ray misses, or hits something without the ground's tag, the shared point keeps its
    // earlier value.
    const Ray ray = camera->ScreenPointToRay(energyFlyPos->position());
    RaycastHit hit;
    if (Physics::Raycast(ray, hit, Mathf::Infinity, Physics::kAllLayers, QueryTriggerInteraction::Ignore) && hit.collider &&
        hit.collider->CompareTag("skillManager"))
        Sys::Instance().enegyImagePosition = hit.point;
}

void SkillFightPanel::ReadSkills() {
    const auto& levels = GameDate::Instance().date.skillLevels;
    for (size_t k = 0; k < static_cast<size_t>(kSkills); ++k) {
        auto it = levels.find(static_cast<int32_t>(k));
        if (it == levels.end()) continue;   // stays as laid out: locked
        if (it->second <= 0) Lock(k);
        else Unlock(k, Sys::Instance().GetSkillInfor(static_cast<int>(k)).rage);
    }
}

void SkillFightPanel::Lock(size_t k) {
    ButtonParts& p = parts_[k];
    if (k < skillButtons.size() && skillButtons[k]) skillButtons[k]->interactable = false;
    // A cost of -1 in both arrays marks the lock: DrawButton then touches neither face nor
    // highlight, and ButtonTimeDown refuses to start.
    energyLineNum[k] = energyLineNumBegin[k] = -1.0f;
    SetMask(k, 0);
    if (p.lock) p.lock->SetActive(true);
    if (p.costImage) p.costImage->SetActive(false);
}

void SkillFightPanel::Unlock(size_t k, float cost) {
    ButtonParts& p = parts_[k];
    if (k < skillButtons.size() && skillButtons[k]) skillButtons[k]->interactable = true;
    // The cost has to be above zero, since zero or less is read as locked elsewhere.
    energyLineNumBegin[k] = energyLineNum[k] = cost;
    if (p.face && k < colorSkillImages.size()) p.face->sprite = colorSkillImages[k];
    if (p.cost) p.cost->text = fmt::format("{}", cost);
    if (p.costImage) p.costImage->SetActive(true);
    if (p.lock) p.lock->SetActive(false);
    SetMask(k, 1);
}

void SkillFightPanel::SetMask(size_t k, int sprite) {
    if (Image* mask = parts_[k].mask; mask && static_cast<size_t>(sprite) < maskSprites.size()) mask->sprite = maskSprites[static_cast<size_t>(sprite)];
}

// ---- energy ----

void SkillFightPanel::Update() {
    // At full energy the timer stands still and keeps its part of a second for when energy is next
    // spent.
    if (energyNum >= energyMaxNum) return;
    energyCountTime += Time::deltaTime;
    if (energyCountTime > 1.0f) {
        energyCountTime = 0.0f;
        EnergyChange(timeGetEnergyNum);
    }
}

// Takes gains as positive and costs as negative numbers. The sum is held between 0 and the
// maximum, so a gain near the top is partly lost.
void SkillFightPanel::EnergyChange(float num) {
    // 1.
    energyNum = std::clamp(energyNum + num, 0.0f, energyMaxNum);
    if (energyText) energyText->text = std::to_string(static_cast<int>(energyNum));
    // 2. and 3.
    DrawCells();
    for (size_t k = 0; k < static_cast<size_t>(kSkills); ++k) DrawButton(k);
}

void SkillFightPanel::DrawCells() {
    // Energy measured in cells. With a maximum of 100 and ten cells, 37 gives b = 3.7 and c = 3:
    // three full cells, a fourth filled to 0.7, the rest at 0.
    const float b = energyNum / (energyMaxNum / static_cast<float>(kCells));
    const int c = Mathf::FloorToInt(b);
    const SpriteRef empty = littleEnergySprites.size() > 0 ? littleEnergySprites[0] : nullptr;
    const SpriteRef full = littleEnergySprites.size() > 1 ? littleEnergySprites[1] : nullptr;
    for (size_t i = 0; i < littleEnergys.size(); ++i) {
        Image* cell = littleEnergys[i];
        if (!cell) continue;
        if (static_cast<int>(i) < c) {
            cell->SetFillAmount(1.0f);
            // The sprite tells whether the cell was full at the last draw, so the animation runs
            // when a cell fills up and not at each redraw.
            if (cell->sprite == empty) {
                cell->sprite = full;
                if (i < littleAnims.size() && littleAnims[i]) littleAnims[i]->SetTrigger("move");
            }
        } else {
            cell->sprite = empty;
        }
        cell->SetFillAmount(std::clamp(b - static_cast<float>(i), 0.0f, 1.0f));
    }
}

void SkillFightPanel::DrawButton(size_t k) {
    // The face follows the cost even while the skill is in use or cooling down.
    const float begin = energyLineNumBegin[k];
    // Uses the kept cost, as the current one may be -1.
    if (begin > 0.0f)
        if (Image* face = parts_[k].face) {
            const auto& faces = begin <= energyNum ? colorSkillImages : blackSkillImages;
            if (k < faces.size()) face->sprite = faces[k];
        }
    // Locked, in use or cooling: left as it is.
    const float cost = energyLineNum[k];
    if (cost <= 0.0f) return;
    ShowReady(k, cost <= energyNum);
}

// ready_ remembers the last state, so the entrance effects play once on the change to ready. The
// switch-off branch may repeat harmlessly, as it just hides things.
void SkillFightPanel::ShowReady(size_t k, bool ready) {
    GameObject* highlight = k < skillUseAnim.size() ? skillUseAnim[k].get() : nullptr;
    if (ready && !ready_[k]) {
        // Getting there: drawn above its neighbours, a pulse, the highlight (and the hand).
        if (k < skillButtons.size() && skillButtons[k]) skillButtons[k]->transform()->SetAsLastSibling();
        if (k < buttonAnim.size() && buttonAnim[k]) buttonAnim[k]->SetTrigger("move");
        if (highlight) highlight->SetActive(true);
        if (ShowsHand(k) && handAnim) handAnim->SetActive(true);
    } else if (!ready) {
        if (highlight) highlight->SetActive(false);
        if (ShowsHand(k) && handAnim) handAnim->SetActive(false);
    }
    ready_[k] = ready;
}

// ---- a press ----

void SkillFightPanel::SKillButtonDown(int id) {
    // Paused (the pause panel, a lesson's hint): the press would resume the game under the panel.
    if (Time::timeScale == 0.0f) return;
    // 1.
    Button* button = id >= 0 && id < static_cast<int>(skillButtons.size()) ? skillButtons[static_cast<size_t>(id)].get() : nullptr;
    if (button && button->interactable) {
        // The cost cannot turn away a skill in use or cooling, because its -1 is below any energy.
        // The interactable test above does that.
        if (energyNum >= energyLineNum[static_cast<size_t>(id)]) {
            if (auto* rect = dynamic_cast<RectTransform*>(button->transform())) pressPos_ = rect->anchoredPosition();
            // Time slows just for the length of this call when a press succeeds: SkillButtonUp
            // sets it back to 1.
            Time::timeScale = 0.1f;
            // Hands the skill to SkillButtonUp. After a refused press it is still -1, and that
            // call returns without doing anything.
            chooseButtonId = id;
            auto down = std::make_shared<s_message>(msg::kSkillDown);
            down->m_int = id;
            cmessage_center::Post(down);
        } else {
            Sys::Instance().Tips("能量不足!");
        }
    }
    // 2.
    SkillButtonUp();
}

void SkillFightPanel::SkillButtonUp() {
    if (chooseButtonId < 0 || chooseButtonId >= kSkills) return;
    const int id = chooseButtonId;
    const size_t k = static_cast<size_t>(id);
    // Paid while energyLineNum still holds the cost. Once it is -1, this line would add one energy
    // instead of taking the price.
    EnergyChange(-energyLineNum[k]);
    Time::timeScale = 1.0f;
    Button* button = k < skillButtons.size() ? skillButtons[k].get() : nullptr;
    // Puts the button back where it stood when the press was accepted.
    if (button)
        if (auto* rect = dynamic_cast<RectTransform*>(button->transform())) rect->SetAnchoredPosition(pressPos_);
    auto up = std::make_shared<s_message>(msg::kSkillButtonUp);
    up->m_int = id;
    cmessage_center::Post(up);
    if (button) button->interactable = false;
    if (Image* sweep = parts_[k].timeDown) sweep->SetFillAmount(0.0f);
    // In use: no highlight, and no hand pointing at a button that takes no press.
    ShowReady(k, false);
    // From here energy changes no longer light the button up. The cost returns at the end of
    // TimeDown, which the skill's end message starts.
    energyLineNum[k] = -1.0f;
    skillUseNum[k] += 1;
    chooseButtonId = -1;
}

// ---- cooldown ----

void SkillFightPanel::ButtonTimeDown(int skillId) {
    // A locked skill has nothing to cool down (the tutorial releases the soldiers by itself).
    if (skillId < 0 || skillId >= kSkills || energyLineNumBegin[static_cast<size_t>(skillId)] <= 0.0f) return;
    const size_t k = static_cast<size_t>(skillId);
    // A cooldown still running for this skill is stopped first, otherwise two coroutines would
    // write the same sweep and the older one would free the button early.
    StopCoroutine(cooling_[k]);
    cooling_[k] = StartCoroutine(TimeDown(skillId, Sys::Instance().GetSkillInfor(skillId).coolDown));
}

// Blocks the button, counts the cooldown down in fixed steps, then restores the cost and the
// press. A cooldown of zero skips the loop, and with it the division by coolDown.
Co SkillFightPanel::TimeDown(int skillId, float coolDown) {
    const size_t k = static_cast<size_t>(skillId);
    ButtonParts& p = parts_[k];
    Button* button = k < skillButtons.size() ? skillButtons[k].get() : nullptr;
    // 1.
    ShowReady(k, false);
    SetMask(k, 0);
    if (p.timeDown) p.timeDown->SetFillAmount(1.0f);
    if (button) button->interactable = false;
    float left = coolDown;
    energyLineNum[k] = -1.0f;
    // 2.
    while (left > 0.0f) {
        co_await WaitForSeconds(kCooldownStep);
        left -= kCooldownStep;
        // With 4.5 s left of 10, the sweep stands at 0.45 and the text shows 4, the fraction being
        // cut off.
        if (p.timeDown) p.timeDown->SetFillAmount(left / coolDown);
        if (p.timeDownText) p.timeDownText->text = std::to_string(static_cast<int>(left));
    }
    // 3. Idle again; ready at the next energy change that finds enough.
    if (p.timeDown) p.timeDown->SetFillAmount(0.0f);
    if (p.timeDownText) p.timeDownText->text.clear();
    // Undoes the -1 set above; without it DrawButton would go on skipping this skill.
    energyLineNum[k] = energyLineNumBegin[k];
    SetMask(k, 1);
    if (button) button->interactable = true;
}

// ---- messages ----

void SkillFightPanel::message(const s_message& m) {
    const std::string& type = m.m_type;
    if (type == msg::kSkillEnd) {
        // The first sound wave to end after a revive clears the flag and starts no cooldown. Later
        // ones cool down as usual.
        if (m.m_int == kSkillSoundWave && isRelife) isRelife = false;   // the revive's free wave
        else ButtonTimeDown(m.m_int);
    } else if (type == msg::kEnergyAdd) {
        EnergyChange(killGetEnergyNum);
        // Starts from time 0, so orbs arriving close together each replay the animation from its
        // beginning.
        if (getEnergyAnim) getEnergyAnim->Play("move", -1, 0.0f);
    } else if (type == msg::kGameFailed) {
        if (skillMask) skillMask->SetActive(true);
    } else if (type == msg::kHeroRevive) {
        // Set at the revive so that the wave's later end message can be told from that of a paid
        // one.
        isRelife = true;
        if (skillMask) skillMask->SetActive(false);
    }
}

}  // namespace rh
