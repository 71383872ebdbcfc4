/*
 * Draws the skill cards, keeps the chosen card with its current and next level, and sells upgrades
 * for gold. refLevel is the hub: it copies the chosen skill's rows into skill and nextSkill, which
 * the price, the attribute rows, UpButtonClick and SkillUp then use, so whatever changes a level
 * or the choice has to call it. An upgrade saves its level and payment at once but pays its power
 * later; pendingPower_ and lessonPending_ record what is still owed, and OnDisable settles it. The
 * double upgrade goes through the reward gate and comes back as a message.
 */
#include "game/skills/CardPanel.h"

#include <algorithm>
#include <charconv>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "game/battle/BattleFx.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/StrUtil.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/menus/PanelParts.h"
#include "game/services/AdVideoPlay.h"

namespace rh {

using menus::At;
using menus::FloatText;
using menus::SetText;
using menus::Show;

namespace {

// The shown hero level from which a skill is available (its level-0 row's unLock); a text that
// is not a number counts as available from the start (the data checks refuse such a table).
int UnlockLevel(const Skill& card) {
    // from_chars reads the leading digits and leaves level untouched when there are none, hence
    // the 0 it starts from.
    int level = 0;
    const std::string& s = card.unLock;
    std::from_chars(s.data(), s.data() + s.size(), level);
    return level;
}

const Skill* CardRow(int id) { return GameDate::Instance().skills.GetSkill(id, 0); }

// An empty text gives no parts, which ShowAttributes relies on to tell that there is no next
// level; "5,3" gives two parts and "5," gives "5" and an empty one.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t from = 0;
    for (size_t comma; (comma = text.find(',', from)) != std::string::npos; from = comma + 1) parts.push_back(text.substr(from, comma - from));
    parts.push_back(text.substr(from));
    return parts;
}

}  // namespace

// ---- lifecycle ----

void CardPanel::Awake() {
    if (Button* b = upBtn) upBtnAnim_ = menus::Part<Animator>(b->transform(), "animaImage");
    if (GameObject* t = teacher) {
        lessonButton_ = menus::Part<Button>(t->transform(), "up");
        lessonAnim_ = menus::Part<Animator>(t->transform(), "up/animaImage");
    }
}

void CardPanel::Start() {
    RegisterHandler(this);
    registered_ = true;
}

void CardPanel::OnEnable() {
    InforLoad();
    Show(upTwoPanel.get(), false);
}

void CardPanel::OnDisable() {
    // Settles both debts now, so leaving the panel before a delay has run out costs the player
    // nothing. The counter and the flag are used up here, so a delayed sequence that still ran
    // would not pay a second time.
    GrantPendingPower();
    if (lessonPending_) FinishLesson();
}

void CardPanel::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

void CardPanel::message(const s_message& m) {
    if (m.m_type == msg::kSkillUpgradeTwiceConfirm) SkillTwoUpConfirem();
}

// ---- loading and drawing ----

void CardPanel::InforLoad() {
    GameDate& game = GameDate::Instance();
    Date& date = game.date;
    const SpriteAtlas* atlas = Resources::LoadAtlas(skillAtlas);
    bool changed = false;
    for (int k = 0; k < Skills::kSkillCount; ++k) {
        const Skill* card = CardRow(k);
        if (!card) continue;
        // 1. Icon, lock and name.
        if (Image* icon = At(skillImage, k); icon && atlas) icon->sprite = atlas->GetSprite(card->icon);
        Show(At(lockImage, k), Locked(k));
        SetText(At(nameAry, k), date.language == 1 ? card->name : card->nameEng);
        // 3. Missing levels: skill 1 is owned from the start; a reached unlock raises 0 to 1.
        auto it = date.skillLevels.find(k);
        if (it == date.skillLevels.end()) {
            date.skillLevels[k] = k == kSoldiers ? 1 : 0;
            changed = true;
        } else if (it->second == 0 && !Locked(k)) {
            it->second = 1;
            changed = true;
        }
    }
    // 2. The lesson shows skill 1.
    if (GameObject* t = teacher)
        if (const Skill* card = CardRow(kSoldiers)) {
            SetText(menus::Part<Text>(t->transform(), "c1/t1"), date.language == 1 ? card->name : card->nameEng);
            if (Image* pic = menus::Part<Image>(t->transform(), "c1/i1/B/pic1"); pic && atlas) pic->sprite = atlas->GetSprite(card->icon);
        }
    // Levels filled in here are what the battle reads: kept at once.
    if (changed) game.SaveInfor();
    // Last, because it reads the levels filled in above and copies the chosen card's sprite, which
    // must be set by then.
    refLevel();
}

