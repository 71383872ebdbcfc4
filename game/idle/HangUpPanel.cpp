#include "game/idle/HangUpPanel.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/GameClock.h"
#include "game/battle/BattleFx.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/StrUtil.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/idle/IdleRules.h"
#include "game/menus/MenuRecord.h"
#include "game/roster/AllModelRenderControl.h"
#include "game/roster/BoardRules.h"
#include "game/services/AdVideoPlay.h"

namespace rh {

namespace {

template <class T>
T* At(const std::vector<Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void SetText(Text* text, std::string value) {
    if (text) text->text = std::move(value);
}

// "<color=#68FF00>12</color>/min": a rate in green, per minute in the player's language.
std::string RateText(int32_t perMinute) {
    return "<color=#68FF00>" + Sys::Instance().NumToString(static_cast<double>(perMinute)) + "</color>/" + StrUtil::GetText("分钟");
}

void PostSquad(std::string_view type, const std::vector<int32_t>& squad, bool changed) {
    auto m = std::make_shared<s_message>(type);
    m->m_intList = std::make_shared<std::vector<int32_t>>(squad);
    m->m_bool = changed;
    cmessage_center::Post(m);
}

bool InLesson() { return GameDate::Instance().date.newHandTeacherNum == static_cast<float>(HangUpPanel::kLesson); }

}  // namespace

// ---- showing ----

void HangUpPanel::OnEnable() {
    InforRead();
    HangUpAwardCount();
    Show(teamPanel, false);
    Show(awardPanel, false);
}

void HangUpPanel::Start() {
    // The squad dialog covers the whole menu: it moves up to the panel's grandparent (the menu's
    // canvas), one place below the top, so that the menu's notices still show in front of it.
    Transform* parent = transform()->parent();
    if (GameObject* dialog = teamPanel; dialog && parent && parent->parent()) {
        Transform* over = parent->parent();
        dialog->transform()->SetParent(over, false);
        dialog->transform()->SetSiblingIndex(std::max(static_cast<int>(over->childCount()) - 2, 0));
    }
    if (InLesson()) StartCoroutine(TeacherPanelRead());
    RegisterHandler(this);
    registered_ = true;
}

void HangUpPanel::OnDisable() { cmessage_center::Post(msg::kIdlePanelClose); }

void HangUpPanel::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

void HangUpPanel::message(const s_message& m) {
    if (m.m_type == msg::kGiveDoubleIdleReward) AwardDoubleGet();
}

void HangUpPanel::Update() {
    hangUPFlashTime += Time::deltaTime;
    if (hangUPFlashTime > idle::kRecountAfter) HangUpAwardCount();
}

// ---- the squad ----

void HangUpPanel::BuildTiles() {
    Ref<HangUpPanel> self(this);
    for (size_t i = 0; i < heroGridButtons.size(); ++i) {
        Button* button = heroGridButtons[i];
        FightHeroGrid grid;
        grid.button = button;
        if (button) {
            Transform* t = button->transform();
            if (Transform* c = t->Find("chooseImage")) grid.chooseImage = c->gameObject();
            if (Transform* c = t->Find("mask/heroImage")) grid.heroImage = c->gameObject()->GetComponent<Image>();
            if (Transform* c = t->Find("lvText")) grid.lvText = c->gameObject()->GetComponent<Text>();
            button->onClick.RemoveAllListeners();
            const int id = static_cast<int>(i);
            button->onClick.AddListener([self, id] {
                if (HangUpPanel* p = self) p->HeroImageButtonClick(id);
            });
        }
        fightHeroGridList.push_back(grid);
    }
}

void HangUpPanel::ShowBackground() {
    const GameDate& game = GameDate::Instance();
    const std::vector<Stage>& stages = game.stages.stageArray;
    Image* bg = sceneBg;
    if (!bg || stages.empty()) return;
    const std::string scene = stages[static_cast<size_t>(menus::StageIndex(game.date.maxLv))].stageMap.substr(0, 3);
    for (const SpriteRef& sprite : sceneSprites)
        if (sprite && sprite->name.substr(0, 3) == scene) {
            bg->sprite = sprite;
            return;
        }
}

void HangUpPanel::InforRead() {
    GameDate& game = GameDate::Instance();
    const std::vector<Hero>& heroes = game.heroManager.heroArray;
    // 1. The land of the furthest stage behind the fight.
    ShowBackground();
    // 2. The tiles' buttons, wired once.
    chooseHeroIds.clear();
    if (fightHeroGridList.empty()) BuildTiles();
    // 3. The board's tiles, highest level first.
    idle::BoardTiles board = idle::ReadBoardTiles(heroes);
    boardReadable_ = board.readable;
    gridInfors.gridList = idle::ByLevel(std::move(board.tiles));
    std::vector<int32_t> levels;
    for (const GridInfor& tile : gridInfors.gridList) levels.push_back(tile.heroLv);
    // 4. One tile button per tile, the rest hidden; no marker yet.
    for (size_t i = 0; i < fightHeroGridList.size(); ++i) {
        FightHeroGrid& grid = fightHeroGridList[i];
        const bool used = i < levels.size() && !heroes.empty();
        if (Button* b = grid.button) b->gameObject()->SetActive(used);
        Show(grid.chooseImage, false);
        grid.heroLv = used ? levels[i] : -1;
        if (!used) continue;
        const Hero& hero = heroes[static_cast<size_t>(levels[i])];
        if (Image* face = grid.heroImage) face->sprite = Resources::LoadSprite(roster::PortraitName(hero));
        SetText(grid.lvText, "LV." + std::to_string(levels[i] + 1));
    }
    // 5. The stored squad, each entry on a tile of its own; 6. the best hero always in it,
    //    except while the lesson lets the player pick the first hero himself.
    chooseHeroIds = idle::MatchSquad(game.date.hangUpHeroList, levels, static_cast<int32_t>(heroes.size()));
    if (!InLesson() && !heroes.empty()) chooseHeroIds = idle::WithBestHero(chooseHeroIds, menus::HeroIndex(game.date.maxHeroLv));
    // 7.
    ShowSquadSize();
    if (chooseHeroIds.empty()) return;
    // 8. A marker on one tile per squad entry.
    for (int32_t level : chooseHeroIds)
        for (FightHeroGrid& grid : fightHeroGridList) {
            GameObject* marker = grid.chooseImage;
            if (grid.heroLv != level || !marker || marker->activeSelf()) continue;
            marker->SetActive(true);
            break;
        }
    // 9. The squad's models in the first pictures, the other pictures free.
    for (size_t i = 0; i < heroRawImage.size(); ++i) {
        FreeModel(i);
        if (i < chooseHeroIds.size()) ShowModel(i, chooseHeroIds[i]);
    }
    // 10. The fight behind the panel takes the squad.
    PostSquad(msg::kIdleHeroesOpen, chooseHeroIds, true);
    StoreSquad();
    PostSquad(msg::kIdlePanelOpen, chooseHeroIds, false);
}

void HangUpPanel::ShowSquadSize() {
    SetText(upHeroNumText, std::to_string(chooseHeroIds.size()) + "/" + std::to_string(idle::kSquadSize));
    Sys::Instance().upHeroNum = static_cast<int32_t>(chooseHeroIds.size());
}

void HangUpPanel::StoreSquad() {
    // A squad derived from a board that could not be read is not stored over the player's.
    if (!boardReadable_) return;
    GameDate& game = GameDate::Instance();
    game.date.hangUpHeroList = chooseHeroIds;
    game.SaveInfor();
}

// The live portrait of a squad hero's model in picture `image`, named after the hero's level.
void HangUpPanel::ShowModel(size_t image, int32_t level) {
    RawImage* picture = At(heroRawImage, image);
    const Hero* hero = battle::HeroRow(level);
    if (!picture || !hero) return;
    if (AllModelRenderControl* portraits = AllModelRenderControl::Instance) portraits->RequestRender(picture, battle::HeroModelPath(*hero));
    picture->gameObject()->name = std::to_string(level);
    picture->gameObject()->SetActive(true);
    Show(At(huan, image), true);
}

// Picture `image` shows no hero: its portrait stops, it is named as a free slot and hidden.
void HangUpPanel::FreeModel(size_t image) {
    RawImage* picture = At(heroRawImage, image);
    if (!picture) return;
    if (AllModelRenderControl* portraits = AllModelRenderControl::Instance) portraits->RemoveRener(picture);
    picture->gameObject()->name = kFreeSlot;
    picture->gameObject()->SetActive(false);
    Show(At(huan, image), false);
}

size_t HangUpPanel::FirstImage(const std::function<bool(const std::string&)>& named) const {
    for (size_t i = 0; i < heroRawImage.size(); ++i)
        if (RawImage* p = heroRawImage[i]; p && named(p->gameObject()->name)) return i;
    return heroRawImage.size();
}

void HangUpPanel::HeroImageButtonClick(int id) {
    battle::ClickSound();
    if (id < 0 || static_cast<size_t>(id) >= fightHeroGridList.size()) return;
    FightHeroGrid& grid = fightHeroGridList[static_cast<size_t>(id)];
    GameObject* marker = grid.chooseImage;
    if (marker && marker->activeSelf()) {
        // In the squad: out of it, unless it is the best hero.
        if (grid.heroLv == menus::HeroIndex(GameDate::Instance().date.maxHeroLv)) {
            Sys::Instance().Tips("最大等级无法切换！");
            return;
        }
        const std::string level = std::to_string(grid.heroLv);
        FreeModel(FirstImage([&level](const std::string& name) { return name == level; }));
        marker->SetActive(false);
        if (auto it = std::find(chooseHeroIds.begin(), chooseHeroIds.end(), grid.heroLv); it != chooseHeroIds.end()) chooseHeroIds.erase(it);
    } else {
        // Not in it: into the first free picture; with none free nothing happens.
        const size_t free = FirstImage([](const std::string& name) { return name.find('Z') != std::string::npos; });
        if (free == heroRawImage.size() || grid.heroLv < 0) return;
        ShowModel(free, grid.heroLv);
        if (marker) marker->SetActive(true);
        chooseHeroIds.push_back(grid.heroLv);
    }
    ShowSquadSize();
    heroChange = true;
}

void HangUpPanel::TeamButtonClick() {
    battle::ClickSound();
    Show(teamPanel, true);
}

void HangUpPanel::TeamConfirem() {
    Show(teamPanel, false);
    battle::ClickSound();
    PostSquad(msg::kIdleHeroesOpen, chooseHeroIds, heroChange);
    // A first squad (the lesson starts without one) also opens the fight behind the panel, which
    // otherwise would spawn where nobody sees it until the panel is shown again.
    if (!chooseHeroIds.empty()) PostSquad(msg::kIdlePanelOpen, chooseHeroIds, false);
    StoreSquad();
    HangUpAwardCount();
    heroChange = false;
}

// ---- the reward ----

void HangUpPanel::HangUpAwardCount() {
    GameDate& game = GameDate::Instance();
    // 1.
    if (timeCount_) StopCoroutine(timeCount_);
    timeCount_ = {};
    hangUPFlashTime = 0.0f;
    // 2.-3. The rates of this squad at the furthest stage.
    const int32_t levelSum = idle::HeroLevelSum(chooseHeroIds);
    goldAwardMin = idle::GoldPerMinute(goldBaseGet, game.date.maxLv, levelSum);
    stoneAwardMin = idle::StonePerMinute(stoneBaseGet, game.date.maxLv, levelSum);
    SetText(At(showAwardTexts, 0), RateText(goldAwardMin));
    SetText(At(showAwardTexts, 1), RateText(stoneAwardMin));
    // 4.-5. The time since the last collection.
    const idle::Accrued accrued = idle::AccruedSince(game.date.hangUpGetAwardTime, GameClock::Now());
    if (accrued.kind == idle::Accrued::Kind::First) {
        Stamp();
        SetText(At(showAwardTexts, 2), "00:00");
        Show(canGet, false);
    } else {
        if (accrued.kind == idle::Accrued::Kind::ClockBack) {
            Log::Warning("saved record: hangUpGetAwardTime \"{}\" lies ahead of now ({}); the idle time starts again from now",
                         game.date.hangUpGetAwardTime, GameClock::NowText());
            Stamp();
        }
        hangUpTime = accrued.seconds;
        if (lessonTime_) hangUpTime = std::max(hangUpTime, idle::kTutorialSeconds);
        if (hangUpTime < idle::kMaxSeconds && gameObject()->activeInHierarchy()) timeCount_ = StartCoroutine(TimeCount());
        SetText(At(showAwardTexts, 2), idle::ElapsedText(hangUpTime));
        ShowChest();
    }
    // 6. The collect dialog: what collecting would pay now.
    ShowAccrued();
}

void HangUpPanel::ShowChest() {
    switch (idle::ChestFor(hangUpTime)) {
        case idle::Chest::Closed: cmessage_center::Post(msg::kChestClosed); break;
        case idle::Chest::HalfOpen: cmessage_center::Post(msg::kChestHalfOpen); break;
        case idle::Chest::FullOpen: cmessage_center::Post(msg::kChestFullOpen); break;
    }
    Show(canGet, idle::ChestFor(hangUpTime) != idle::Chest::Closed);
}

void HangUpPanel::ShowAccrued() {
    Sys& sys = Sys::Instance();
    Text* elapsed = At(showAwardTexts, 2);
    SetText(At(awardPanelText, 0), elapsed ? elapsed->text : idle::ElapsedText(hangUpTime));
    // While the lesson's button is up, it is what pays.
    const bool lesson = At(teacherMask, 4) && At(teacherMask, 4)->activeSelf();
    const double gold = lesson ? kLessonGold : idle::Payment(goldAwardMin, hangUpTime);
    const double second = lesson ? kLessonSecond : idle::Payment(stoneAwardMin, hangUpTime);
    SetText(At(awardPanelText, 1), sys.NumToString(gold));
    SetText(At(awardPanelText, 2), sys.NumToString(second));
}

Co HangUpPanel::TimeCount() {
    while (hangUpTime < idle::kMaxSeconds) {
        co_await WaitForSeconds(1.0f);
        hangUpTime = std::min(hangUpTime + 1.0, idle::kMaxSeconds);
        SetText(At(showAwardTexts, 2), idle::ElapsedText(hangUpTime));
        if (idle::CanCollect(hangUpTime)) Show(canGet, true);
    }
    timeCount_ = {};
}

void HangUpPanel::Stamp() {
    GameDate& game = GameDate::Instance();
    game.date.hangUpGetAwardTime = GameClock::NowText();
    game.SaveInfor();
}

void HangUpPanel::AwardPanelOpen() {
    if (!idle::CanCollect(hangUpTime)) {
        Sys::Instance().Tips("时间不够！");
        return;
    }
    battle::ClickSound();
    Show(awardPanel, true);
}

void HangUpPanel::PayCollection(double times) {
    GameDate& game = GameDate::Instance();
    const double gold = idle::Payment(goldAwardMin, hangUpTime) * times;
    const double second = idle::Payment(stoneAwardMin, hangUpTime) * times;
    game.DateNumChange(0, 0, gold);
    // The second award changes no balance: the top bar only reads its values again.
    game.DateNumChange(4, static_cast<int>(second), 0.0);
}

void HangUpPanel::AwardGet() {
    PayCollection(1.0);
    Stamp();
    HangUpAwardCount();
    Show(awardPanel, false);
    battle::PlaySound(Sound::Coin);
    auto burst = std::make_shared<s_message>(msg::kCoinFlyEffect);
    if (Transform* from = At(iamgePos, 0)) burst->m_pos = from->position();
    cmessage_center::Post(burst);
    cmessage_center::Post(msg::kIdleRedDotCheck);
}

void HangUpPanel::AwardDoubleRequest() {
    battle::ClickSound();
    AdVideoPlay* gate = AdVideoPlay::Instance();
    gate->adNum = kRewardCode;
    gate->PlayAdVideo();
}

void HangUpPanel::AwardDoubleGet() {
    PayCollection(1.0);
    AwardGet();
}

// ---- the lesson ----

void HangUpPanel::ShowPointer(int i, bool on) { Show(At(teacherMask, static_cast<size_t>(i)), on); }

Co HangUpPanel::TeacherPanelRead() {
    auto shown = [](const Ref<GameObject>& go) { return go && go->activeInHierarchy(); };
    // 1. Without a squad: the squad button, a hero, the confirm button.
    if (upHeroNumText && upHeroNumText->text == "0/4") {
        ShowPointer(0, true);
        co_await WaitUntil([this, shown] { return shown(teamPanel); });
        ShowPointer(0, false);
        ShowPointer(1, true);
        co_await WaitUntil([this] { return !upHeroNumText || upHeroNumText->text != "0/4"; });
        ShowPointer(1, false);
        ShowPointer(2, true);
        co_await WaitUntil([this, shown] { return !shown(teamPanel); });
        ShowPointer(2, false);
    }
    // 2. Enough time to collect, kept until the lesson's button pays; the collect button, then
    //    the lesson's own button in the dialog, which shows what that button pays.
    if (hangUpTime < idle::kHalfOpenFrom) {
        hangUpTime = idle::kTutorialSeconds;
        SetText(At(showAwardTexts, 2), idle::ElapsedText(hangUpTime));
    }
    lessonTime_ = true;
    ShowPointer(3, true);
    co_await WaitUntil([this, shown] { return shown(awardPanel); });
    ShowPointer(3, false);
    ShowPointer(4, true);
    ShowAccrued();
}

void HangUpPanel::TeatcherAwardButton() {
    GameDate& game = GameDate::Instance();
    ShowPointer(4, false);
    game.DateNumChange(4, kLessonSecond, 0.0);
    game.DateNumChange(0, 0, kLessonGold);
    game.date.newHandTeacherNum = static_cast<float>(kLessonDone);
    game.SaveInfor();
    Show(awardPanel, false);
    lessonTime_ = false;
    Stamp();
    HangUpAwardCount();
    cmessage_center::Post(msg::kTeacherNineDone);
}

}  // namespace rh
