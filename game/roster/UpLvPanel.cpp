// The merge board itself: loading, buying, the drag and the drop, merging, selling, the new best
// hero and the statistics. The extras around it are in UpLvPanelExtras.cpp.
#include "game/roster/UpLvPanel.h"

#include <algorithm>
#include <charconv>

#include "engine/assets/Resources.h"
#include "engine/core/Assert.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "game/core/AudioManager.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/StrUtil.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/roster/AllModelRenderControl.h"
#include "game/roster/BoardRecords.h"
#include "game/roster/BoardRules.h"

namespace rh {

namespace {

void ClickSound() {
    if (AudioManager* a = AudioManager::Instance) a->ClickButtonMusic();
}

Vector2 Flat(const Vector3& v) { return {v.x, v.y}; }

// A null tile or one without a `CanvasGroup` is ignored, so `LetGo` may call this with nothing
// held.
void SetRaycasts(HeroGrid* tile, bool on) {
    if (!tile) return;
    if (CanvasGroup* group = tile->gameObject()->GetComponent<CanvasGroup>()) group->blocksRaycasts = on;
}

// Accepts a number only when it fills the whole text: "7" gives 7, while "7x" or an empty text
// gives the fallback.
int ParseInt(const std::string& text, int fallback) {
    int v = fallback;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() ? v : fallback;
}

}  // namespace

SpriteRef UpLvPanel::Portrait(const Hero& hero) { return Resources::LoadSprite(roster::PortraitName(hero)); }

// ---- life ----

void UpLvPanel::OnEnable() {
    // The first showing comes before `Start` loads the board, yet the battle hero's panel below
    // already needs the table.
    if (heros.empty()) heros = GameDate::Instance().heroManager.heroArray;
    // 1. The battle hero.
    ChooseHeroInforShow();
    // 2. The extras: the gift rests, the automatic merge resumes, dialogs closed, a fresh minute.
    FlyButtonNew();
    AutoTest();
    for (GameObject* panel : {luckPanel.get(), autoPanel.get(), adThreePanel.get()})
        if (panel) panel->SetActive(false);
    giftCaught_ = false;
    dogDropTime = 0.0f;
    // 3. No finger holds a tile yet.
    Sys::Instance().handMove = false;
}

void UpLvPanel::Start() {
    // A drop reads the position of every cell up to `kCellCount` without a null test, so the
    // layout has to supply them all.
    RH_ASSERT(grids.size() == static_cast<size_t>(roster::kCellCount), "UpLvPanel: the layout must give the board twelve cells");
    ComposeInforRead();
    TeacherSixTest();
    AdThreeCanShowTest();
    RegisterHandler(this);
    registered_ = true;
    Sys::Instance().GridGroupChange(girdsControl);
}

void UpLvPanel::Update() {
    GridFollowHand();
    if (!adThreeCanShow) {
        adThreeCountTime -= Time::deltaTime;
        if (adThreeCountTime < 0.0f) adThreeCanShow = true;
    }
    ButtonFly();
    if (Transform* bg = roundBg) bg->Rotate(Vector3(0.0f, 0.0f, kRoundBgSpeed * Time::deltaTime));
    DogDrop();
}

void UpLvPanel::OnDisable() { OnLeave(); }

void UpLvPanel::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

// Leaves no action half done. The sales are walked over a copy because `FinishSale` erases from
// `selling_` as it goes.
void UpLvPanel::OnLeave() {
    // An open offer counts as declined: the merged-away hero is already gone from the lists.
    if (adThreeHeroGrid) ShowOfferAnswer(false);
    // Sales waiting out their 0.2 s finish now (the gold is already paid).
    for (Ref<HeroGrid> tile : std::vector<Ref<HeroGrid>>(selling_)) FinishSale(tile);
    // A lifted tile, the player's or the automatic merge's, goes home.
    if (HeroGrid* tile = chooseHeroGrid) {
        // The tag is reset without posting a release, so the tile is not picked up again by
        // `GridsChoose` at the next press. Its record still names the home cell, so nothing needs
        // storing.
        tile->AutoComposeCancel();
        tile->ReturnHome();
    }
    // Letting go here, with no call to `GridHandFire`, means the interrupted drag is not judged as
    // a drop and cannot merge or move the tile.
    LetGo();
    isDrag = false;
    isAuto = false;
    deleteGrid = nullptr;
}

void UpLvPanel::message(const s_message& m) {
    const std::string& type = m.m_type;
    if (type == msg::kGridButtonDown) {
        if (!isActiveAndEnabled()) return;   // pressed in the frame the board was left
        GridDown();
        GridsChoose();
    } else if (type == msg::kGridButtonUp) {
        // Only the flag falls here. The drop itself happens in the next `GridFollowHand`, which
        // still finds the tile in `chooseHeroGrid`.
        isDrag = false;
    } else if (type == msg::kUpThreeLvAD) {
        AdThreeUpLvSuccess();
    } else if (type == msg::kFlyGiftGive) {
        FlyGiftGet();
    } else if (type == msg::kAutoMergeConfirm) {
        AutoConfirm();
    }
}

// ---- queries ----

Transform* UpLvPanel::Cell(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= grids.size()) return nullptr;
    Toggle* cell = grids[static_cast<size_t>(index)];
    return cell ? cell->transform() : nullptr;
}

