/*
 * Drives the main menu from start to the launch of a battle. Awake loads the save, and Start
 * builds the view from it, registers for messages and finally replays a tab request left in Sys.
 * Button presses and messages end in the same click methods, which take a busy flag, open a panel
 * and hand over to the tab animation that releases the flag. The bonus, model and lesson parts run
 * beside this, each re-reading saved state when asked and using coroutines for whatever takes
 * time.
 */
#include "game/menus/BeginUI.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Input.h"
#include "game/battle/BattleFx.h"
#include "game/battle/Player.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDate.h"
#include "game/core/InforShow.h"
#include "game/core/KeepString.h"
#include "game/core/Messages.h"
#include "game/core/SceneFlow.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/menus/MenuRecord.h"
#include "game/services/AdVideoPlay.h"
#include "game/services/AnalyseSDK.h"

namespace rh {

namespace {

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// An index past the end gives null instead of failing, which lets scene lists be shorter than the
// code expects. A negative int cast to size_t becomes huge and also gives null.
template <class T>
T* At(const std::vector<Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

RectTransform* RectOf(const Button* button) { return button ? dynamic_cast<RectTransform*>(button->transform()) : nullptr; }

float WidthOf(const Ref<Button>& button) {
    RectTransform* r = RectOf(button.get());
    return r ? r->sizeDelta().x : 0.0f;
}

void SetWidth(const Ref<Button>& button, float width) {
    if (RectTransform* r = RectOf(button.get())) r->SetSizeDelta({width, r->sizeDelta().y});
}

}  // namespace

// ---- start ----

void BeginUI::Awake() {
    // The save has to be loaded before Start, which reads the stage, hero and lesson progress from
    // it.
    GameDate::Instance().LoadInfor();
    Input::SetMultiTouchEnabled(false);
    Application::targetFrameRate = 60;
}

void BeginUI::Start() {
    // 1. The home tab is the chosen one; the music starts.
    if (Animator* anim = At(clickButtonAnim, static_cast<size_t>(nowBigButtonNum))) anim->SetBool("move", true);
    if (AudioManager* audio = AudioManager::Instance) audio->PlayBgMusic();
    // 2.-4. The furthest stage: its chapter picture, the stage numbers, the background.
    menus::ReportRecordIndexes();
    ShowMenuStage();
    // 5. Lessons, sign-in, the bus, the models.
    TeacherTest();
    SignInforRead();
    RegisterHandler(this);
    // Remembered so that OnDestroy unregisters only what was registered; a menu destroyed before
    // its Start never was.
    registered_ = true;
    HeroModeChange();
    GunModeChange(Player::HeldWeapon());
    for (const MaterialRef& m : heroMaterials)
        if (m) m->shader = "Toon/Basic";
    // 6. Locks on the weapons and idle tabs.
    const int maxLv = GameDate::Instance().date.maxLv;
    // These limits are the ones the click methods test, so lock and refusal agree: at maxLv 7 the
    // idle tab is open and the weapons tab still locked.
    Show(At(buttonLock, 1), maxLv < kIdleOpensAt);
    Show(At(buttonLock, 0), maxLv < kWeaponsOpensAt);
    // 7. Red dot, daily stamp, double attack, and the tab a battle's end asked for.
    HangUpRedPointTest();
    HeroInforGA();
    DoubleAttackTest();
    // Runs last because it acts like a real tab press and needs the tabs and models set up above.
    PanelJump();
}

void BeginUI::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

// Fills the stage display from the furthest stage. The index from StageIndex is used unchecked, so
// it must lie within stageArray. It counts from 0, which puts the current stage's 1-based number
// in the middle text: index 4 of 50 stages shows 4, 5, 6, and the last index, 49, shows 49, 50, 50
// because of the clamp.
void BeginUI::ShowMenuStage() {
    const GameDate& game = GameDate::Instance();
    const std::vector<Stage>& stages = game.stages.stageArray;
    if (stages.empty()) return;
    const int maxLv = menus::StageIndex(game.date.maxLv);
    const Stage& stage = stages[static_cast<size_t>(maxLv)];
    if (Image* image = mapImage)
        if (const SpriteAtlas* atlas = Resources::LoadAtlas(spriteAtlas)) image->sprite = atlas->GetSprite(stage.chapterId);
    const int count = static_cast<int>(stages.size());
    for (size_t k = 0; k < lvText.size(); ++k)
        if (Text* t = lvText[k]) t->text = std::to_string(std::clamp(maxLv + static_cast<int>(k), 0, count));
    if (bgMaterial && stage.backGroundNum >= 0 && static_cast<size_t>(stage.backGroundNum) < bgSprites.size())
        bgMaterial->mainTexture = bgSprites[static_cast<size_t>(stage.backGroundNum)];
}

// ---- messages ----

void BeginUI::message(const s_message& m) {
    // Types not listed here are ignored. Messages routed to click methods behave as presses: they
    // play the sound and are dropped while a tab switch is busy.
    const std::string& type = m.m_type;
    if (type == msg::kTeacherSixOver || type == msg::kTeacherSevenOver || type == msg::kTeacherNineDone) {
        Show(teacherMask, false);
        // The lesson number is read afresh here, so a sender has to advance it before posting or
        // the same lesson shows again.
        TeacherTest();
    } else if (type == msg::kModelHeroChange) {
        HeroModeChange();
    } else if (type == msg::kGunModelChange) {
        GunModeChange(m.m_int);
    } else if (type == msg::kInforShow) {
        InforShow::ShowUnder(transform());
    } else if (type == msg::kShopOpen) {
        ShopPanelClick();
    } else if (type == msg::kBackToHome) {
        FightButtonClick();
    } else if (type == msg::kRotateDown) {
        HeroRoundButtonDown();
    } else if (type == msg::kRotateUp) {
        BeginMove = false;
    } else if (type == msg::kWeaponRotateDown) {
        // Both displays share nowX. Setting it to the pointer at the press makes the lead start at
        // zero; a value left from an earlier drag would spin the model at once.
        nowX = Input::mousePosition().x;
        gunCanRound = true;
    } else if (type == msg::kWeaponRotateUp) {
        gunCanRound = false;
    } else if (type == msg::kIdleRedDotCheck) {
        HangUpRedPointTest();
    } else if (type == msg::kDoubleAttackConfirm) {
        DoubleAttackConfirem();
    }
}

// ---- tabs ----

bool BeginUI::TabBusy() {
    if (clickButtonBegin) return true;
    clickButtonBegin = true;
    return false;
}

void BeginUI::OpenTabPanel(const char* panel, bool outline) {
    Show(outlineCamera, outline);
    if (Transform* container = uiParent) {
        // The home tab switches the container off, so it is switched on again before a panel goes
        // into it.
        container->gameObject()->SetActive(true);
        Sys::Instance().CreatePanel(panel, container);
    }
}

void BeginUI::SkillButtonClick() {
    battle::ClickSound();
    if (TabBusy()) return;
    OpenTabPanel("cardPanel", false);
    ButtonClickAnim(kSkillsTab);
    cmessage_center::Post(msg::kFriendPanelOpen);
}

void BeginUI::UpLvButtonClick() {
    battle::ClickSound();
    if (TabBusy()) return;
    OpenTabPanel("UpLvPanel", false);
    if (Transform* model = upPanelShowModel) model->SetEulerAngles({0, 90, 0});
    ButtonClickAnim(kHeroesTab);
}

// Home has no panel of its own: it hides the container and each child in it without destroying
// them. TeacherEightsWait watches for the container going inactive to know that the player is
// back.
void BeginUI::FightButtonClick() {
    battle::ClickSound();
    if (TabBusy()) return;
    Show(outlineCamera, true);
    Show(doubleAttackPanel, false);
    if (Transform* container = uiParent) {
        container->gameObject()->SetActive(false);
        for (Transform* child : container->children()) child->gameObject()->SetActive(false);
    }
    ButtonClickAnim(kHomeTab);
    ResetHeroTurn();
}

void BeginUI::EquipPanelClick() {
    battle::ClickSound();
    // The lock is tested before TabBusy because TabBusy takes the flag; returning here with it
    // taken would block the tabs.
    if (GameDate::Instance().date.maxLv < kWeaponsOpensAt) {
        Sys::Instance().Tips("请先通过第十关！");
        return;
    }
    if (TabBusy()) return;
    OpenTabPanel("weaponPanel", true);
    ButtonClickAnim(kWeaponsTab);
    ResetHeroTurn();
}

void BeginUI::HangUpPanelClick() {
    battle::ClickSound();
    if (GameDate::Instance().date.maxLv < kIdleOpensAt) {
        Sys::Instance().Tips("请先通过第六关！");
        return;
    }
    if (TabBusy()) return;
    OpenTabPanel("hangUpPanel", false);
    ButtonClickAnim(kIdleTab);
    clickButtonBegin = false;
}

void BeginUI::StagePanelClick() { OpenOverMenu("StageChoosePanel"); }
void BeginUI::ShopPanelClick() { OpenOverMenu("shopPanel"); }

// The panel is parented to the menu itself and the chosen tab stays as it is. No animation follows
// to release the busy flag, so it is cleared here.
void BeginUI::OpenOverMenu(const char* panel) {
    battle::ClickSound();
    if (TabBusy()) return;
    Show(outlineCamera, false);
    if (Transform* container = uiParent) container->gameObject()->SetActive(true);
    Sys::Instance().CreatePanel(panel, transform());
    clickButtonBegin = false;
}

void BeginUI::SetPanelClick() {
    battle::ClickSound();
    Show(setPanel, true);
}

void BeginUI::ResetHeroTurn() {
    if (Transform* hero = player) hero->SetEulerAngles(Vector3::zero());
}

// Switches the chosen tab; the caller must already hold the busy flag, which is released when the
// widths have finished changing.
void BeginUI::ButtonClickAnim(int id) {
    // One switch at a time: a switch still running (the idle tab lets another tab in during its
    // own) is finished first, so that exactly one tab ends up wide.
    if (tabChange_) {
        FinishTabChange();
        // Finishing the old switch released the flag that the current press had taken, so it is
        // taken again for the new switch.
        clickButtonBegin = true;
    }
    // Compared only after a running switch is finished, since that changes nowBigButtonNum. For
    // the tab already chosen no coroutine starts, so the flag is released here.
    if (id == nowBigButtonNum) {
        clickButtonBegin = false;
        return;
    }
    const size_t from = static_cast<size_t>(nowBigButtonNum), to = static_cast<size_t>(id);
    if (Button* b = At(clickButtons, from); b && buttonSprite.size() > 1)
        if (Image* face = b->GetComponent<Image>()) face->sprite = buttonSprite[0];
    if (Button* b = At(clickButtons, to); b && buttonSprite.size() > 1)
        if (Image* face = b->GetComponent<Image>()) face->sprite = buttonSprite[1];
    if (Animator* a = At(clickButtonAnim, from)) a->SetBool("move", false);
    if (Animator* a = At(clickButtonAnim, to)) a->SetBool("move", true);
    // Kept outside the coroutine because FinishTabChange needs both tabs after stopping it.
    tabFrom_ = nowBigButtonNum;
    tabTo_ = id;
    tabChange_ = StartCoroutine(ButtonBeginChange(nowBigButtonNum, id));
}

// Moves width from the old tab to the new one in equal steps: 320 down to 190 takes 13 frames,
// while the new tab grows from 190 to 320.
Co BeginUI::ButtonBeginChange(int from, int to) {
    const Ref<Button>& oldTab = clickButtons[static_cast<size_t>(from)];
    const Ref<Button>& newTab = clickButtons[static_cast<size_t>(to)];
    while (WidthOf(oldTab) > kTabWidth) {
        SetWidth(oldTab, WidthOf(oldTab) - kTabWidthStep);
        SetWidth(newTab, WidthOf(newTab) + kTabWidthStep);
        co_await NextFrame();
    }
    // Cleared first, so that a later press does not try to finish a switch that has already ended.
    tabChange_ = {};
    EndTabChange(from, to);
}

// Common end of a completed and an interrupted switch. It sets the exact final widths, whatever
// step was reached, and is where nowBigButtonNum changes; until then that still names the old tab.
void BeginUI::EndTabChange(int from, int to) {
    if (static_cast<size_t>(std::max(from, to)) < clickButtons.size()) {
        SetWidth(clickButtons[static_cast<size_t>(from)], kTabWidth);
        SetWidth(clickButtons[static_cast<size_t>(to)], kTabWideWidth);
    }
    clickButtonBegin = false;
    nowBigButtonNum = to;
}

void BeginUI::FinishTabChange() {
    StopCoroutine(tabChange_);
    tabChange_ = {};
    EndTabChange(tabFrom_, tabTo_);
}

// ---- starting a battle ----

void BeginUI::BeginButtonClick() {
    const int played = flow::OpenStage(GameDate::Instance().date.maxLv);
    battle::ClickSound();
    // A negative result is not reported as a started stage.
    if (played >= 0) AnalyseSDK::Instance()->GameStart(played);
}

// Replays a tab choice through the ordinary click methods, so the weapons lock still applies. The
// request is then zeroed, or the next menu start would open the same tab again.
void BeginUI::PanelJump() {
    Sys& sys = Sys::Instance();
    switch (sys.jumpPanelNum) {
        case 1: SkillButtonClick(); break;
        case 2: UpLvButtonClick(); break;
        case 3: EquipPanelClick(); break;
        default: return;
    }
    sys.jumpPanelNum = 0;
}

// ---- models ----

void BeginUI::HeroModeChange() {
    const GameDate& game = GameDate::Instance();
    const std::vector<Hero>& heroes = game.heroManager.heroArray;
    if (heroes.empty()) return;
    const std::string path = "HeroModel/" + heroes[static_cast<size_t>(menus::HeroIndex(game.date.maxHeroLv))].model;
    const Prefab* prefab = Resources::Load(path);
    // Keeps one slot per anchor, so index i means the same display in both lists.
    heroModels.resize(heroModelFather.size());
    for (size_t i = 0; i < heroModelFather.size(); ++i) {
        // The old model goes before the prefab is checked, so a model that fails to load leaves
        // the anchor empty rather than showing an outdated hero.
        if (GameObject* old = heroModels[i]) Destroy(old);
        heroModels[i] = nullptr;
        Transform* father = heroModelFather[i];
        if (!prefab || !father) continue;
        GameObject* model = Instantiate(*prefab, father);
        model->transform()->SetLocalPosition(Vector3::zero());
        model->transform()->SetLocalRotation(Quaternion::identity());
        model->SetActive(true);
        if (Transform* shadow = model->transform()->Find("shadows")) shadow->gameObject()->SetActive(true);
        heroModels[i] = model;
    }
}

// Replaces the weapon model. With no anchor or no prefab the old one is still removed and nothing
// takes its place.
void BeginUI::GunModeChange(int id) {
    if (GameObject* old = gunModels) Destroy(old);
    gunModels = nullptr;
    Transform* father = gunModelFather;
    const Prefab* prefab = father ? Resources::Load(Player::GunModelPath(id)) : nullptr;
    if (!prefab) return;
    GameObject* model = Instantiate(*prefab, father);
    model->transform()->SetLocalPosition(Vector3::zero());
    model->transform()->SetLocalRotation(Quaternion::identity());
    model->SetActive(true);
    gunModels = model;
}

void BeginUI::HeroRoundButtonDown() {
    battle::ClickSound();
    BeginMove = true;
    nowX = Input::mousePosition().x;
}

void BeginUI::HeroButtonUp() {
    battle::ClickSound();
    BeginMove = false;
}

void BeginUI::FixedUpdate() {
    // One display turns at a time, and the hero wins if both drags are flagged.
    Transform* turned = BeginMove ? player.get() : gunCanRound ? gunRound.get() : nullptr;
    if (!turned) return;
    const float pointer = Input::mousePosition().x;
    const float step = Time::deltaTime;
    // The turn rate follows the finger's lead over nowX, which then catches up. A lead of 50
    // pixels gives -100 degrees per second; with a step of 0.02 s that is -2 degrees, and nowX
    // moves 3 pixels, leaving 47. A resting finger therefore lets the turn die away.
    changeNowx = (pointer - nowX) * kTurnPerPixel;
    turned->Rotate(Vector3(0, changeNowx * step, 0), Space::World);
    // The clamp stops a long step from carrying nowX past the pointer, which would reverse the
    // turn.
    nowX += (pointer - nowX) * std::clamp(step * kFollowRate, 0.0f, 1.0f);
}

// ---- red dot, sign-in, daily stamp ----

void BeginUI::HangUpRedPointTest() {
    const std::optional<DateTime> collected = menus::RecordDateTime(GameDate::Instance().date.hangUpGetAwardTime, "hangUpGetAwardTime");
    // With no usable collection time the dot stays hidden.
    Show(hangUpRedPoint, collected && SecondsBetween(*collected, GameClock::Now()) > kIdleRedDotAfter);
}

// Offers the sign-in panel only at lesson 0 or 7. With no stored count the date is not looked at
// and the panel opens.
void BeginUI::SignInforRead() {
    const float lesson = GameDate::Instance().date.newHandTeacherNum;
    if (lesson != 7.0f && lesson != 0.0f) return;
    if (const std::optional<int> taken = menus::StoredInt(KeepString::signNumStr)) {
        if (*taken > 6) return;   // all seven days collected
        if (const std::optional<DateTime> day = menus::StoredDateTime(KeepString::signTimeStr))
            if (WholeDaysBetween(day->Date(), GameClock::Now()) <= 0) return;   // collected today (or the clock went back)
    }
    Sys::Instance().CreatePanel("signPanel", transform());
}

void BeginUI::HeroInforGA() {
    const std::optional<DateTime> stamped = menus::StoredDateTime(KeepString::GAStr);
    // Here the stamp keeps its time of day, so a whole day must pass since the last one, not
    // merely midnight.
    if (stamped && WholeDaysBetween(*stamped, GameClock::Now()) < 1) return;
    PlayerPrefs::SetString(KeepString::GAStr, GameClock::NowText());
    Log::Debug("英雄数据提交");
}

// ---- double attack ----

int BeginUI::GrantedBonus(int secondsLeft) {
    // The steps never exceed the full bonus: 240 left becomes 540, 241 becomes 841, 840 becomes
    // 1440, and from 841 on it is 1800.
    if (secondsLeft <= 0) return 300;
    if (secondsLeft <= 240) return secondsLeft + 300;
    if (secondsLeft <= 840) return secondsLeft + 600;
    return kBonusFull;
}

int BeginUI::BonusLeft(double secondsToEnd) {
    // Written as a negated comparison so that a NaN also gives 0. The minimum is taken before the
    // cast, as a far-off end time might not fit an int: 90.7 gives 90 and 5000 gives 1800.
    if (!(secondsToEnd >= 1.0)) return 0;
    return static_cast<int>(std::min(secondsToEnd, static_cast<double>(kBonusFull)));
}

std::string BeginUI::CountdownText(int seconds) {
    seconds = std::max(seconds, 0);
    // For 1565 seconds the three parts are 0, 26 and 5, shown as 00:26:05.
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

void BeginUI::ShowBonus(int seconds) {
    const std::string shown = CountdownText(seconds);
    if (Text* t = At(doubleAttackTimeText, 0)) t->text = shown;
    if (Text* t = At(doubleAttackTimeText, 1)) t->text = "   " + shown + "/00:30:00";
    if (Image* bar = doubleAttackSlider) bar->SetFillAmount(static_cast<float>(seconds) / static_cast<float>(kBonusFull));
}

void BeginUI::ShowBonusLabel(bool running) {
    Show(At(doubleTextShow, 0), !running);
    Show(At(doubleTextShow, 1), running);
}

void BeginUI::StoreBonusEnd(int seconds) {
    // An absolute end time is stored, so the bonus also runs down while the menu or the game is
    // closed.
    PlayerPrefs::SetString(KeepString::doubleAttackTimeStr, FormatDateTime(GameClock::Now().AddSeconds(seconds)));
}

// Rebuilds the bonus from its stored end. With none stored, the present moment is written as the
// end, which later reads as an expired bonus.
void BeginUI::DoubleAttackTest() {
    Sys& sys = Sys::Instance();
    const std::optional<DateTime> end = menus::StoredDateTime(KeepString::doubleAttackTimeStr);
    if (!end) {
        sys.doubleAttack = 1.0f;
        sys.doubleAttackTime = 0;
        ShowBonus(0);
        PlayerPrefs::SetString(KeepString::doubleAttackTimeStr, GameClock::NowText());
        return;
    }
    const double remaining = menus::SecondsUntil(*end);
    if (const int left = BonusLeft(remaining); left > 0) {
        // Set before StartCountdown, whose coroutine works from this counter.
        attackCountTime = left;
        // Storing the capped end keeps the excess from refilling the counter to 1800 on each later
        // visit.
        if (remaining > kBonusFull) StoreBonusEnd(left);   // the clock was set back
        sys.doubleAttack = 2.0f;
        sys.doubleAttackTime = attackCountTime;
        StartCountdown();
    } else {
        sys.doubleAttack = 1.0f;
        ShowBonus(0);
        sys.doubleAttackTime = 0;
    }
}

// A running countdown is stopped first, because two of them would both decrement attackCountTime
// and use up the bonus at double speed.
void BeginUI::StartCountdown() {
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = StartCoroutine(DoubleAttackCountdown());
}

// Counts attackCountTime down one second per pass and mirrors it to the texts, the bar and Sys.
// The value is published before it is decremented, so the loop publishes 1 last and the lines
// after it publish 0 and restore normal damage.
Co BeginUI::DoubleAttackCountdown() {
    ShowBonusLabel(true);
    ShowBonus(attackCountTime);
    Sys& sys = Sys::Instance();
    while (attackCountTime > 0) {
        co_await WaitForSeconds(1.0f);
        ShowBonus(attackCountTime);
        sys.doubleAttackTime = attackCountTime;
        --attackCountTime;
    }
    ShowBonus(0);
    sys.doubleAttack = 1.0f;
    sys.doubleAttackTime = 0;
    ShowBonusLabel(false);
    countdown_ = {};
}

void BeginUI::DoublePanelOPen() {
    battle::ClickSound();
    Show(doubleAttackPanel, true);
}

void BeginUI::DoublePanelClose() {
    battle::ClickSound();
    Show(doubleAttackPanel, false);
}

void BeginUI::DoubleAttackRequest() {
    battle::ClickSound();
    // Refused from 25 minutes left, where a grant could add at most 5 more.
    if (attackCountTime >= kBonusRefusedFrom) {
        Sys::Instance().Tips("时间还有很多呢!");
        return;
    }
    AdVideoPlay* gate = AdVideoPlay::Instance();
    // Only asks for the grant; the bonus itself is added in DoubleAttackConfirem when the
    // confirming message arrives. The code is set first so that the gate starts with this
    // request's code.
    gate->adNum = kBonusCode;
    gate->PlayAdVideo();
}

void BeginUI::DoubleAttackConfirem() {
    Sys& sys = Sys::Instance();
    sys.doubleAttack = 2.0f;
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = {};
    // Read before the counter is overwritten, because both the tip and the size of the grant
    // depend on what was left: 200 seconds become 500, and nothing becomes 300 with a tip.
    const int left = attackCountTime;
    if (left <= 0) sys.Tips("获得双倍攻击力！");
    attackCountTime = GrantedBonus(left);
    sys.doubleAttackTime = attackCountTime;
    StoreBonusEnd(attackCountTime);
    StartCountdown();
    if (Animator* anim = doubleAttackAnim) anim->Play("move", -1, 0.0f);
}

// ---- developer field ----

void BeginUI::ChangeHeroLv() {
    battle::ClickSound();
    InputField* field = inputField;
    if (!field) return;
    const std::string& text = field->text();
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    GameDate& game = GameDate::Instance();
    const int rows = static_cast<int>(game.heroManager.heroArray.size());
    // The whole text must be one number within the hero table, so "12a", an empty field and a
    // number too large for int are all refused without a change.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || n < 1 || n > rows) return;
    // The field counts from 1 and the save from 0: entering 3 stores 2.
    game.date.maxHeroLv = n - 1;
    game.SaveInfor();
    Sys::Instance().Tips("请重新进入游戏！");
}

// ---- lessons ----

void BeginUI::TeacherTest() {
    const GameDate& game = GameDate::Instance();
    const float lesson = game.date.newHandTeacherNum;
    const int maxLv = game.date.maxLv;
    // Lesson 7 can end in the partners panel (at 0) while its pointers are up: they go with it.
    if (lesson != 7.0f)
        for (const Ref<GameObject>& pointer : teacherPanelEights) Show(pointer.get(), false);
    if (lesson > 0.0f && lesson < 6.0f) {
        // The battle tutorial is not over: back to it.
        flow::ClearSceneObjects();
        flow::LoadThroughLoading(flow::kTutorialScene);
    } else if (lesson == 6.0f) {
        Show(teacherPanelSeven, true);
        cmessage_center::Post(msg::kShopNotOpen);
    } else if (lesson == 7.0f) {
        Show(At(teacherPanelEights, 0), true);
        StartCoroutine(TeacherEightsWait());
    } else if (lesson == 8.0f) {
        Show(teacherPanelSix, true);
        cmessage_center::Post(msg::kShopNotOpen);
    } else if (lesson == 9.0f) {
        // Matches kIdleOpensAt: the pointer waits until the idle tab would accept the press.
        if (maxLv > 5) Show(At(teacherPanelNines, 0), true);
    } else if (lesson == 10.0f) {
        if (maxLv > 9) {
            Show(teacherPanelTens, true);
            RectTransform* tab = TabRect(kWeaponsTab);
            // The size is copied now; the position follows in PlaceTeacherTenButton after a short
            // wait.
            if (RectTransform* button = teacherTenButton; button && tab) button->SetSizeDelta(tab->rect().size());
            StartCoroutine(PlaceTeacherTenButton());
            AnalyseSDK::Instance()->SendCustomEvent("Tutorial Complete");
        }
    }
}

Co BeginUI::TeacherEightsWait() {
    const auto lessonOver = [] { return GameDate::Instance().date.newHandTeacherNum != 7.0f; };
    // Ends when the player is back home, when no panel is left in the container, or when the
    // lesson changes. The lambda held by reference lives in the coroutine's frame, so it stays
    // valid while suspended.
    co_await WaitUntil([this, &lessonOver] {
        const Transform* container = uiParent;
        return lessonOver() || !container || !container->gameObject()->activeSelf() || container->childCount() == 0;
    });
    // Tested again because the lesson itself may have ended the wait; going on would raise a
    // pointer that TeacherTest has just hidden.
    if (lessonOver()) co_return;
    Show(At(teacherPanelEights, 0), false);
    Show(At(teacherPanelEights, 1), true);
}

Co BeginUI::PlaceTeacherTenButton() {
    co_await WaitForSeconds(0.1f);
    RectTransform* button = teacherTenButton;
    RectTransform* tab = TabRect(kWeaponsTab);
    // The tab's centre is local to the tab, so TransformPoint converts it to world space before
    // the button is moved there.
    if (button && tab) button->SetPosition(tab->TransformPoint(Vector3(tab->rect().center())));
}

RectTransform* BeginUI::TabRect(int tab) const { return RectOf(At(clickButtons, static_cast<size_t>(tab))); }

// Swaps the pointer for the mask, then presses the real tab on the player's behalf. The mask comes
// down in message() when the lesson's end is reported.
void BeginUI::TeacherSixButtonClick() {
    Show(teacherPanelSix, false);
    Show(teacherMask, true);
    UpLvButtonClick();
}

void BeginUI::TeacherSevenButtonClick() {
    Show(teacherPanelSeven, false);
    Show(teacherMask, true);
    SkillButtonClick();
}

void BeginUI::TeacherNineButtonClick() {
    Show(At(teacherPanelNines, 0), false);
    Show(teacherMask, true);
    HangUpPanelClick();
}

void BeginUI::TeachertenButtonClick() {
    Show(teacherPanelTens, false);
    Show(teacherMask, true);
    // Lesson 10 is shown from maxLv 10 on, so the weapons lock does not refuse this press.
    EquipPanelClick();
}

}  // namespace rh