void CardPanel::refLevel() {
    const GameDate& game = GameDate::Instance();
    const Date& date = game.date;
    const int id = ChosenId();
    // 1. The lesson overlay.
    Show(teacher.get(), date.newHandTeacherNum == kLessonStep);
    // 2. The highlight, and the choice's picture.
    for (size_t k = 0; k < lightAry.size(); ++k) Show(lightAry[k].get(), static_cast<int>(k) == id);
    if (Image* pic = upTwoImage)
        if (Image* icon = At(skillImage, id)) pic->sprite = icon->sprite;
    // 3. The chosen skill now and at the next level.
    const int level = StoredLevel(id);
    // A missing row leaves a default Skill rather than the previous card's values.
    const Skill* now = game.skills.GetSkill(id, level);
    skill = now ? *now : Skill{};
    // Emptied first, so at the top level nothing remains from the card chosen before; an empty
    // nextSkill is how the other methods know there is nothing to buy.
    nextSkill.reset();
    if (level < game.skills.GetMaxLevel(id))
        if (const Skill* next = game.skills.GetSkill(id, level + 1)) nextSkill = *next;
    // 4. Every card's level.
    for (size_t k = 0; k < skilllevel.size(); ++k) {
        auto it = date.skillLevels.find(static_cast<int>(k));
        SetText(skilllevel[k].get(), std::to_string(it != date.skillLevels.end() ? it->second : 0));
    }
    // 5.-7. Attributes, price, description.
    ShowAttributes();
    SetText(moneyCost.get(), nextSkill ? Sys::Instance().NumToString(static_cast<double>(skill.cost)) : StrUtil::GetText("已满级"));
    SetText(des.get(), date.language == 1 ? skill.des : skill.desEng);
}

void CardPanel::ShowAttributes() {
    const std::map<std::string, std::string> attr = GetSkillAttr();
    const std::vector<std::string> labels = Split(attr.at("skillDes"));
    const std::vector<std::string> nums = Split(attr.at("skillNums"));
    const std::vector<std::string> next = Split(attr.at("skillNextNums"));
    const SpriteAtlas* atlas = Resources::LoadAtlas(skillAtlas);
    auto arrow = [atlas](const char* name) { return atlas ? atlas->GetSprite(name) : SpriteRef(); };
    // No next values means the top level, shown in one column instead of before, arrow and after.
    const bool top = next.empty();
    // Runs over the longest widget list, not over the labels, so rows left from a card with more
    // attributes are hidden.
    const size_t rows = std::max({attrbefore.size(), attrafter.size(), zeng.size(), attrbeforeMax.size()});
    for (size_t i = 0; i < rows; ++i) {
        const bool used = i < labels.size();
        const std::string shown = used ? labels[i] + (i < nums.size() ? nums[i] : "") : "";
        Text* max = At(attrbeforeMax, i);
        Text* before = At(attrbefore, i);
        Text* after = At(attrafter, i);
        Image* mark = At(zeng, i);
        Show(max, top && used);
        Show(before, !top && used);
        Show(after, !top && used);
        Show(mark, !top && used);
        if (!used) continue;
        if (top) {
            SetText(max, shown);
            continue;
        }
        SetText(before, shown);
        const std::string after_ = i < next.size() ? next[i] : "";
        // An unchanged value shows no second number: 5 to 5 leaves the after text blank with the
        // "empty" sprite, 5 to 6 shows 6 with "zeng".
        const bool same = i < nums.size() && nums[i] == after_;
        SetText(after, same ? "" : after_);
        if (mark) mark->sprite = arrow(same ? "empty" : "zeng");
    }
}

std::map<std::string, std::string> CardPanel::GetSkillAttr() const {
    return SkillAttr(skill, nextSkill ? &*nextSkill : nullptr, ChosenId());
}