// The anchor is child 1, so a bare cell already has two children and a third means a tile. A
// lifted tile hangs under `gridFather`, so its cell counts as empty here; `CellNamed` covers that
// case.
bool UpLvPanel::CellHoldsTile(int index) const {
    Transform* cell = Cell(index);
    return cell && cell->childCount() >= 3;
}

// `except` is compared by address, so it must point into `gridInfors.gridList` itself; a copy of
// the record would not be skipped. Null skips nothing.
bool UpLvPanel::CellNamed(int index, const GridInfor* except) const {
    for (const GridInfor& r : gridInfors.gridList)
        if (&r != except && r.gridNum == index) return true;
    return false;
}

// `insGridList` and `gridInfors.gridList` run in parallel: tile k belongs to record k. Whatever
// adds to or erases from one must do the same to the other, or levels and cells get attached to
// the wrong tiles.
int UpLvPanel::TileIndex(const HeroGrid* tile) const {
    if (!tile) return -1;
    for (size_t k = 0; k < insGridList.size(); ++k)
        if (insGridList[k].get() == tile) return static_cast<int>(k);
    return -1;
}

// The pointer is good only until the record list next grows or loses an entry.
GridInfor* UpLvPanel::ChosenRecord() {
    const int k = TileIndex(chooseHeroGrid);
    return k < 0 ? nullptr : &gridInfors.gridList[static_cast<size_t>(k)];
}

// Converts screen pixels to canvas units so that distances mean the same on each display: at a
// scale of 2, 100 pixels are 50 units. A scale of zero or less falls back to 1 instead of dividing
// by it.
float UpLvPanel::UnitsPerPixel() const {
    Canvas* canvas = GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : Canvas::ExpandScale(Screen::width, Screen::height);
    return scale > 0.0f ? 1.0f / scale : 1.0f;
}

void UpLvPanel::Notice(std::string_view text) const { Sys::Instance().Tips(text); }

void UpLvPanel::StoreGrids() const {
    // While an offer is open its target is stored as the decline leaves it (+1), so that a board
    // saved meanwhile never lacks the merged-away hero.
    if (HeroGrid* target = adThreeHeroGrid; target && TileIndex(target) >= 0) {
        // The raise is made on a copy, leaving the live record at its old level until the offer is
        // answered. A target at level 4 is stored as 5, within the table's range.
        GridInfors stored = gridInfors;
        GridInfor& r = stored.gridList[static_cast<size_t>(TileIndex(target))];
        r.heroLv = roster::ClampLevel(r.heroLv + 1, static_cast<int>(heros.size()));
        r.heroImage = std::to_string(r.heroLv);
        roster::StoreGridInfors(stored);
        return;
    }
    roster::StoreGridInfors(gridInfors);
}

// ---- loading and buying ----

