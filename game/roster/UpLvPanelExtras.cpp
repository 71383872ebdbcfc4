// The merge board's extras: the automatic merge, the upgrade offer, the flying gift, the free
// hero and lesson 8 of the menu tutorial. The board itself is in UpLvPanel.cpp.
#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/GameClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDate.h"
#include "game/core/KeepString.h"
#include "game/core/Messages.h"
#include "game/core/StrUtil.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/roster/BoardRules.h"
#include "game/roster/UpLvPanel.h"
#include "game/services/AdVideoCall.h"
#include "game/services/AdVideoPlay.h"

namespace rh {

namespace {

void ClickSound() {
    if (AudioManager* a = AudioManager::Instance) a->ClickButtonMusic();
}

void RequestReward(int code) {
    if (AdVideoPlay* gate = AdVideoPlay::Instance()) {
        gate->adNum = code;
        gate->PlayAdVideo();
    }
}

// Seconds since the date-time stored under `key`, kept inside 0..limit: a clock set back counts
// as no time passed, so a period never runs longer than it was granted. nullopt without the key
// (or with a text that is not a date-time).
std::optional<int64_t> SecondsSince(std::string_view key, int64_t limit) {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    std::optional<DateTime> then = ParseDateTime(PlayerPrefs::GetString(key));
    if (!then) return std::nullopt;
    return std::clamp<int64_t>(SecondsBetween(*then, GameClock::Now()), 0, limit + 1);
}

void StoreNow(std::string_view key) { PlayerPrefs::SetString(key, GameClock::NowText()); }

void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go) g->SetActive(on);
}

void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text) t->text = value;
}

}  // namespace

// ---- the automatic merge ----

void UpLvPanel::AutoTest() {
    // 1. The button's label, then the period that may still run (from the stored grant time).
    SetText(autoButtonText, StrUtil::GetText("自动合成"));
    if (Text* t = autoButtonText) t->gameObject()->SetActive(true);
    std::optional<int64_t> elapsed = SecondsSince(KeepString::autoTimeStr, kAutoSeconds);
    if (elapsed && *elapsed < kAutoSeconds) {
        Show(autoAdShow, false);
        autoIsMove = true;
        AutoMoveHero(static_cast<int>(kAutoSeconds - *elapsed));
    } else {
        Show(autoAdShow, true);
        autoIsMove = false;
    }
}

void UpLvPanel::AutoPanelOpen() {
    ClickSound();
    if (autoIsMove) Sys::Instance().Tips("自动合成正在进行中.....");
    else Show(autoPanel, true);
}

void UpLvPanel::AutoRequest() {
    ClickSound();
    autoRequested_ = true;
    RequestReward(kAutoRewardCode);
}

void UpLvPanel::AutoCancel() {
    ClickSound();
    Show(autoPanel, false);
}

void UpLvPanel::AutoConfirm() {
    if (!autoRequested_) return;   // one grant per request
    autoRequested_ = false;
    Show(autoPanel, false);
    Show(autoAdShow, false);
    if (Text* t = autoButtonText) t->gameObject()->SetActive(true);
    autoIsMove = true;
    StoreNow(KeepString::autoTimeStr);
    AutoMoveHero(kAutoSeconds);
    ClickSound();
}

void UpLvPanel::AutoMoveHero(int time) {
    // One routine and one countdown at a time; a hidden panel resumes them when shown (AutoTest).
    StopCoroutine(autoRoutine_);
    StopCoroutine(autoCountdown_);
    if (!gameObject()->activeInHierarchy()) return;
    isAuto = true;
    Sys::Instance().handMove = false;
    SetText(autoButtonText, roster::ClockText(time));
    autoRoutine_ = StartCoroutine(AutoMoveHeroIeu());
    autoCountdown_ = StartCoroutine(AutoTimeDown(time));
}

