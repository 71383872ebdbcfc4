/*
 * Runs one battle from the hero's drop-in to the game-over screen. Start reads the stage and adds
 * up what must be killed; after that, deaths, defeat, revive and warnings arrive through
 * message(), while coroutines handle whatever has to wait. Ordinary kills are compared with
 * totalEnemyNum and group kills with totalEnemyNum2, and victory needs both counts reached.
 * Sys::fightIsRun is the shared switch: Victory and Defeat clear it, Revive sets it again, and
 * enemies stand still while it is off. Sys also carries the gun's heat, the reward and the end
 * state beyond this component.
 */
#include "game/battle/FightManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Input.h"
#include "game/battle/BattleFx.h"
#include "game/battle/Helicopter.h"
#include "game/battle/YaoGanControl.h"
#include "game/core/AudioManager.h"
#include "game/core/EnemyKinds.h"
#include "game/core/GameDate.h"
#include "game/core/InforShow.h"
#include "game/core/GameParentManager.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/services/AdVideoPlay.h"

namespace rh {

namespace {
constexpr int kReviveCode = 11;           // the reward gate's code for a revive
constexpr float kGaugeFull = 100.0f;

// Builds the model of the hero row that maxHeroLv selects. With local set, pos and rot are
// relative to parent, otherwise they are world values. An empty table or a missing model is logged
// and gives nullptr, so callers have to cope with having no hero.
GameObject* MakeHeroModel(Transform* parent, const Vector3& pos, const Quaternion& rot, bool local) {
    const Hero* hero = battle::HeroRow(GameDate::Instance().date.maxHeroLv);
    if (!hero) {
        Log::Error("the hero table is empty: no hero model for the battle");
        return nullptr;
    }
    const std::string path = battle::HeroModelPath(*hero);
    const Prefab* prefab = Resources::Load(path);
    if (!prefab) {
        Log::Error("{}: heroArray[{}].model: no hero model \"{}\"", HeroManager::kAssetPath, GameDate::Instance().date.maxHeroLv, path);
        return nullptr;
    }
    GameObject* go = Instantiate(*prefab, parent);
    if (local) {
        go->transform()->SetLocalPosition(pos);
        go->transform()->SetLocalRotation(rot);
    } else {
        go->transform()->SetPositionAndRotation(pos, rot);
    }
    go->SetActive(true);
    return go;
}

void Post(std::string_view type) { cmessage_center::Post(type); }
}  // namespace

// ---- creation and start ----

void FightManager::Awake() {
    // The first manager to wake keeps the instance; a later one does not replace it. The saved
    // data is loaded here because Start already reads the date and the stage.
    if (!instance_) instance_ = this;
    GameDate::Instance().LoadInfor();
    Sys::Instance().fightIsRun = false;
    Input::SetMultiTouchEnabled(true);
}

void FightManager::Start() {
    // 1. The start sounds.
    battle::PlaySound(Sound::BattleStart);
    StartCoroutine(StartSignal());
    // 2.
    RegisterHandler(this);
    // Set only once the handler is registered, so an object destroyed before its Start does not
    // unregister a handler that was never added.
    registered_ = true;
    // 3.
    InforRead();
    // 4.
    ShowGold();
    // 5. Copies made up front make no sound.
    Sys& sys = Sys::Instance();
    Date& date = GameDate::Instance().date;
    // The player's own setting is kept here and put back after the last copy. A return between the
    // two would leave it at 2.
    const int32_t se = date.se;
    date.se = 2;
    Transform* enemies = GameParentManager::enemyParent.get();
    Transform* effects = GameParentManager::effectParent.get();
    // InforRead has to run before this, since it sets both sys.bornEffect and the fightLv named in
    // the error below.
    const std::string bornPath = battle::BornEffectPath(sys.bornEffect);
    if (!Resources::Exists(bornPath))
        Log::Error("{}.bornEffect: no effect template \"{}\"", battle::StageRowName(fightLv), bornPath);
    for (int i = 0; i < kPrefill; ++i) {
        sys.Reload("enemy", "little/enemy", enemies);
        sys.Reload("enemyHurtEffect", "little/enemyHurtEffect", effects);
        sys.Reload("enemyDeadEffect", "little/enemyDeadEffect", effects);
        sys.Reload(sys.bornEffect, bornPath, effects);
    }
    if (date.handboomNum > 0) sys.Reload("boob_big_new", "little/boob_big_new", effects);
    date.se = se;
    // 6.
    MaterialsChange();
    // 7.
    sys.threeAttack = 1.0f;
    // The heat and the kill percentage live in Sys, outside this component, so each battle has to
    // reset them itself.
    sys.redGunNum = 0.0f;
    sys.enemyDeadPercent = 0;
    relifeNum = 0;
    // 8.
    if (sys.doubleAttackTime > 0) StartCoroutine(DoubleTest(sys.doubleAttackTime));
    // 9. The head-up displays.
    for (std::string_view path : {"UI/headShow", "UI/redGunShow"})
        if (GameObject* hud = sys.Get(battle::KeyOf(path), path, effects)) hud->transform()->SetPosition(Vector3::zero());
    // 10.
    totalDeadNum2 = 0;
}

void FightManager::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

Co FightManager::StartSignal() {
    co_await WaitForSeconds(1.0f);
    battle::PlaySound(Sound::StartSignal);
}

// Sets the battle's totals and labels from the current stage. totalEnemyNum is assigned first and
// the special groups and the boss are added on top, so moving the assignment below those calls
// would lose them.
void FightManager::InforRead() {
    Sys& sys = Sys::Instance();
    GameDate& g = GameDate::Instance();
    const Stage& stage = g.stage;
    fightLv = battle::PlayedStageIndex();
    sys.speedRate = 1.0f;
    // The drop-in of the hero.
    battle::ShowPooled("helicopter", "Skill/helicopter", GameParentManager::effectParent.get(), Vector3::zero(),
                       Quaternion::identity());
    const int32_t stages = static_cast<int32_t>(g.stages.stageArray.size());
    // nowLv counts from 0 and the labels from 1. With 20 stages, nowLv 4 shows 5 and 6; on the
    // last stage, nowLv 19, the clamp makes both labels show 20.
    if (nowLvText) nowLvText->text = std::to_string(std::clamp(g.date.nowLv + 1, 0, stages));
    if (nextLvText) nextLvText->text = std::to_string(std::clamp(g.date.nowLv + 2, 0, stages));
    sys.fightIsRun = true;
    sys.deadEnemyNum = 0;
    sys.bornEffect = stage.bornEffect;
    totalEnemyNum = std::max(stage.enemyNum, 0);
    // Groups count as the spawner will release them: a known kind with a threshold above 0
    // (an unknown one is reported by the spawner).
    size_t marker = 0;
    // The three lists describe the same groups by index, so the loop ends with the shortest and a
    // group lacking its threshold, id or hit points is not counted.
    for (size_t i = 0; i < stage.specialAppear.size() && i < stage.specialId.size() && i < stage.specialHp.size(); ++i)
        if (const EnemyKind* group = FindEnemyKind(stage.specialId[i], EnemyRole::Group); group && stage.specialAppear[i] > 0)
            CountKind(*group, stage.specialAppear[i], marker);
    // Counted after the groups with the same marker index, so a boss kind that uses a range point
    // takes the next free one.
    if (const EnemyKind* boss = FindEnemyKind(stage.bossId, EnemyRole::Boss)) CountKind(*boss, stage.bossAppear, marker);
    sys.totalEnemyNum = totalEnemyNum;
    Log::Info("敌人总数：{}", totalEnemyNum);
}

// Adds a kind's members to the total its deaths will be checked against: AsGroup kinds to
// totalEnemyNum2, matched by deaths reported with m_int 2, the rest to totalEnemyNum. Counting a
// kind on the wrong side would let the battle end too early or not at all. The progress bar uses
// totalEnemyNum alone.
void FightManager::CountKind(const EnemyKind& kind, int32_t percent, size_t& marker) {
    if (kind.count == EnemyCount::AsGroup) totalEnemyNum2 += kind.members;
    else totalEnemyNum += kind.members;
    switch (kind.marker) {
        case EnemyMarker::None: break;
        case EnemyMarker::RangePoint:
            // The group markers are used in order, each once, skipping any the layout lacks.
            while (marker < rangeEnemyPoint.size() && !rangeEnemyPoint[marker]) ++marker;
            // With the points A, none, C the first group gets A, the second C, and a third gets no
            // marker, though its members still count.
            if (marker < rangeEnemyPoint.size()) ShowMarker(rangeEnemyPoint[marker++], percent);
            break;
        case EnemyMarker::BossPoint: ShowMarker(bossPoint, percent); break;
    }
}

void FightManager::ShowMarker(RectTransform* marker, int32_t percent) {
    if (!marker) return;
    const float width = lvBg ? lvBg->rect().width : 0.0f;
    Vector3 p = marker->localPosition();
    // Positions are measured from the middle of the bar: on a bar 400 wide, 25 percent gives 400 *
    // (0.25 - 0.5) = -100, and 50 percent gives 0. Without lvBg the width is 0 and the marker sits
    // in the middle.
    p.x = width * (static_cast<float>(percent) * 0.01f - 0.5f);
    marker->SetLocalPosition(p);
    marker->gameObject()->SetActive(true);
}

void FightManager::ShowGold() {
    if (goldNumText) goldNumText->text = Sys::Instance().NumToString(GameDate::Instance().date.goldNum);
}

// Outlines are chosen by position in heroMaterials: 25 to 28 red, 23, 24 and 29 green, the rest
// white and thinnest. Reordering that list changes which models get which outline, here and in
// MaterialsColorChange.
void FightManager::MaterialsChange() {
    for (size_t i = 0; i < heroMaterials.size(); ++i) {
        Material* m = heroMaterials[i].get();
        if (!m) continue;
        m->shader = "Toon/Basic Outline";
        if (i >= 25 && i <= 28) {
            m->SetColor("_OutlineColor", Color(1, 0, 0, 1));
            m->SetFloat("_Outline", 0.002f);
        } else if (i == 23 || i == 24 || i == 29) {
            m->SetColor("_OutlineColor", Color(0.08f, 1, 0, 1));
            m->SetFloat("_Outline", 0.001f);
        } else {
            m->SetColor("_OutlineColor", Color(1, 1, 1, 1));
            m->SetFloat("_Outline", 0.00035f);
        }
    }
}

void FightManager::MaterialsColorChange() {
    const bool hot = Sys::Instance().redGunNum >= kGaugeFull;
    for (size_t i = 0; i < heroMaterials.size(); ++i) {
        // These keep what MaterialsChange gave them, so the red and green outlines at 23 to 29
        // survive the heat of the gun.
        if (i >= 20 && i <= 29) continue;
        if (Material* m = heroMaterials[i].get()) {
            m->SetColor("_OutlineColor", hot ? Color(1, 0, 0, 1) : Color(1, 1, 1, 1));
            m->SetFloat("_Outline", hot ? 0.0035f : 0.00035f);
        }
    }
}

Co FightManager::DoubleTest(int32_t seconds) {
    if (doubleAttackPanel) doubleAttackPanel->SetActive(true);
    for (int32_t left = seconds; left > 0; --left) {
        // 3725 seconds left show as 01:02:05: 3725 / 3600 = 1, the remaining 125 / 60 = 2, and
        // 3725 % 60 = 5.
        if (doubleText) doubleText->text = fmt::format("{:02}:{:02}:{:02}", left / 3600, left % 3600 / 60, left % 60);
        co_await WaitForSeconds(1.0f);
    }
    if (doubleText) doubleText->text = "00:00:00";
    if (doubleAttackPanel) doubleAttackPanel->SetActive(false);
    // The bonus ends together with its countdown.
    Sys::Instance().doubleAttack = 1.0f;
}

// ---- every frame ----

void FightManager::Update() {
    // Counts from the first frame on, so the landing and the time a revive is on offer are
    // included in the battle time.
    gameTime += Time::deltaTime;
    RedGunNumCount(Time::deltaTime);
}

// Moves the heat between 0 and 100, in steps that depend on the band it is in. With redGunAddNum
// 10 it heats by 8 a second up to 70, by 4 up to 90 and by 2 above, about 18.75 s from cold to
// full. It cools by 2.5, 5 and 10 a second in the same bands, about 15 s back to 0.
void FightManager::RedGunNumCount(float dt) {
    Sys& sys = Sys::Instance();
    float& v = sys.redGunNum;
    const float rate = static_cast<float>(redGunAddNum) * dt;
    // Stores the band and tells whether it changed, so below 90 the outlines are rewritten only
    // when a band is entered and not on every frame.
    auto band = [this](int32_t b) {
        const bool changed = redGunKuangNum != b;
        redGunKuangNum = b;
        return changed;
    };
    // Without a stick the gun counts as released and cools.
    const YaoGanControl* stick = YaoGanControl::Instance();
    if (stick && stick->isturn) {
        // Heating slows down as the gun gets hotter.
        if (sys.isEnemy) {
            if (v > 90.0f) {
                v += 0.2f * rate;
                // The outline turns red at 100, which lies inside this band and not at its edge. A
                // band change would miss that moment, so the colours are set on every frame here,
                // and likewise while cooling.
                band(3);
                MaterialsColorChange();
            } else if (v > 70.0f) {
                v += 0.4f * rate;
                if (band(2)) MaterialsColorChange();
            } else {
                v += 0.8f * rate;
                if (band(1)) MaterialsColorChange();
            }
        }
        if (v > kGaugeFull) {
            v = kGaugeFull;
            redGunTime = 2.0f;   // once it has boiled over it cools only 2 s after the release
        }
        // While the stick is turned there is no cooling, even with no enemy to heat the gun; the
        // heat just holds.
        return;
    }
    // The wait runs only while the stick is released. Turning it again stops the countdown where
    // it is, and boiling over once more sets it back to 2 s.
    if (redGunTime > 0.0f) {
        redGunTime -= dt;
        return;
    }
    // Cooling slows down the hotter it is, too.
    if (v > 90.0f) {
        v -= 0.25f * rate;
        band(3);
        MaterialsColorChange();
    } else if (v > 70.0f) {
        v -= 0.5f * rate;
        if (band(2)) MaterialsColorChange();
    } else if (v > 0.0f) {
        v -= rate;
        if (band(1)) MaterialsColorChange();
    }
    // The last step can overshoot: 0.05 less a step of 0.16 would leave -0.11.
    if (v < 0.0f) v = 0.0f;
}

// ---- messages ----

void FightManager::message(const s_message& m) {
    const std::string& type = m.m_type;
    if (type == msg::kEnemyDead) {
        // An ordinary enemy has raised sys.deadEnemyNum before it posts with m_int 1; one with
        // m_int 2 is still to be counted.
        EnemyDeadCount(m.m_int);
    } else if (type == msg::kGameFailed) {
        Defeat();
    } else if (type == msg::kHeadInforRead) {
        ShowGold();
    } else if (type == msg::kTotalEnemyAdd) {
        // More enemies can be announced during the battle. This raises the victory target at once,
        // but the bar and the percentage follow only at the next death.
        totalEnemyNum += m.m_int;
        // The game-over screen shares its payout by this total too.
        Sys::Instance().totalEnemyNum = totalEnemyNum;
    } else if (type == msg::kInforShow) {
        InforShow::ShowUnder(transform());
    } else if (type == msg::kHeroDrop) {
        HeroLand();
    } else if (type == msg::kSkillAnimation) {
        if (skillAnim) skillAnim->SetTrigger("move");
    } else if (type == msg::kReviveConfirm) {
        Revive();
    } else if (type == msg::kTeacherEightHalfShow) {
        StartCoroutine(TeacherLater());
    } else if (type == msg::kZombiesComing) {
        Warning(m.m_int);
    }
}

void FightManager::EnemyDeadCount(int32_t kind) {
    Sys& sys = Sys::Instance();
    // 1. Progress.
    if (totalEnemyNum > 0) {
        // The dying enemy is already in deadEnemyNum, so 15 dead of 40 fill the bar to 0.375. The
        // check above keeps a stage without ordinary enemies from dividing by zero.
        if (lvSliderImage) lvSliderImage->SetFillAmount(static_cast<float>(sys.deadEnemyNum) / static_cast<float>(totalEnemyNum));
        // The product is formed in 64 bits so that a large count cannot overflow, and the result
        // is rounded down: 1500 / 40 gives 37.
        sys.enemyDeadPercent = static_cast<int32_t>(static_cast<int64_t>(sys.deadEnemyNum) * 100 / totalEnemyNum);
    }
    // 2.
    if (kind == 2) totalDeadNum2 += 1;
    // 3.
    if (sys.deadEnemyNum >= totalEnemyNum && totalDeadNum2 >= totalEnemyNum2) Victory();
}

void FightManager::Victory() {
    if (won_) return;   // later deaths (the bomb, bullets in flight) change nothing
    won_ = true;
    Sys& sys = Sys::Instance();
    GameDate& g = GameDate::Instance();
    // Computed from the kills at this moment, replacing any reward that an earlier Defeat stored.
    sys.getNum = battle::KilledShareReward(sys.deadEnemyNum, totalEnemyNum, g.stage.awardsSum);
    Log::Info("过关");
    // A win by a late kill after Defeat finds fightIsRun already off: the reward and end state are
    // set, but the stage does not advance. The flag may therefore be cleared only after this test.
    if (sys.fightIsRun) {
        const int32_t last = std::max(static_cast<int32_t>(g.stages.stageArray.size()) - 1, 0);
        // Stops at the last stage: with 20 stages, nowLv 18 becomes 19 and 19 stays 19. maxLv only
        // ever rises here.
        g.date.nowLv = std::min(g.date.nowLv + 1, last);
        g.date.maxLv = std::max(g.date.maxLv, g.date.nowLv);
        g.SaveInfor();
    }
    sys.fightIsRun = false;
    sys.endState = 2;
    sys.redGunNum = 1.0f;
    // A late kill while the revive was on offer: the battle is won, the offer goes.
    if (reviveOffered_) {
        // Left running, the countdown would open a game-over screen of its own when it reached
        // zero.
        StopCoroutine(relife_);
        reviveOffered_ = false;
        if (relifePanel) relifePanel->SetActive(false);
    }
    StartCoroutine(GameOverLater());
}

Co FightManager::GameOverLater() {
    co_await WaitForSeconds(kGameOverDelay);
    OpenGameOver();
}

void FightManager::OpenGameOver() {
    Sys& sys = Sys::Instance();
    // Whole seconds, cut off and not rounded: 83.9 becomes 83. Stored before the panel is created,
    // so the value is in place when the panel opens.
    sys.gameTime = static_cast<int32_t>(gameTime);
    sys.CreatePanel("gameOverPanel", uiParent.get());
    GamOverHeroModeChange();
}

void FightManager::Defeat() {
    Sys& sys = Sys::Instance();
    // Several enemies can reach the hero in one step: the first one ends the battle.
    if (!sys.fightIsRun) return;
    sys.getNum = battle::KilledShareReward(sys.deadEnemyNum, totalEnemyNum, GameDate::Instance().stage.awardsSum);
    sys.fightIsRun = false;
    sys.endState = 1;
    sys.redGunNum = 1.0f;
    // The handle is kept so that Victory and Revive can stop the sequence.
    relife_ = StartCoroutine(RelifeSequence());
}

// Offers one revive per battle. The first defeat shows the panel and counts down; relifeNum is 1
// after that, whether the offer was taken, declined or ran out, so a second defeat goes to the
// game-over screen after a short delay.
Co FightManager::RelifeSequence() {
    Sys& sys = Sys::Instance();
    // 1. The revive is used up: straight to the game-over screen.
    if (relifeNum == 1) {
        co_await WaitForSeconds(kGameOverDelay);
        OpenGameOver();
        co_return;
    }
    // 2.
    reviveOffered_ = true;
    if (relifePanel) relifePanel->SetActive(true);
    relifeTime = kReviveSeconds;
    if (timeText) timeText->text = std::to_string(relifeTime);
    // 3.
    while (relifeTime > 0 && !sys.fightIsRun) {
        co_await WaitForSeconds(1.0f);
        relifeTime -= 1;
        if (timeText) timeText->text = std::to_string(relifeTime);
    }
    // 4.
    reviveOffered_ = false;
    if (relifePanel) relifePanel->SetActive(false);
    relifeNum = 1;
    if (!sys.fightIsRun) OpenGameOver();
}

// Only starts the video. The revive itself happens when the kReviveConfirm message reaches Revive.
// The code is set before playback starts, and without a gate nothing happens and the countdown
// goes on.
void FightManager::RelifeRequest() {
    battle::ClickSound();
    if (AdVideoPlay* gate = AdVideoPlay::Instance()) {
        gate->adNum = kReviveCode;
        gate->PlayAdVideo();
    }
}

void FightManager::RelifeCancel() {
    battle::ClickSound();
    // The countdown looks at this only after its current one-second wait, so the panel can stay up
    // to a second longer.
    relifeTime = 0;
}

void FightManager::Revive() {
    // Only an offer that is still open can be taken.
    if (!reviveOffered_) return;
    Sys& sys = Sys::Instance();
    // Has to be set here as well, because the stopped sequence never reaches the place where it
    // marks the revive as used.
    relifeNum = 1;
    // Ordinary enemies answer by stepping back from the hero and walking again half a second
    // later.
    Post(msg::kHeroRevive);
    sys.fightIsRun = true;
    sys.redGunNum = 1.0f;
    if (relifePanel) relifePanel->SetActive(false);
    // An old countdown left waiting could meet a quick second defeat, see fightIsRun off again,
    // and count on beside the new sequence.
    StopCoroutine(relife_);
    reviveOffered_ = false;
}

// Puts a fresh hero model on each mount that is set, destroying the one placed there before so
// that models do not pile up. heroModels shares its index with heroModelFather, and a model that
// fails to load leaves an empty slot.
void FightManager::GamOverHeroModeChange() {
    for (size_t i = 0; i < heroModelFather.size(); ++i) {
        Transform* mount = heroModelFather[i];
        if (!mount) continue;
        if (heroModels.size() <= i) heroModels.resize(i + 1);
        if (Transform* old = heroModels[i]) Destroy(old->gameObject());
        GameObject* model = MakeHeroModel(mount, Vector3::zero(), Quaternion::identity(), true);
        heroModels[i] = model ? model->transform() : nullptr;
        Post(msg::kHeroGameOverAnim);
    }
}

// ---- the landing ----

void FightManager::HeroLand() {
    // Placed in the world without a parent, because Landing copies the helicopter's pose onto it
    // frame by frame. If no model could be made, Landing skips its loop and the battle begins at
    // once.
    GameObject* hero = MakeHeroModel(nullptr, kHeroDropStart, Quaternion::Euler(0, kHeroYaw, 0), false);
    play = hero ? hero->transform() : nullptr;
    StartCoroutine(Landing());
}

Co FightManager::Landing() {
    // The model hangs from the helicopter until it is down. Should the helicopter never bring it
    // down (a scene without one), it lands anyway, so the battle can begin.
    float hanging = 0.0f;
    // The height tested is the one copied in the last round, so the drop must start above
    // kLandedHeight or the loop would end before the helicopter had carried the hero.
    while (play && play->position().y > kLandedHeight && hanging < kLandingTimeout) {
        play->SetPositionAndRotation(Helicopter::heroPositon, Helicopter::heroRotation);
        co_await NextFrame();
        hanging += Time::deltaTime;
    }
    if (lvShow) lvShow->SetActive(true);
    // Exactly the origin, since enemies walk there and measure their distance to the hero from it.
    if (play) play->SetPositionAndRotation(Vector3::zero(), Quaternion::Euler(0, kHeroYaw, 0));
    Post(msg::kBeingAttack);
    Post(msg::kOpenShadow);
    // A stage with nothing to kill is won as soon as it begins.
    if (totalEnemyNum <= 0 && totalEnemyNum2 <= 0) Victory();
}

// ---- the bomb, warnings, lesson 8.5 ----

void FightManager::AllDestroy() {
    battle::ClickSound();
    Sys& sys = Sys::Instance();
    // A press after the battle has ended, or while a revive is on offer, costs no bomb.
    if (!sys.fightIsRun) return;
    GameDate& g = GameDate::Instance();
    if (g.date.handboomNum <= 0) {
        sys.NeedMoreGoldOrHandBoom(uiParent.get(), 2);
        return;
    }
    g.DateNumChange(3, -1, 0.0);
    ShowGold();
    battle::ShowEffect("little/boob_big_new", Vector3::zero(), transform()->rotation());
    StartCoroutine(Bomb());
}

Co FightManager::Bomb() {
    co_await WaitForSeconds(kBombDelay);
    battle::PlaySound(Sound::Explosion);
    // The battle may have ended during the delay; then the blast is only heard. Otherwise the
    // enemies die through their own EnemyDead, so the bomb's kills reach EnemyDeadCount like any
    // others and can bring the victory.
    if (Sys::Instance().fightIsRun) Post(msg::kEnemyAllDead);
}

void FightManager::Warning(int32_t kind) {
    Log::Info("kkk{}", kind);
    if (enemyWarnAnim) enemyWarnAnim->Play("bosslaixi", -1, 0.0f);
    auto show = [this](size_t i, bool on) {
        if (i < enemyWarnObj.size() && enemyWarnObj[i]) enemyWarnObj[i]->SetActive(on);
    };
    if (kind == 1) {
        // Language 1 takes the first sprite, any other the second. Kinds other than 1 show the
        // second object and leave the sprite alone.
        const size_t sprite = GameDate::Instance().date.language == 1 ? 0 : 1;
        if (enemyWarnImage && sprite < enemyWarnSprite.size()) enemyWarnImage->sprite = enemyWarnSprite[sprite];
        show(0, true);
        show(1, false);
    } else {
        show(1, true);
        show(0, false);
    }
    // Each warning gets its own number. If number 5 follows number 4 after one second and the
    // animation lasts two, the wait of 4 ends first, finds 5 current and leaves the banner alone;
    // 5 takes it down a second later.
    StartCoroutine(HideWarning(++warnSerial_));
}

Co FightManager::HideWarning(uint64_t serial) {
    // The banner stays up for one pass of its animation.
    float length = 2.0f;
    if (enemyWarnAnim) {
        const AnimatorStateInfo info = enemyWarnAnim->GetCurrentAnimatorStateInfo(0);
        // Without an animator, or with a state that reports no length, the 2 seconds above stand.
        if (info.length > 0.0f) length = info.length;
    }
    co_await WaitForSeconds(length);
    if (serial != warnSerial_) co_return;   // a newer warning is showing
    for (const Ref<GameObject>& o : enemyWarnObj)
        if (o) o->SetActive(false);
}

Co FightManager::TeacherLater() {
    co_await WaitForSeconds(2.0f);
    // Time stays frozen until TeacherEightFiveClose sets it running again.
    Time::timeScale = 0.0f;
    if (teacherEightFive) teacherEightFive->SetActive(true);
}

void FightManager::TeacherEightFiveClose() {
    if (teacherEightFive) teacherEightFive->SetActive(false);
    GameDate& g = GameDate::Instance();
    g.date.newHandTeacherNum = 9;
    g.SaveInfor();
    Time::timeScale = 1.0f;
}

// ---- pause and leave ----

void FightManager::GameTimeDown() {
    battle::ClickSound();
    Time::timeScale = 0.0f;
    if (timeDownPanel) timeDownPanel->SetActive(true);
}

void FightManager::GameContinue() {
    battle::ClickSound();
    Time::timeScale = 1.0f;
    if (timeDownPanel) timeDownPanel->SetActive(false);
}

// The common way out of the battle. Sounds and scene objects are cleared before the next scene is
// requested, and save decides whether the progress is written first.
void FightManager::LeaveTo(const std::string& scene, bool save) {
    for (Sound loop : kRobotLoops) battle::StopLoop(loop);
    flow::ClearSceneObjects();
    if (AudioManager* a = AudioManager::Instance) a->StopBgMusci();
    // The time scale is global, so leaving from the pause panel without this would carry the
    // freeze into the next scene.
    Time::timeScale = 1.0f;
    if (save) GameDate::Instance().SaveInfor();
    flow::LoadThroughLoading(scene);
}

void FightManager::BackMainPage() {
    battle::ClickSound();
    // Nothing needs saving here for a won stage, because Victory has already written it.
    LeaveTo(std::string(battle::kMenuScene), false);
}

void FightManager::GameRestar() {
    battle::ClickSound();
    const GameDate& g = GameDate::Instance();
    const auto& stages = g.stages.stageArray;
    // After a victory nowLv already names the next stage, so "restart" plays that one.
    std::string scene(battle::kMenuScene);
    // With no stages at all the menu is loaded. Otherwise the index is clamped to the list: after
    // winning stage index 4, nowLv is 5 and that map is played, while after a defeat nowLv is
    // unchanged and the same map comes again.
    if (!stages.empty())
        scene = stages[static_cast<size_t>(std::clamp(g.date.nowLv, 0, static_cast<int32_t>(stages.size()) - 1))].stageMap;
    LeaveTo(scene, true);
}

}  // namespace rh