void UpLvPanel::ComposeInforRead() {
    // 1. The table; 2-3. the records, mended and stored again (BoardRecords.h).
    heros = GameDate::Instance().heroManager.heroArray;
    // The table must be filled before this call, which takes it as its argument.
    roster::BoardRecords records = roster::LoadBoardRecords(heros);
    myHeros = std::move(records.myHeros);
    gridInfors = std::move(records.gridInfors);
    insGridList.clear();
    for (const GridInfor& r : gridInfors.gridList) {
        Transform* cell = Cell(r.gridNum);
        // Tiles are made in record order, which is what sets up the shared index of the two lists.
        GameObject* go = Sys::Instance().Get("heroGrid", "UI/heroGrid", cell);
        HeroGrid* tile = go ? go->GetComponent<HeroGrid>() : nullptr;
        RH_ASSERT(tile, "UpLvPanel: the template UI/heroGrid must carry a HeroGrid");
        go->transform()->SetLocalPosition(Vector3::zero());
        go->SetActive(true);
        // Comes after activation: `OnEnable` may still see the level of the tile's former use, and
        // `GridBorn` then overwrites it. No birth animation plays for a tile that was already
        // owned.
        tile->GridBorn(r.heroImage, r.heroLv, cell, false);
        insGridList.emplace_back(tile);
    }
    loaded_ = true;
    // 4. The buy button; 5. the cells' decorations.
    RefreshBuyButton();
    GridShowAnim();
}

void UpLvPanel::RefreshBuyButton() {
    const int count = static_cast<int>(heros.size());
    heroBornLvNum = roster::BuyLevel(GameDate::Instance().date.maxHeroLv, count);
    if (heros.empty()) return;
    const Hero& hero = heros[static_cast<size_t>(heroBornLvNum)];
    const size_t L = static_cast<size_t>(heroBornLvNum);
    // A level beyond the saved entries is priced from the hero table, so a short list does not
    // stop the button from showing a price.
    const MyHero entry = L < myHeros.myHeroList.size() ? myHeros.myHeroList[L] : MyHero{hero.id, hero.id, hero.price};
    // The price depends on how often this level was bought, so the button must be refreshed after
    // the purchase count changes.
    heroNeedGold = roster::HeroPrice(entry, roster::PurchaseCount(heroBornLvNum));
    if (bornHeroText.size() > 0 && bornHeroText[0]) bornHeroText[0]->text = "LV." + std::to_string(hero.id);
    if (bornHeroText.size() > 1 && bornHeroText[1]) bornHeroText[1]->text = Sys::Instance().NumToString(heroNeedGold);
    if (Image* image = bornButtonImage) image->sprite = Portrait(hero);
}

void UpLvPanel::HeroBorn() {
    // 1.
    ClickSound();
    if (Animator* anim = bornAnim) anim->Play("move", -1, 0.0f);
    // 2-3. The price now, and a free cell.
    RefreshBuyButton();
    const int cell = FindEmptyGrid();
    GameDate& game = GameDate::Instance();
    // Space is tested before gold: with a full board and too little gold the player is told about
    // the space.
    if (cell >= 0 && !heros.empty() && game.date.goldNum >= heroNeedGold) {
        // 4. Pay, place, count the purchase.
        const int level = heroBornLvNum;
        const int32_t bought = roster::PurchaseCount(level);
        game.DateNumChange(0, 0, -heroNeedGold);
        HeroIns(level);
        // The count goes up before the refresh so that the button shows the next purchase's price.
        // After three purchases `bought` is 3, 4 is stored, and the new price is worked out from
        // 4.
        roster::StorePurchaseCount(level, bought + 1);
        RefreshBuyButton();
        roster::StoreMyHeros(myHeros);
        MoneyFlashText();
    } else if (cell < 0) {
        // 5. Nothing is spent.
        Notice("空间不足!");
    } else {
        // 6.
        Sys::Instance().NeedMoreGoldOrHandBoom(transform()->parent(), 1);
    }
}

// Takes the lowest free index. A tile being sold keeps its record until `FinishSale`, so its cell
// stays taken during that wait too.
int UpLvPanel::FindEmptyGrid() {
    // A cell a record names is taken even while its tile is lifted out of it.
    for (int i = 0; i < roster::kCellCount; ++i)
        if (!CellHoldsTile(i) && !CellNamed(i, nullptr)) {
            bornGrid = Cell(i);
            return i;
        }
    bornGrid = nullptr;
    return -1;
}