Co UpLvPanel::AutoTimeDown(int time) {
    while (time > 0) {
        co_await WaitForSeconds(1.0f);
        time -= 1;
        SetText(autoButtonText, roster::ClockText(time));
    }
    AutoExpired();
}

void UpLvPanel::AutoExpired() {
    Show(autoAdShow, true);
    SetText(autoButtonText, StrUtil::GetText("自动合成"));
    autoIsMove = false;
}

Co UpLvPanel::AutoMoveHeroIeu() {
    Sys& sys = Sys::Instance();
    for (;;) {
        // 1. A cycle: nothing while the board is empty or the player holds a tile.
        if (!autoIsMove) break;
        const int n = static_cast<int>(insGridList.size());
        if (n == 0 || sys.handMove) {
            co_await WaitForSeconds(1.0f);
            continue;
        }
        for (int pass = 0; pass < n; ++pass) {
            // 2. The pair: from the end of the list, tiles shown at least 3 s ago, same level.
            std::vector<roster::ScanTile> scan;
            for (const Ref<HeroGrid>& t : insGridList) {
                HeroGrid* tile = t;
                const bool selling = std::find(selling_.begin(), selling_.end(), t) != selling_.end();
                const bool movable = tile && tile->gameObject()->layer == HeroGrid::kUiLayer && tile->gameObject()->activeInHierarchy() && !selling;
                scan.push_back({tile ? tile->NameLevel() : -1, movable});
            }
            const auto pair = roster::FindAutoPair(scan, roster::TopLevel(static_cast<int>(heros.size())));
            if (pair) {
                Ref<HeroGrid> a = insGridList[static_cast<size_t>(pair->first)];
                Ref<HeroGrid> b = insGridList[static_cast<size_t>(pair->second)];
                // 3. Tile i is picked up and drawn towards tile j.
                movePos = a->transform()->position();
                a->ButtonDown();
                for (;;) {
                    if (!a || !b || sys.handMove) break;
                    const float units = UnitsPerPixel();
                    const Vector3 to = b->transform()->position();
                    if (Vector2::Distance({movePos.x, movePos.y}, {to.x, to.y}) * units < kAutoReach) break;
                    movePos = Vector3::MoveTowards(movePos, to, kAutoMoveSpeed / units * Time::deltaTime);
                    co_await NextFrame();
                }
                // 4. The player's finger wins; otherwise tile i is dropped on tile j.
                if (a) {
                    if (sys.handMove || !b) {
                        a->AutoComposeCancel();
                    } else {
                        movePos = b->transform()->position();
                        a->ButtonUp();
                    }
                }
                co_await WaitForSeconds(1.0f);
            }
            // 5. On at once while passes remain and no finger holds a tile.
            if (sys.handMove) break;
        }
        co_await WaitForSeconds(1.0f);
    }
    isAuto = false;
}

// ---- the upgrade offer ----

void UpLvPanel::AdThreeLevelUp(int nowLv, GridInfor& gridInfor, HeroGrid* changeHeroGrid) {
    // 1. Two to three levels more, sometimes, for a reward, while no automatic merge runs.
    const roster::OfferDraw draw = roster::DrawOffer(nowLv, GameDate::Instance().date.maxHeroLv);
    if (draw.eligible) addLv = draw.addLv;
    if (draw.lucky() && !isAuto && adThreeCanShow && changeHeroGrid && AdVideoCall::RewardedAdReady()) {
        adThreeHeroGrid = changeHeroGrid;
        const int offered = roster::ClampLevel(nowLv + addLv, static_cast<int>(heros.size()));
        const int shown[2] = {nowLv, offered};
        for (size_t i = 0; i < 2; ++i) {
            if (i < adThreeImages.size() && adThreeImages[i])
                adThreeImages[i]->sprite = Portrait(heros[static_cast<size_t>(shown[i])]);
            if (i < adThreeTexts.size()) SetText(adThreeTexts[i], std::to_string(shown[i] + 1));
        }
        Show(adThreePanel, true);
        StoreGrids();   // as the decline would leave it
        return;
    }
    // 2. The plain merge.
    if (changeHeroGrid) RaiseBy(gridInfor, *changeHeroGrid, 1);
}

