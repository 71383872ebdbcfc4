/*
 * Runs a three-lesson combat tutorial, driven by messages, button presses and a gauge updated
 * every frame. A hero-drop message starts Landing, which ends in StartLesson, where the saved
 * newHandTeacherNum picks the lesson. Enemy-dead messages raise stepNum, and KillStep turns that
 * count into new enemies, a panel or the lesson's end. Closing a panel carries on from there,
 * bringing the boss or the crowds, or paying and starting the next lesson, until HandOver loads
 * the menu scene. Sys holds the shared gauge (redGunNum) and walking flag (fightIsRun); leaving_
 * and lessonOver_ keep late kills from counting.
 */
#include "game/tutorial/FightTeacher.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Input.h"
#include "game/battle/BattleFx.h"
#include "game/battle/Helicopter.h"
#include "game/battle/RedGunShow.h"
#include "game/battle/SpecialEnemy.h"
#include "game/battle/SpecialEnemyTwo.h"
#include "game/battle/YaoGanControl.h"
#include "game/core/EnemyKinds.h"
#include "game/core/GameDate.h"
#include "game/core/GameParentManager.h"
#include "game/core/Messages.h"
#include "game/core/SceneFlow.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/services/AnalyseSDK.h"

namespace rh {

namespace {

// Where the lessons place their enemies, all on the ground around the hero at the origin.
constexpr Vector3 kLessonPoints[5] = {{-8, 0, 0}, {0, 0, 8}, {-8, 0, 8}, {0, 0, -8}, {8, 0, -8}};   // dummies, pattern A
// GameOverPanelClick also uses the first three points on their own, so their order matters.
constexpr Vector3 kPatternB[5] = {{-8, 0, 0}, {8, 0, 8}, {-8, 0, 8}, {-8, 0, -8}, {8, 0, -8}};
constexpr Vector3 kBossPoint{8, 0, -8};

// The last step of each lesson: the kills that win it.
constexpr int kLastKill[FightTeacher::kLessons] = {15, 1, 66};
// The 35 kills up to the first reward panel plus the three zombies that GameOverPanelClick adds.
constexpr int kCrowdLessonKills = 38;   // lesson 3's kills before its two crowds
constexpr int32_t kCrowdId = 102;
// (Read by value: a sanitizing build does not take a pointer's test against null as constant.)
constexpr int32_t kCrowdMembers = [] {
    for (const EnemyKind& k : EnemyKinds())
        if (k.id == kCrowdId && k.role == EnemyRole::Group) return k.members;
    // With no such group in the table the count is 0, and the assertion below stops the build.
    return 0;
}();
// Fewer members would leave the lesson without enough enemies to reach its last kill: 38 + 2 x 14
// is exactly 66.
static_assert(kCrowdLessonKills + 2 * kCrowdMembers >= kLastKill[2],
              "lesson 3 ends at 66 kills: its two crowds must bring at least 28 (14 each)");

// Overheat lesson states (FightTeacher::redTeacherNum; 0 is off).
constexpr int32_t kHeating = 1;
// Entered when the gauge first fills in lesson 2. Holding the stick no longer heats the gun, and
// the state ends when the gauge is back at 0.
constexpr int32_t kCooling = 2;
constexpr int32_t kFreePlay = 3;

// Materials 23 to 29 keep their colours: they are not the hero's outline.
constexpr size_t kKeptMaterialsFrom = 23;
// Inclusive: MaterialsColorChange skips this index too.
constexpr size_t kKeptMaterialsTo = 29;

// Times of the lessons' timed steps, in seconds of scaled time.
constexpr float kStartSignalDelay = 1.0f;
constexpr float kOverheatPanelDelay = 2.0f;
constexpr float kSlowDownDelay = 1.0f;
constexpr float kSecondCrowdDelay = 5.0f;
constexpr float kSkillLessonDelay = 1.0f;

void Post(std::string_view type) { cmessage_center::Post(type); }

// Accepts null and leaves an object alone that is already in the wanted state, so it can be called
// every frame.
void Show(GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// An enemy of `key` (template `path`) from the pool under `parent` at `at`, facing the hero.
GameObject* Place(std::string_view key, std::string_view path, Transform* parent, const Vector3& at) {
    const Vector3 toHero = Vector3::zero() - at;
    // A point at the hero's own position gives no direction to look along, hence the identity.
    const Quaternion facing = toHero.sqrMagnitude() > 0.0f ? Quaternion::LookRotation(toHero) : Quaternion::identity();
    return battle::ShowPooled(key, path, parent, at, facing);
}

}  // namespace

// ---- rules ----

FightTeacher::Step FightTeacher::KillStep(int lesson, int kills) {
    if (lesson < 1 || lesson > kLessons) return Step::None;
    // Tested before the exact counts and with >=, so a count that has run past the last kill still
    // means the lesson is won.
    if (kills >= kLastKill[lesson - 1]) return Step::LessonWon;
    switch (lesson) {
        // Three groups of five dummies: one from StartLesson, one at 5 kills and one at 10, which
        // makes the 15 that win.
        case 1: return kills == 5 || kills == 10 ? Step::MoreDummies : Step::None;
        case 3:
            switch (kills) {
                // The group from StartLesson and the six called for here are 7 x 5 = 35 zombies,
                // so the reward panel at 35 appears when the last of them is dead.
                case 5: case 15: case 30: return Step::PatternA;
                case 10: case 20: case 25: return Step::PatternB;
                case 35: return Step::LessonWon;
                case kCrowdLessonKills: return Step::CrowdLesson;
                default: return Step::None;
            }
        default: return Step::None;
    }
}

FightTeacher::LessonStart FightTeacher::StartFor(float value) {
    if (!(value > 0.0f && value < kHandOverValue)) return {};   // never sent here (NaN included)
    // Values above 3 but below the hand-over value have no lesson to play and go straight to the
    // hand-over.
    if (value > static_cast<float>(kLessons)) return {.lesson = 0, .handOver = true, .mended = true};
    // 2.5 becomes lesson 2 and 0.4 becomes lesson 1, both marked as mended; 2 stays lesson 2 and
    // is not marked.
    const int whole = std::max(1, static_cast<int>(std::floor(value)));
    return {.lesson = whole, .handOver = false, .mended = static_cast<float>(whole) != value};
}

FightTeacher::Outline FightTeacher::OutlineFor(float gauge) {
    const bool hot = gauge >= kGaugeFull;
    // With green and blue at 0 the outline is red; with both at 1 it is white.
    const float c = hot ? 0.0f : 1.0f;
    return {Color(1, c, c, 1), hot ? kHotOutline : kWarmOutline};
}

// ---- creation and start ----

void FightTeacher::Awake() {
    if (!instance_) instance_ = this;
    GameDate::Instance().LoadInfor();
    Sys::Instance().fightIsRun = false;   // only lesson 3 sets the enemies walking
    Input::SetMultiTouchEnabled(true);
}

void FightTeacher::CheckLayout() const {
    // A gap in the layout is only logged. The tutorial still runs, which is why the code below
    // tests these references again before using them.
    auto need = [](bool present, std::string_view what) {
        if (!present) Log::Error("the tutorial scene \"teacher\" has no {} for FightTeacher", what);
    };
    need(player, "hero (player)");
    need(newTeacherPanels.size() == 4 && std::all_of(newTeacherPanels.begin(), newTeacherPanels.end(), [](auto& p) { return p; }),
         "four lesson panels (newTeacherPanels)");
    need(redTeacherObjs.size() == 3 && std::all_of(redTeacherObjs.begin(), redTeacherObjs.end(), [](auto& p) { return p; }),
         "three overheat panels (redTeacherObjs)");
    need(skillTeacher, "skill lesson overlay (skillTeacher)");
    need(gameOverPanel && gameOverText, "lesson-won panel with its reward text (gameOverPanel, gameOverText)");
    need(redGunObj && redGunSlider && warn, "overheat gauge with its fill and warning (redGunObj, redGunSlider, warn)");
    need(redTeacherMask, "joystick mask (redTeacherMask)");
    need(redHand, "hint hand (redHand)");
}

void FightTeacher::Start() {
    CheckLayout();
    // The helicopter brings the hero; the start signal a second later.
    Sys& sys = Sys::Instance();
    sys.enegyImagePosition = Vector3::zero();
    // It belongs to the scene (its root), so that it goes with it.
    battle::ShowPooled("helicopter", "Skill/helicopter", nullptr, Vector3::zero(), Quaternion::identity());
    StartCoroutine(StartSignal());
    RegisterHandler(this);
    // OnDestroy can run on an object whose Start never did; the flag keeps it from removing a
    // handler that was not added.
    registered_ = true;
    if (GameObject* head = sys.Get("headShow", "UI/headShow", GameParentManager::effectParent.get())) {
        head->transform()->SetPosition(Vector3::zero());
        head->SetActive(true);
    }
}

void FightTeacher::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

Co FightTeacher::StartSignal() {
    co_await WaitForSeconds(kStartSignalDelay);
    battle::PlaySound(Sound::StartSignal);
}

Co FightTeacher::Landing() {
    // The hero hangs from the helicopter until he is down. Should it never bring him down, he
    // lands anyway, so that the lesson can begin.
    float hanging = 0.0f;
    while (player && player->position().y > kLandedHeight && hanging < kLandingTimeout) {
        // The pose is copied again each frame, so the hero follows the helicopter while the loop
        // waits for his height to drop.
        player->SetPositionAndRotation(Helicopter::heroPositon, Helicopter::heroRotation);
        co_await NextFrame();
        hanging += Time::deltaTime;
    }
    // The exact origin matters: the lesson points lie around it, and Place turns the enemies
    // towards it.
    if (player) player->SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    Post(msg::kBeingAttack);
    Post(msg::kOpenShadow);
    StartLesson();
}

void FightTeacher::StartLesson() {
    Sys& sys = Sys::Instance();
    GameDate& game = GameDate::Instance();
    const LessonStart start = StartFor(game.date.newHandTeacherNum);
    if (start.handOver) {
        Log::Warning("the record's tutorial value {} starts no lesson: on to the menu's lessons (value {}), without a reward",
                     game.date.newHandTeacherNum, kHandOverValue);
        // Unpaid, because no lesson was won in this run.
        HandOver(false);
        return;
    }
    if (start.mended) {
        Log::Warning("the record's tutorial value {} is not a lesson: lesson {} is played", game.date.newHandTeacherNum, start.lesson);
        game.date.newHandTeacherNum = static_cast<float>(start.lesson);
        // Saved at once, so that the next start reads a whole lesson number.
        game.SaveInfor();
    }
    lesson_ = start.lesson;
    // Both are reset before any enemy is placed, so that the new lesson counts its kills from 0.
    stepNum = 0;
    lessonOver_ = false;
    switch (lesson_) {
        case 1:
            ShowPanel(newTeacherPanels, 0, true);
            handCanShow = false;
            SpawnDummies();
            if (moveAnim) moveAnim->SetInteger("move", 1);
            AnalyseSDK::Instance()->SendCustomEvent("App Launch");
            break;
        case 2:
            if (player) player->SetRotation(Quaternion::identity());
            // No enemy yet: closing this panel brings the boss through TeacherPanelClose(1).
            ShowPanel(newTeacherPanels, 1, true);
            Show(redGunObj, true);
            handCanShow = false;
            break;
        case 3:
            // Lesson 3 skips the heating and cooling states, so the gauge rises and falls from the
            // start without the overheat panels.
            redTeacherNum = kFreePlay;
            Show(redGunObj, true);
            SpawnPattern(Step::PatternA);
            sys.fightIsRun = true;
            break;
        default: break;
    }
}

// ---- enemies ----

void FightTeacher::SpawnDummies() {
    Sys::Instance().enemyHp = kLessonEnemyHp;
    for (const Vector3& at : kLessonPoints) Place("enemy_bazi", "little/enemy_bazi", GameParentManager::effectParent.get(), at);
}

void FightTeacher::SpawnPattern(Step pattern) {
    const Vector3* points = pattern == Step::PatternA ? kLessonPoints : kPatternB;
    SpawnZombies({points[0], points[1], points[2], points[3], points[4]});
}

void FightTeacher::SpawnZombies(std::initializer_list<Vector3> points) {
    Sys::Instance().enemyHp = kLessonEnemyHp;
    for (const Vector3& at : points) Place("enemy", "little/enemy", GameParentManager::enemyParent.get(), at);
}

void FightTeacher::SpawnBoss() {
    constexpr std::string_view path = "little/enemy1003";
    GameObject* boss = Place("enemy1003", path, GameParentManager::enemyParent.get(), kBossPoint);
    if (!boss) return;   // the pool has named the missing template
    SpecialEnemyTwo* b = boss->GetComponent<SpecialEnemyTwo>();
    if (!b) {
        Log::Error("{}: the tutorial's boss has no SpecialEnemyTwo", path);
        return;
    }
    // The boss's health is worked out from the hero's current bullet damage instead of being a
    // fixed number.
    b->EnemyInforGive(kBossId, BossHp(Sys::Instance().bulletDamage));
    Warning(1);
    // It comes up with its entrance, as in a stage's battle.
    if (const EnemyKind* kind = FindEnemyKind(kBossId, EnemyRole::Boss); kind && !kind->entry.empty())
        battle::ShowEffect(kind->entry, boss->transform()->position() + Vector3::down(), boss->transform()->rotation());
}

void FightTeacher::SpawnCrowd() {
    constexpr std::string_view path = "little/enemy102";
    GameObject* crowd = battle::ShowPooled("enemy102", path, GameParentManager::enemyParent.get(), Vector3::zero(), Quaternion::identity());
    if (SpecialEnemy* members = crowd ? crowd->GetComponent<SpecialEnemy>() : nullptr) members->EnemyGive(kCrowdHp);
    else if (crowd) Log::Error("{}: the tutorial's crowd has no SpecialEnemy", path);
    if (crowd) Warning(0);
}

// The banner of a stage's battle announces the boss and each crowd, until a lesson's panel
// takes its place.
void FightTeacher::Warning(size_t which) {
    if (enemyWarnAnim) enemyWarnAnim->Play("bosslaixi", -1, 0.0f);
    for (size_t i = 0; i < enemyWarnObj.size(); ++i) Show(enemyWarnObj[i], i == which);
    // The increased serial makes this banner the current one. If a second banner comes while the
    // first is still timed, the first timer wakes with an old serial and leaves the new banner up.
    StartCoroutine(HideWarningLater(++warnSerial_));
}

void FightTeacher::HideWarnings() {
    // Timers still waiting now hold an outdated serial and will do nothing when they wake.
    ++warnSerial_;
    for (const Ref<GameObject>& banner : enemyWarnObj) Show(banner, false);
}

Co FightTeacher::HideWarningLater(uint64_t serial) {
    co_await WaitForSeconds(kWarningTime);
    if (serial == warnSerial_) HideWarnings();
}

// ---- messages ----

void FightTeacher::message(const s_message& m) {
    const std::string& type = m.m_type;
    if (type == msg::kHeroDrop) {
        if (player) {
            // Placed before he is made active, so that he appears at the drop point and not where
            // he stood last.
            player->SetPosition(kHeroDropStart);
            player->gameObject()->SetActive(true);
        }
        StartCoroutine(Landing());
    } else if (type == msg::kEnemyDead) {
        EnemyDeadCount();
    } else if (type == msg::kGameFailed) {
        Defeat();
    } else if (type == msg::kSkillAnimation) {
        if (skillAnim) skillAnim->SetTrigger("move");
    }
}

void FightTeacher::EnemyDeadCount() {
    // lessonOver_ stays set until StartLesson, so kills that follow the winning one open no second
    // reward panel.
    if (leaving_ || lessonOver_) return;
    stepNum += 1;
    const Step step = KillStep(lesson_, stepNum);
    switch (step) {
        case Step::None: break;
        case Step::MoreDummies: SpawnDummies(); break;
        case Step::PatternA:
        case Step::PatternB: SpawnPattern(step); break;
        case Step::LessonWon:
            // The last step once, however many kills follow it; lesson 3's first panel (35) is a
            // step of its own and the lesson goes on after it.
            if (stepNum >= kLastKill[lesson_ - 1]) lessonOver_ = true;
            if (lesson_ == 1) Sys::Instance().PoolClear();
            LessonWon();
            break;
        case Step::CrowdLesson:
            // The crowds wait for this panel to be closed, in TeacherPanelClose(2).
            ShowPanel(newTeacherPanels, 2, true);
            Post(msg::kReleaseFireStick);
            handCanShow = false;
            break;
    }
}

const Stage* FightTeacher::RewardStage() const {
    const auto& stages = GameDate::Instance().stages.stageArray;
    const int row = RewardRow(lesson_);
    // Null when the lesson has no row in the table; LessonWon then shows a reward of 0 and Pay
    // logs an error.
    return row >= 0 && static_cast<size_t>(row) < stages.size() ? &stages[static_cast<size_t>(row)] : nullptr;
}

// Only shows the reward. The money is added by Pay when the player closes the panel in
// GameOverPanelClick.
void FightTeacher::LessonWon() {
    const Stage* stage = RewardStage();
    if (gameOverText) gameOverText->text = std::to_string(stage ? stage->awardsSum : 0);
    if (gameOverPlayer) gameOverPlayer->Play("win");
    if (winAnim) winAnim->Play("win");
    Show(gameOverPanel, true);
    battle::PlaySound(Sound::Coin);
    handCanShow = false;
}

void FightTeacher::Pay() {
    // The start-up check refuses a stage table without the lessons' rows.
    if (const Stage* stage = RewardStage()) GameDate::Instance().DateNumChange(0, 0, static_cast<double>(stage->awardsSum));
    else Log::Error("Configs/Stages: stageArray[{}]: no stage row for the reward of tutorial lesson {}", RewardRow(lesson_), lesson_);
}

void FightTeacher::Defeat() {
    // Several enemies can reach the hero in one step, and a defeat after the hand-over has begun
    // changes nothing: the scene is loaded once.
    if (leaving_) return;
    // The saved lesson number is untouched, so the reloaded scene begins the same lesson again.
    LeaveTo(flow::kTutorialScene);
}

void FightTeacher::LeaveTo(std::string_view scene) {
    // Set before the objects are cleared, so that a kill or defeat reported from here on is
    // ignored.
    leaving_ = true;
    flow::ClearSceneObjects();
    Sys::Instance().fightIsRun = false;
    flow::LoadThroughLoading(scene);
}

void FightTeacher::HandOver(bool paid) {
    GameDate& game = GameDate::Instance();
    // The record is changed before it is saved further down, by Pay or by SaveInfor; a change made
    // after that would miss this save.
    game.date.newHandTeacherNum = kHandOverValue;
    // A record whose value fell back to a lesson may hold stages beyond the tutorial's: keep them.
    game.date.maxLv = std::max(game.date.maxLv, kHandOverStage);
    Show(gameOverPanel, false);
    handCanShow = true;
    if (paid) Pay();   // saves the record
    else game.SaveInfor();
    Sys::Instance().enegyImagePosition = kEnergyTarget;
    LeaveTo(flow::kMenuScene);
    if (paid) battle::ClickSound();   // the reward panel's button
}

// ---- bound to the layout ----

void FightTeacher::ShowPanel(const std::vector<Ref<GameObject>>& panels, size_t i, bool on) {
    if (i < panels.size()) Show(panels[i], on);
}

void FightTeacher::TeacherPanelClose(int num) {
    // Only a panel on screen closes, once: a second press would bring its enemies twice.
    if (leaving_ || num < 0 || static_cast<size_t>(num) >= newTeacherPanels.size()) return;
    GameObject* panel = newTeacherPanels[static_cast<size_t>(num)];
    // The panel's own active flag is the guard: the first press clears it below, and a second
    // press ends here.
    if (!panel || !panel->activeSelf()) return;
    battle::ClickSound();
    panel->SetActive(false);
    handCanShow = true;
    Sys& sys = Sys::Instance();
    switch (num) {
        case 1:
            // The gauge starts empty in the heating state, so the overheat lesson is triggered by
            // the player's own firing.
            sys.redGunNum = 0.0f;
            redTeacherNum = kHeating;
            SpawnBoss();
            StartCoroutine(OverheatLessonLater());
            break;
        case 2:
            SpawnCrowd();
            // The first crowd is placed just above; the coroutine brings the second.
            StartCoroutine(CrowdLesson());
            break;
        case 3:
            Post(msg::kReleaseFireStick);
            Show(skillTeacher, true);
            handCanShow = false;
            break;
        default: break;
    }
}

Co FightTeacher::OverheatLessonLater() {
    co_await WaitForSeconds(kOverheatPanelDelay);
    // Takes the boss banner down early, before the panel opens.
    HideWarnings();
    ShowPanel(redTeacherObjs, 0, true);
    handCanShow = false;
    Post(msg::kReleaseFireStick);
}

// Counted from the closing of the panel: the slow-down at 1 s, the second crowd at 6 s and the
// skill panel at 7 s.
Co FightTeacher::CrowdLesson() {
    co_await WaitForSeconds(kSlowDownDelay);
    Post(msg::kEnemySlowDown);
    co_await WaitForSeconds(kSecondCrowdDelay);
    SpawnCrowd();
    co_await WaitForSeconds(kSkillLessonDelay);
    // The enemies stop walking while the player reads; SkillClick sets the flag again.
    Sys::Instance().fightIsRun = false;
    HideWarnings();
    ShowPanel(newTeacherPanels, 3, true);
    handCanShow = false;
}

void FightTeacher::SkillClick() {
    if (leaving_ || !skillTeacher || !skillTeacher->activeSelf()) return;
    skillTeacher->SetActive(false);
    handCanShow = true;
    GameDate::Instance().SaveInfor();
    Sys::Instance().fightIsRun = true;
    // RedGunNumCount takes its held branch from this flag, so the hint hand stays away.
    if (YaoGanControl* stick = YaoGanControl::Instance()) stick->isturn = true;
    auto m = std::make_shared<s_message>(msg::kSkillButtonUp);
    m->m_int = 1;   // the support soldiers
    cmessage_center::Post(m);
}

void FightTeacher::GameOverPanelClick() {
    if (leaving_ || !gameOverPanel || !gameOverPanel->activeSelf()) return;
    GameDate& game = GameDate::Instance();
    // lessonOver_ tells lesson 3's two reward panels apart: it is still false at 35 kills and true
    // at 66.
    if (lesson_ == 3 && !lessonOver_) {
        // After the 35th kill: the reward, and three more zombies before the crowds.
        Show(gameOverPanel, false);
        handCanShow = true;
        Pay();
        // These three kills take the count from 35 to 38, where KillStep returns CrowdLesson.
        SpawnZombies({kPatternB[0], kPatternB[1], kPatternB[2]});
        return;
    }
    if (lesson_ == 3) {
        HandOver(true);
        return;
    }
    // Raised before Pay, so that one save holds both the reward and the next lesson; StartLesson
    // then reads the new number.
    game.date.newHandTeacherNum = static_cast<float>(lesson_ + 1);
    Show(gameOverPanel, false);
    handCanShow = true;
    Pay();   // saves the record with the next lesson
    StartLesson();
}

void FightTeacher::RedTeacher() {
    battle::ClickSound();
    ShowPanel(redTeacherObjs, 0, false);
    handCanShow = true;
}

// Closes whichever of the two later overheat panels is open. The mask goes as well, and it does
// not return, since RedGunNumCount shows it only while panel 1 is active.
void FightTeacher::RedGunTeacherThreeClick() {
    battle::ClickSound();
    ShowPanel(redTeacherObjs, 2, false);
    ShowPanel(redTeacherObjs, 1, false);
    Show(redTeacherMask, false);
    handCanShow = true;
}

// ---- every frame: the gauge, the hero's outline, the hint hand ----

void FightTeacher::Update() { RedGunNumCount(Time::deltaTime); }

// True only when the band differs from the last one, which lets the callers repaint the hero on a
// change instead of every frame.
bool FightTeacher::Band(int32_t band) {
    const bool changed = redGunKuangNum != band;
    redGunKuangNum = band;
    return changed;
}

void FightTeacher::RedGunNumCount(float dt) {
    Sys& sys = Sys::Instance();
    float& v = sys.redGunNum;
    // Gauge units for this frame. With redGunAddNum at 10 and a frame of 0.02 s it is 0.2; above
    // 90 that heats by 0.05 and cools by 0.04.
    const float rate = static_cast<float>(redGunAddNum) * dt;
    const YaoGanControl* stick = YaoGanControl::Instance();
    if (stick && stick->isturn) {
        // 1. Held: heating slows down as the gun gets hotter.
        handShowTime = kHandDelay;
        // Without isEnemy the gauge stands still, and so it does in the cooling state: there the
        // player has to let go of the stick.
        if ((redTeacherNum == kHeating || redTeacherNum == kFreePlay) && sys.isEnemy) {
            if (v > 90.0f) {
                v += 0.25f * rate;
                // The result is not used here: the outline changes at kGaugeFull and not at a
                // band's edge, so the top band repaints every frame.
                Band(3);
                MaterialsColorChange();
            } else if (v > 70.0f) {
                v += 0.5f * rate;
                if (Band(2)) MaterialsColorChange();
            } else {
                v += rate;
                if (Band(1)) MaterialsColorChange();
            }
        }
        if (v > kGaugeFull) {
            v = kGaugeFull;
            // Set again on each frame that pushes the gauge past full, so the pause runs from the
            // last such frame.
            redGunTime = kOverheatPause;
            if (redTeacherNum == kHeating) {
                ShowPanel(redTeacherObjs, 1, true);
                // Leaving the heating state here makes this a single event; later overheats open
                // no panel.
                redTeacherNum = kCooling;
                Post(msg::kReleaseFireStick);
            }
        }
        Show(redHand, false);
    } else if (redTeacherNum == kCooling || redTeacherNum == kFreePlay) {
        // 2. Free: after the pause, cooling; faster the cooler it gets.
        if (redTeacherObjs.size() > 1 && redTeacherObjs[1] && redTeacherObjs[1]->activeSelf()) Show(redTeacherMask, true);
        // While the pause lasts, the gauge does not fall at all.
        if (redGunTime > 0.0f) {
            redGunTime -= dt;
        } else {
            if (v > 90.0f) {
                v -= 0.2f * rate;
                Band(3);
                MaterialsColorChange();
            } else if (v > 70.0f) {
                v -= rate;
                if (Band(2)) MaterialsColorChange();
            } else if (v > 0.0f) {
                v -= 2.0f * rate;
                if (Band(1)) MaterialsColorChange();
            }
            // A step can overshoot: 0.1 less 0.4 would be -0.3. The clamp comes before the test
            // for an empty gauge below.
            if (v < 0.0f) v = 0.0f;
            if (redTeacherNum == kCooling && v <= 0.0f) {
                redTeacherNum = kFreePlay;
                ShowPanel(redTeacherObjs, 1, false);
                ShowPanel(redTeacherObjs, 2, true);
                // From here on the gauge uses another rate, for heating and cooling alike, since
                // both are multiples of redGunAddNum.
                redGunAddNum = kLaterHeatRate;
            }
        }
        // During the cooling state no hand is offered, because the player is meant to leave the
        // stick alone.
        if (redTeacherNum == kFreePlay) HintHand(dt);
    } else {
        // 3.
        HintHand(dt);
    }
    // 4. No hints: no hand.
    if (!handCanShow) Show(redHand, false);
    // 5. The warning at the top, and the fill.
    const bool full = v >= kGaugeFull;
    // warnShow remembers the last state, so the warning is switched only when the gauge reaches
    // full or drops below it.
    if (full != warnShow) {
        warnShow = full;
        Show(warn, full);
    }
    if (Image* fill = redGunSlider) fill->SetFillAmount(RedGunShow::FillFor(v));
}

void FightTeacher::HintHand(float dt) {
    // The delay does not run while hints are off; it continues from where it stood once a panel is
    // closed.
    if (!handCanShow) return;
    if (handShowTime > 0.0f) handShowTime -= dt;
    if (handShowTime <= 0.0f) Show(redHand, true);
}

void FightTeacher::MaterialsColorChange() {
    const Outline look = OutlineFor(Sys::Instance().redGunNum);
    for (size_t i = 0; i < heroMaterials.size(); ++i) {
        // The index is the material's place in heroMaterials, so a change in the order of that
        // list changes which ones are skipped.
        if (i >= kKeptMaterialsFrom && i <= kKeptMaterialsTo) continue;
        if (Material* m = heroMaterials[i].get()) {
            m->shader = "Toon/Basic Outline";
            m->SetColor("_OutlineColor", look.color);
            m->SetFloat("_Outline", look.width);
        }
    }
}

}  // namespace rh