// Searches for its own cell, so callers need not pass one, and clamps the level so that it fits
// the table.
void UpLvPanel::HeroIns(int level) {
    const int c = FindEmptyGrid();
    if (c < 0 || heros.empty()) return;   // a grant with the board full is lost
    level = roster::ClampLevel(level, static_cast<int>(heros.size()));
    Transform* cell = Cell(c);
    GameObject* go = Sys::Instance().Get("heroGrid", "UI/heroGrid", cell);
    HeroGrid* tile = go ? go->GetComponent<HeroGrid>() : nullptr;
    RH_ASSERT(tile, "UpLvPanel: the template UI/heroGrid must carry a HeroGrid");
    go->transform()->SetLocalPosition(Vector3::zero());
    cell->gameObject()->SetActive(true);
    go->SetActive(true);
    tile->GridBorn(std::to_string(level), level, cell, true);
    // Record and tile are appended together, before storing, to keep the lists parallel and the
    // saved board complete.
    gridInfors.gridList.push_back({c, std::to_string(level), level});
    insGridList.emplace_back(tile);
    StoreGrids();
    GridShowAnim();
}

// ---- the drag ----

void UpLvPanel::GridDown() {
    isDrag = true;
    ClickSound();
}

// One tile is held at a time: while `chooseHeroGrid` is set, another press changes nothing.
// Otherwise the first tile in list order with the pressed tag is taken.
void UpLvPanel::GridsChoose() {
    if (chooseHeroGrid) return;
    for (size_t k = 0; k < insGridList.size(); ++k) {
        HeroGrid* tile = insGridList[k];
        if (!tile || !tile->CompareTag(HeroGrid::kPressedTag)) continue;
        chooseHeroGrid = tile;
        // Keeps the world position, so the tile does not jump when it leaves its cell; as last
        // sibling it is then drawn over the others there.
        tile->transform()->SetParent(gridFather, true);
        tile->transform()->SetAsLastSibling();
        SetRaycasts(tile, false);   // the finger reaches the delete button through it
        return;
    }
}

// Limits the height in canvas units, so the band is the same at each resolution, then converts
// back to pixels. The horizontal position is not limited, and without a canvas the point passes
// through unchanged.
Vector3 UpLvPanel::DragPoint(Vector3 screen) const {
    Canvas* canvas = GetComponentInParent<Canvas>();
    if (!canvas) return screen;
    Canvas* root = canvas->rootCanvas();
    Vector2 p = root->ScreenToCanvasPoint(Flat(screen));
    p.y = std::clamp(p.y, kDragMinY, kDragMaxY);
    const Vector2 back = root->CanvasToScreenPoint(p);
    return {back.x, back.y, screen.z};
}

void UpLvPanel::GridFollowHand() {
    HeroGrid* tile = chooseHeroGrid;
    if (!tile) return;
    if (isDrag) {
        // 1. The finger, or the automatic merge's point while no finger holds a tile.
        Vector3 point;
        // The automatic merge steers only while `handMove` is false, so a player who grabs a tile
        // takes over at once.
        if (isAuto && !Sys::Instance().handMove) point = movePos;
        else if (Input::touchCount() > 0) point = Vector3(Input::GetTouch(0).position);
        else point = Input::mousePosition();
        // Also remembered as the place where a sale's coin burst starts.
        handPos = DragPoint(point);
        tile->transform()->SetPosition(handPos);
        return;
    }
    // 2. Released: the drop.
    GridHandFire();
    // Must follow the drop, since `GridHandFire` reads `chooseHeroGrid`.
    LetGo();
}

void UpLvPanel::LetGo() {
    SetRaycasts(chooseHeroGrid, true);
    chooseHeroGrid = nullptr;
}

// Moves the tile and its home together; the caller sets `gridNum` in the record. If the home
// stayed behind, a later `ReturnHome` would put the tile back into the old cell.
void UpLvPanel::PlaceIn(HeroGrid& tile, int cell) {
    Transform* c = Cell(cell);
    tile.transform()->SetParent(c, false);
    tile.transform()->SetLocalPosition(Vector3::zero());
    tile.ChangeTargetFather(c);
}

// Erases the same index from both lists, so later indexes drop by one and pointers to records from
// there on go stale. It does not store the board. A tile that is not listed is left alone.
void UpLvPanel::RemoveTile(HeroGrid* tile) {
    const int k = TileIndex(tile);
    if (k < 0) return;
    gridInfors.gridList.erase(gridInfors.gridList.begin() + k);
    insGridList.erase(insGridList.begin() + k);
    tile->SetHomeLit(false);
    tile->gameObject()->SetActive(false);
    Destroy(tile->gameObject());
}