void UpLvPanel::RaiseBy(GridInfor& r, HeroGrid& tile, int levels) {
    r.heroLv = roster::ClampLevel(r.heroLv + levels, static_cast<int>(heros.size()));
    r.heroImage = std::to_string(r.heroLv);
    tile.Compose(r.heroImage, r.heroLv);
    StoreGrids();
}

void UpLvPanel::AdThreeLvRequest() {
    ClickSound();
    RequestReward(kOfferRewardCode);
}

void UpLvPanel::AdThreeUpLvSuccess() {
    if (!adThreeHeroGrid) return;   // no offer open: a second or late answer does nothing
    ShowOfferAnswer(true);
}

void UpLvPanel::AdThreeCancel() {
    ClickSound();
    ShowOfferAnswer(false);
}

void UpLvPanel::ShowOfferAnswer(bool accepted) {
    Show(adThreePanel, false);
    Ref<HeroGrid> target = adThreeHeroGrid;
    adThreeHeroGrid = nullptr;   // forgotten before it is applied: it applies once
    const int k = TileIndex(target);
    if (k < 0) return;
    RaiseBy(gridInfors.gridList[static_cast<size_t>(k)], *target, accepted ? addLv : 1);
    if (!accepted) return;
    StoreNow(KeepString::heroUpThreeStr);
    adThreeCanShow = false;
    adThreeCountTime = adThreeCountTimeLine;
}

void UpLvPanel::AdThreeCanShowTest() {
    std::optional<int64_t> elapsed = SecondsSince(KeepString::heroUpThreeStr, static_cast<int64_t>(kOfferCoolDown));
    if (elapsed && *elapsed <= static_cast<int64_t>(kOfferCoolDown)) {
        adThreeCanShow = false;
        adThreeCountTime = kOfferCoolDown - static_cast<float>(*elapsed);
    } else {
        adThreeCanShow = true;
    }
}

// ---- the flying gift ----

void UpLvPanel::FlyButtonNew() {
    if (Transform* button = flyButton; button && !wayPoint.empty() && wayPoint[0])
        button->SetPosition(wayPoint[0]->position());
    flyTime = 0.0f;
    canFly = false;
    wayNum = 0;
}

void UpLvPanel::ButtonFly() {
    Transform* button = flyButton;
    if (!button || wayPoint.empty()) return;
    if (!canFly) {
        // 2. Resting.
        flyTime += Time::deltaTime;
        if (flyTime > kGiftRest) {
            canFly = true;
            flyTime = 0.0f;
            wayNum = 0;
            if (wayPoint[0]) nextPos = wayPoint[0]->position();
        }
        return;
    }
    // 3. Flying from way point to way point.
    const float units = UnitsPerPixel();
    const Vector3 at = button->position();
    if (Vector2::Distance({at.x, at.y}, {nextPos.x, nextPos.y}) * units >= kGiftReach) {
        button->SetPosition(Vector3::MoveTowards(at, nextPos, kGiftSpeed / units * Time::deltaTime));
        return;
    }
    ++wayNum;
    if (wayNum >= static_cast<int>(wayPoint.size())) {
        FlyButtonNew();
        return;
    }
    if (wayPoint[static_cast<size_t>(wayNum)]) nextPos = wayPoint[static_cast<size_t>(wayNum)]->position();
}