std::map<std::string, std::string> CardPanel::SkillAttr(const Skill& now, const Skill* next, int id) {
    // The nine shown fields in their order: label and value text (empty when the field is 0).
    auto fields = [id](const Skill& s) {
        auto f = [](float v) { return v != 0.0f ? FloatText(v) : std::string(); };
        auto n = [](int32_t v) { return v != 0 ? std::to_string(v) : std::string(); };
        const float damage = id == kSoldiers ? s.attackRate * static_cast<float>(kSoldierDamageFactor) : s.attackRate;
        return std::vector<std::pair<const char*, std::string>>{
            {"冷却时间", f(s.coolDown)},   {"持续时间", f(s.duration)}, {"持续次数", n(s.frequency)},
            {"消耗能量值", f(s.rage)},     {"伤害", f(damage)},         {"减速率", f(s.DownRate)},
            {"推动距离", f(s.pushRage)},   {"嘲讽范围", n(s.RidiculeRage)}, {"爆炸范围", n(s.explosionRange)},
        };
    };
    std::string labels, nums, nextNums;
    for (const auto& [label, value] : fields(now)) {
        if (value.empty()) continue;
        // The comma separates entries for Split, so a translated label must not hold one itself.
        labels += StrUtil::GetText(label) + "：,";
        nums += value + ",";
    }
    if (next)
        for (const auto& [label, value] : fields(*next))
            if (!value.empty()) nextNums += value + ",";
    // Drops the comma after the last entry, which Split would turn into an extra empty one: a
    // frequency of 3 and an explosionRange of 2 alone give "3,2".
    for (std::string* s : {&labels, &nums, &nextNums})
        if (!s->empty()) s->pop_back();
    return {{"skillDes", labels}, {"skillNums", nums}, {"skillNextNums", nextNums}};
}

// ---- choosing a card ----

void CardPanel::ChooseCard(const std::string& buttonName) {
    battle::ClickSound();
    const std::optional<int> id = menus::IdBetweenIs(buttonName);
    if (!id) {
        Log::Warning("skill card \"{}\": no skill id between the first two letters \"i\" of its name; the press does nothing", buttonName);
        return;
    }
    const Skill* card = CardRow(*id);
    // Must precede the lock test, since Locked answers false for a skill without a row.
    if (!card) {
        Sys::Instance().Tips("敬请期待!");
        return;
    }
    if (Locked(*id)) {
        Sys::Instance().Tips(menus::FillIn(StrUtil::GetText("该技能@级解锁"), card->unLock));
        return;
    }
    currentId = std::to_string(*id);
    refLevel();
}

int CardPanel::ChosenId() const {
    // Stays 0 when currentId does not start with a number, so card 0 is then the choice.
    int id = 0;
    std::from_chars(currentId.data(), currentId.data() + currentId.size(), id);
    return id;
}

bool CardPanel::Locked(int id) const {
    const Skill* card = CardRow(id);
    // maxHeroLv counts from 0 while unLock names the shown level: with unLock 10 the card is
    // locked up to maxHeroLv 8 and open from 9.
    return card && GameDate::Instance().date.maxHeroLv < UnlockLevel(*card) - 1;
}

int CardPanel::StoredLevel(int id) const {
    const GameDate& game = GameDate::Instance();
    auto it = game.date.skillLevels.find(id);
    const int stored = it != game.date.skillLevels.end() ? it->second : 0;
    const int top = game.skills.GetMaxLevel(id);
    // std::clamp needs top to be at least 0. With top 10 a stored 12 shows as 10 and a stored -1
    // as 0.
    const int shown = std::clamp(stored, 0, top);
    // Logs a bad value once, though refLevel asks at each redraw: for a stored 12 shown as 10,
    // try_emplace puts in 10, which differs from 12, so it logs and notes 12; the next call finds
    // 12 and stays silent.
    if (shown != stored && reportedLevel_.try_emplace(id, shown).first->second != stored) {
        Log::Warning("saved record: skillLevels[{}] = {} lies outside skill {}'s levels 0..{}; the skill cards show level {}", id, stored,
                     id, top, shown);
        reportedLevel_[id] = stored;
    }
    return shown;
}

// ---- upgrading ----

CardPanel::UpgradeChoice CardPanel::ChoiceFor(int levelsLeft, double gold, int cost, int level, int heroCap) {
    if (levelsLeft <= 0) return UpgradeChoice::Nothing;
    const bool payable = gold >= static_cast<double>(cost), allowed = level < heroCap;
    // Gold is judged before hero level: when both fall short the answer is NeedGold. Gold 500,
    // cost 300, level 3 and heroCap 3 gives NeedHero; heroCap 4 with one level left gives
    // UpgradeOne.
    if (payable && allowed) return levelsLeft > 1 ? UpgradeChoice::OfferTwo : UpgradeChoice::UpgradeOne;
    return payable ? UpgradeChoice::NeedHero : UpgradeChoice::NeedGold;
}