void UpLvPanel::GridHandFire() {
    HeroGrid* tile = chooseHeroGrid;
    const int k = TileIndex(tile);
    if (k < 0) return;
    // True when `GirdDeleteUP` has already paid for the tile before this drop is judged.
    const bool selling = std::find(selling_.begin(), selling_.end(), Ref<HeroGrid>(tile)) != selling_.end();
    const Vector2 at = Flat(tile->transform()->position());
    tile->SetHomeLit(false);
    const float units = UnitsPerPixel();

    // 1. Near the delete button the sale owns the tile; one not being sold goes home.
    if (Transform* del = deletButton; del && Vector2::Distance(at, Flat(del->position())) * units < kDeleteReach) {
        // A tile being sold stays here, hidden, until `FinishSale` removes it; sending it home
        // would put it back into its cell first.
        if (!selling) {
            if (deleteGrid == tile) deleteGrid = nullptr;
            tile->ReturnHome();
        }
        GridShowAnim();
        return;
    }
    if (deleteGrid == tile) deleteGrid = nullptr;   // armed, then dropped elsewhere

    // 2. The nearest cell (ties to the lower index).
    std::vector<Vector2> cells;
    for (int i = 0; i < roster::kCellCount; ++i) cells.push_back(Flat(Cell(i)->position()));
    minDisGridNum = roster::NearestCell(at, cells);
    // Valid until `RemoveTile` erases from the list, so the merge below copies the level out
    // beforehand.
    GridInfor* mine = &gridInfors.gridList[static_cast<size_t>(k)];

    // A tile dropped on its own cell comes through here too: lifted, it is no longer the cell's
    // child, and its own record is excepted. It is simply placed back where it was.
    if (!CellHoldsTile(minDisGridNum) && !CellNamed(minDisGridNum, mine)) {
        // 3. An empty cell: the tile moves there.
        PlaceIn(*tile, minDisGridNum);
        mine->gridNum = minDisGridNum;
        StoreGrids();
    } else {
        // 4. Another tile's cell.
        int t = -1;
        // Finds the record of the tile already there; `t` stays -1 if no other record names the
        // cell.
        for (size_t r = 0; r < gridInfors.gridList.size(); ++r)
            if (static_cast<int>(r) != k && gridInfors.gridList[r].gridNum == minDisGridNum) t = static_cast<int>(r);
        const int top = roster::TopLevel(static_cast<int>(heros.size()));
        // Merging needs equal levels below the top one, as the top level has nothing to rise to.
        if (t >= 0 && gridInfors.gridList[static_cast<size_t>(t)].heroLv == mine->heroLv && mine->heroLv < top) {
            // Merge: the dragged tile goes, the target rises (perhaps through the offer).
            const int nowLv = mine->heroLv;
            // The target is held by pointer because removing the dragged tile can shift its index:
            // with k = 2 and t = 5 it is found at 4 afterwards. That is why the lines below look
            // it up again.
            HeroGrid* target = insGridList[static_cast<size_t>(t)];
            RemoveTile(tile);
            AdThreeLevelUp(nowLv, gridInfors.gridList[static_cast<size_t>(TileIndex(target))], target);
            // Read back from the record because the offer may leave the level unraised for now.
            // With a best level of 7, merging two 7s gives 8 and a new best; while the offer is
            // open the record still says 7, and none is announced.
            const int raised = gridInfors.gridList[static_cast<size_t>(TileIndex(target))].heroLv;
            if (raised > GameDate::Instance().date.maxHeroLv) NewMaxLevel(raised);
            ChooseHeroInforShow();
        } else {
            // No swap: back to its own cell.
            tile->ReturnHome();
            StoreGrids();
            // The notice needs both tiles at the top level; an unequal pair goes back without a
            // word.
            if (t >= 0 && mine->heroLv >= top && gridInfors.gridList[static_cast<size_t>(t)].heroLv >= top) Notice("敬请期待!");
        }
    }
    // 5.
    GridShowAnim();
}

// ---- selling ----

void UpLvPanel::GirdDeleteIn() {
    // Arms the sale for the held tile; `GirdDeleteUP` carries it out. Nothing is paid or removed
    // at this stage.
    ClickSound();
    HeroGrid* tile = chooseHeroGrid;
    if (!tile) {
        deleteGrid = nullptr;
        return;
    }
    // The level index is compared with the best one reached, so at a best of 7 a level 6 tile can
    // be armed and a level 7 tile is sent home.
    if (tile->NameLevel() >= GameDate::Instance().date.maxHeroLv) {
        // The best hero: every tile lets go and goes home.
        cmessage_center::Post(msg::kReleaseAllTiles);
        return;
    }
    deleteGrid = tile;
}