void UpLvPanel::FlyButtonClick() {
    for (const Ref<GameObject>& d : luckShow) Show(d, false);
    flyType = Random::Range(0, 2);
    Sys& sys = Sys::Instance();
    if (flyType == 0 && !heros.empty()) {
        flyGiveNum = Random::Range(1, 4);
        flyHeroLv = roster::DrawGiftLevel(GameDate::Instance().date.maxHeroLv, static_cast<int>(heros.size()));
        if (!luckImage.empty() && luckImage[0])
            luckImage[0]->sprite = Portrait(heros[static_cast<size_t>(flyHeroLv)]);
        if (!getNumText.empty()) SetText(getNumText[0], std::to_string(flyHeroLv + 1));
        if (getNumText.size() > 1) SetText(getNumText[1], "X" + std::to_string(flyGiveNum));
        if (!luckShow.empty()) Show(luckShow[0], true);
    } else {
        flyType = 1;
        flyGiveNum = sys.ShopCount(1);
        if (luckImage.size() > 1 && luckImage[1] && !luckSprite.empty()) luckImage[1]->sprite = luckSprite[0];
        if (getNumText.size() > 1) SetText(getNumText[1], "X" + sys.NumToString(static_cast<double>(flyGiveNum)));
        if (luckShow.size() > 1) Show(luckShow[1], true);
    }
    giftCaught_ = true;
    Show(luckPanel, true);
}

void UpLvPanel::FlyGiftRequest() {
    ClickSound();
    RequestReward(kGiftRewardCode);
}

void UpLvPanel::FlyGiftGet() {
    if (!giftCaught_) return;   // taken already: a second or late answer pays nothing
    giftCaught_ = false;
    if (flyType == 0) {
        for (int i = 0; i < flyGiveNum; ++i) HeroIns(flyHeroLv);   // heroes that find no cell are lost
    } else {
        GameDate::Instance().DateNumChange(0, 0, static_cast<double>(flyGiveNum));
        auto burst = std::make_shared<s_message>(msg::kCoinFlyEffect);
        if (luckShow.size() > 1 && luckShow[1]) burst->m_pos = luckShow[1]->transform()->position();
        cmessage_center::Post(burst);
    }
    FlyNoGet();
}

void UpLvPanel::FlyNoGet() {
    ClickSound();
    giftCaught_ = false;
    FlyButtonNew();
    Show(luckPanel, false);
}

// ---- the free hero ----

void UpLvPanel::DogDrop() {
    dogDropTime += Time::deltaTime;
    if (dogDropTime <= kFreeHeroSeconds) return;
    dogDropTime = 0.0f;
    const int best = GameDate::Instance().date.maxHeroLv;
    if (best < roster::kFreeHeroFromLevel) return;
    dogDropLv = roster::FreeHeroLevel(best, static_cast<int>(heros.size()));
    HeroIns(dogDropLv);   // lost when the board is full
}

// ---- lesson 8 ----

void UpLvPanel::ShowLesson(int panel) {
    for (size_t i = 0; i < teacherPanelSix.size(); ++i) Show(teacherPanelSix[i], static_cast<int>(i) == panel);
}

void UpLvPanel::TeacherSixTest() {
    if (GameDate::Instance().date.newHandTeacherNum != kLessonStep) return;
    if (insGridList.size() < 2) {
        ShowLesson(0);   // buy a hero
    } else {
        ShowLesson(1);   // merge them
        StartCoroutine(TeachPanleSixTwo());
    }
}

void UpLvPanel::TeacherFishBorn() {
    HeroBorn();
    if (insGridList.size() > 1 && !teacherPanelSix.empty() && teacherPanelSix[0] && teacherPanelSix[0]->activeSelf()) {
        ShowLesson(1);
        StartCoroutine(TeachPanleSixTwo());
    }
}

Co UpLvPanel::TeachPanleSixTwo() {
    while (!(newHeroPanel && newHeroPanel->activeSelf())) co_await WaitForSeconds(0.1f);
    ShowLesson(2);
    GameDate& game = GameDate::Instance();
    game.date.newHandTeacherNum = kLessonMerged;
    game.SaveInfor();
}

void UpLvPanel::TeacherPanelNewHeroClick() {
    NewHeroPaneClose();
    ShowLesson(-1);
    cmessage_center::Post(msg::kTeacherSixOver);
    cmessage_center::Post(msg::kShopCanOpen);
}

}  // namespace rh