void CardPanel::UpButtonClick() {
    battle::ClickSound();
    const GameDate& game = GameDate::Instance();
    const int left = nextSkill ? game.skills.GetMaxLevel(ChosenId()) - skill.level : 0;
    switch (ChoiceFor(left, game.date.goldNum, skill.cost, skill.level, game.date.maxHeroLv)) {
        case UpgradeChoice::Nothing: break;
        case UpgradeChoice::OfferTwo: Show(upTwoPanel.get(), true); break;
        case UpgradeChoice::UpgradeOne: SkillUp(1); break;
        case UpgradeChoice::NeedGold: Sys::Instance().NeedMoreGoldOrHandBoom(transform()->parent(), 1); break;
        case UpgradeChoice::NeedHero: Sys::Instance().Tips("请先提升英雄等级！"); break;
    }
}

void CardPanel::SkillUp(int addnum) {
    GameDate& game = GameDate::Instance();
    const int id = ChosenId();
    if (!nextSkill) return;   // the top level: nothing to buy
    // Tested again although UpButtonClick did, since the other callers arrive later, from the
    // two-level panel or the gate's answer.
    if (game.date.goldNum < static_cast<double>(skill.cost)) {
        Sys::Instance().NeedMoreGoldOrHandBoom(transform()->parent(), 1);
        return;
    }
    if (skill.level >= game.date.maxHeroLv) {
        Sys::Instance().Tips("请先提升英雄等级！");
        return;
    }
    // The level and the payment go into one save; the card shows the new level at once.
    game.date.skillLevels[id] = std::min(skill.level + addnum, game.skills.GetMaxLevel(id));
    // One price covers the whole step, whether addnum is 1 or 2. refLevel below replaces skill, so
    // its cost has to be charged first.
    game.DateNumChange(0, 0, -static_cast<double>(skill.cost));
    if (Animator* a = upBtnAnim_) a->Play("move", -1, 0.0f);
    if (Animator* a = At(skillUp, id)) a->Play("skillUp", -1, 0.0f);
    refLevel();
    ++pendingPower_;
    // One sequence per upgrade, each taking one from the count: two quick upgrades raise
    // pendingPower_ to 2 and pay twice.
    StartCoroutine(GrantPowerLater());
}

Co CardPanel::GrantPowerLater() {
    co_await WaitForSeconds(kPowerDelay);
    if (pendingPower_ <= 0) co_return;
    --pendingPower_;
    GameDate::Instance().DateNumChange(2, kPowerPerUpgrade, 0);
}

void CardPanel::GrantPendingPower() {
    for (; pendingPower_ > 0; --pendingPower_) GameDate::Instance().DateNumChange(2, kPowerPerUpgrade, 0);
}

void CardPanel::SkillUpOne() {
    battle::ClickSound();
    SkillUp(1);
    Show(upTwoPanel.get(), false);
}

void CardPanel::UpTwoClose() {
    battle::ClickSound();
    Show(upTwoPanel.get(), false);
}

void CardPanel::SkillTwoRequest() {
    battle::ClickSound();
    // Raised before the gate is called, so the answer is accepted however soon it comes.
    twoRequested_ = true;
    AdVideoPlay* gate = AdVideoPlay::Instance();
    gate->adNum = kDoubleRewardCode;
    gate->PlayAdVideo();
}

void CardPanel::SkillTwoUpConfirem() {
    // One grant, one double upgrade: a repeated answer buys nothing more.
    if (!twoRequested_) return;
    twoRequested_ = false;
    SkillUp(2);
    Show(upTwoPanel.get(), false);
}

// ---- the lesson ----

void CardPanel::TeacherUpClick() {
    battle::ClickSound();
    if (lessonPending_) return;
    if (Animator* a = lessonAnim_) a->Play("move", -1, 0.0f);
    if (Button* b = lessonButton_) b->interactable = false;
    lessonPending_ = true;
    StartCoroutine(FinishLessonLater());
}

Co CardPanel::FinishLessonLater() {
    co_await WaitForSeconds(kLessonDelay);
    if (lessonPending_) FinishLesson();
}

void CardPanel::FinishLesson() {
    // Reached from the delayed sequence or from OnDisable, whichever is first; clearing the flag
    // at once keeps the other from finishing the lesson again.
    lessonPending_ = false;
    if (Button* b = lessonButton_) b->interactable = true;
    GameDate& game = GameDate::Instance();
    // Moves past the step refLevel compares with, so the overlay is hidden by the call below.
    game.date.newHandTeacherNum += 1.0f;
    game.DateNumChange(2, kPowerPerUpgrade, 0);   // saves the step with the power
    refLevel();
    cmessage_center::Post(msg::kTeacherSevenOver);
}

}  // namespace rh