void UpLvPanel::GirdDeleteUP() {
    HeroGrid* tile = deleteGrid;
    if (!tile) return;
    // The sale goes ahead only if the armed tile is still the one in hand.
    if (tile != chooseHeroGrid.get()) {   // armed for a tile that is no longer held
        deleteGrid = nullptr;
        return;
    }
    const int level = tile->NameLevel();
    if (level >= GameDate::Instance().date.maxHeroLv) {
        Notice("不可删除!");
        return;
    }
    // The configured price of the level comes back, not the raised purchase price.
    if (!heros.empty()) GameDate::Instance().DateNumChange(0, 0, heros[static_cast<size_t>(roster::ClampLevel(level, static_cast<int>(heros.size())))].price);
    // Only hidden for now: its record and list entry stay until `FinishSale`, which needs them to
    // remove it.
    tile->gameObject()->SetActive(false);
    deleteGrid = nullptr;
    auto burst = std::make_shared<s_message>(msg::kCoinFlyEffect);
    burst->m_pos = handPos;
    cmessage_center::Post(burst);
    // Listed before the wait begins, so that the drop and `OnLeave` can both recognise a paid
    // sale.
    selling_.emplace_back(tile);
    StartCoroutine(SaleSoon(tile));
}

// The tile is passed as a `Ref` by value, so the coroutine keeps its own handle across the wait.
Co UpLvPanel::SaleSoon(Ref<HeroGrid> tile) {
    co_await WaitForSeconds(kSaleDelay);
    FinishSale(tile);
}

// Being in `selling_` is the guard against finishing twice: if `OnLeave` got here first, the
// delayed call finds nothing and returns. The gold was paid in `GirdDeleteUP`, so none is added
// here.
void UpLvPanel::FinishSale(HeroGrid* tile) {
    auto it = std::find(selling_.begin(), selling_.end(), Ref<HeroGrid>(tile));
    if (it == selling_.end()) return;
    selling_.erase(it);
    RemoveTile(tile);
    StoreGrids();
    Sys::Instance().handMove = false;
    GridShowAnim();
}

// ---- the best hero and the statistics ----

void UpLvPanel::NewMaxLevel(int level) {
    // 1. The new best hero fights.
    GameDate& game = GameDate::Instance();
    // Set before `NewHeroShow`, because `UnlockSkills` at its end reads the best level. The buy
    // button is refreshed once it lags by more than five: for level 9, a buy level of 3 triggers
    // it and 4 does not.
    game.date.maxHeroLv = level;
    game.date.chooseHeroLvNum = level;
    game.SaveInfor();
    // 2. The buy level follows the best level.
    if (heroBornLvNum < level - 5) RefreshBuyButton();
    // 3.
    NewHeroShow(level);
    MoneyFlashText();
}

void UpLvPanel::NewHeroShow(int id) {
    if (heros.empty()) return;
    const Hero& hero = heros[static_cast<size_t>(roster::ClampLevel(id, static_cast<int>(heros.size())))];
    // 1. Portrait and numbers.
    if (Image* image = newHeroImage) image->sprite = Portrait(hero);
    const std::string lines[3] = {StrUtil::GetText("等级:") + std::to_string(hero.level), StrUtil::GetText("子弹数:") + std::to_string(hero.bulletNum),
                                  StrUtil::GetText("攻击间隔:") + std::to_string(hero.coolDown)};
    for (size_t i = 0; i < 3 && i < newHeroTexts.size(); ++i)
        if (Text* t = newHeroTexts[i]) t->text = lines[i];
    // 2. The panel pops in; the menu shows the new hero.
    if (GameObject* panel = newHeroPanel) panel->SetActive(true);
    if (Animator* anim = newPanelAnim) anim->Play("move", -1, 0.0f);
    cmessage_center::Post(msg::kModelHeroChange);
    // Hidden first, because `UnlockSkills` shows this line again only when a skill was unlocked;
    // otherwise the last hero's text would linger.
    if (newHeroTexts.size() > 3 && newHeroTexts[3]) newHeroTexts[3]->gameObject()->SetActive(false);
    // 3.
    UnlockSkills();
}

// Walks the skills by number, where several table rows make up one skill. A saved level of 0 means
// known but locked, and a skill with a higher level is passed over.
void UpLvPanel::UnlockSkills() {
    GameDate& game = GameDate::Instance();
    Date& date = game.date;
    const int count = static_cast<int>(game.skills.skillArray.size()) / Skills::kRowsPerSkill;
    bool changed = false;
    std::string unlocked;
    for (int k = 0; k < count; ++k) {
        auto it = date.skillLevels.find(k);
        if (it == date.skillLevels.end()) {
            date.skillLevels[k] = 0;   // known from now on; unlocked at the next new best hero
            changed = true;
            continue;
        }
        const Skill& skill = Sys::Instance().GetSkillInfor(k);
        // `unLock` counts levels from 1 and `maxHeroLv` from 0, so "10" opens at a best level of
        // 9. A text that is not a number counts as 1 and opens at once.
        if (it->second != 0 || date.maxHeroLv < ParseInt(skill.unLock, 1) - 1) continue;
        it->second = 1;
        changed = true;
        unlocked = StrUtil::GetText("解锁了") + " " + (date.language == 1 ? skill.name : skill.nameEng);   // the last one is named
    }
    if (!unlocked.empty() && newHeroTexts.size() > 3)
        if (Text* t = newHeroTexts[3]) {
            t->text = unlocked;
            t->gameObject()->SetActive(true);
        }
    // Saves once after the loop, and not at all when no skill was added or unlocked.
    if (changed) game.SaveInfor();
}

void UpLvPanel::NewHeroPaneClose() {
    ClickSound();
    if (GameObject* panel = newHeroPanel) panel->SetActive(false);
}

// Shows the battle hero beside the one a level above. At the last level the clamp keeps the
// successor inside the table, so both columns show the same hero.
void UpLvPanel::ChooseHeroInforShow() {
    if (heros.empty()) return;
    const int count = static_cast<int>(heros.size());
    const int now = roster::ClampLevel(GameDate::Instance().date.chooseHeroLvNum, count);
    const int next = roster::ClampLevel(now + 1, count);
    const Hero& hero = heros[static_cast<size_t>(now)];
    if (Image* image = chooseHeroShowImage) image->sprite = Portrait(hero);
    if (Text* t = showNowText) t->text = "Lv." + std::to_string(hero.level);
    auto lines = [](const Hero& h, std::vector<Ref<Text>>& texts) {
        // The row order must match the order of the text fields in the layout; with fewer than
        // four fields the remaining rows are left out.
        const std::pair<const char*, int> rows[4] = {{"等级:", h.level}, {"子弹数:", h.bulletNum}, {"攻击间隔:", h.coolDown}, {"攻击力:", h.attack}};
        for (size_t i = 0; i < 4 && i < texts.size(); ++i)
            if (Text* t = texts[i]) t->text = roster::StatLine(StrUtil::GetText(rows[i].first), std::to_string(rows[i].second));
    };
    lines(hero, nowInforTexts);
    lines(heros[static_cast<size_t>(next)], nextInforTexts);
    // The battle hero's live model, which a drag across it turns.
    AllModelRenderControl* renderer = AllModelRenderControl::Instance;
    if (RawImage* image = heroModelImage; image && renderer) {
        // Request and lookup share one path, so the drag turns the same model that the portrait
        // shows.
        const std::string path = HeroGrid::ModelPath(now);
        renderer->RequestRender(image, path);
        if (VelmorSmoothUi3DCamera* turner = heroModelTurner) turner->player = renderer->ModelFor(path);
    }
}

// Goes by the children now in each cell, so call it after tiles have been moved or removed. A cell
// whose tile is lifted loses its decoration.
void UpLvPanel::GridShowAnim() {
    for (size_t i = 0; i < gridShowAnims.size(); ++i)
        if (GameObject* deco = gridShowAnims[i]) deco->SetActive(CellHoldsTile(static_cast<int>(i)));
}

void UpLvPanel::MoneyFlashText() { cmessage_center::Post(msg::kHeadInforRead); }

void UpLvPanel::BeginShowModel() { cmessage_center::Post(msg::kBeginShowModel); }

void UpLvPanel::EndShowModel() { cmessage_center::Post(msg::kEndShowModel); }

}  // namespace rh
