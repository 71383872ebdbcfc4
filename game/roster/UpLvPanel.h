#pragma once
// The merge board ("UI/UpLvPanel", the main menu's heroes tab). The player owns heroes as tiles
// in twelve cells, buys low-level heroes for gold, drags a tile onto a tile of the same level to
// merge the two into one of the next level, drags a tile onto the delete button to sell it back,
// and sees the statistics of the hero who fights. The best level ever merged (Date::maxHeroLv)
// becomes the battle hero, sets the buy level and unlocks skills.
//
// Around the grid: the automatic merge (ten minutes granted through reward code 12), the
// upgrade offer that may turn a merge into a jump of two or three levels (reward code 5), the
// gift that flies across the panel every 40 s (reward code 6), a free hero every 60 s of open
// panel, and lesson 8 of the menu tutorial.
//
// The board's records ("gridInforString", "heroInforString", "heroUpString" + level) are read
// and written through BoardRecords.h. `gridInfors` and `insGridList` are parallel: entry k of one
// belongs to entry k of the other.
//
// A drag: the tile's press posts "gridButtonDown"; the next frame the board picks the first tile
// tagged "fishGrid", lifts it into the drag layer and moves it with the finger (its y kept inside
// 100..1400 canvas units). The release posts "gridButtonUp"; in the frame after it arrives the
// tile is placed, merged, sent home or sold. While a tile is lifted it lets presses through, so
// the finger reaches the delete button below it.
//
// Rules that differ from the plain description of the board, each to keep a hero or a payment
// from being lost or doubled:
//   - an upgrade offer still open when the panel is left counts as declined (+1, stored), and a
//     board stored while an offer is open already holds the target at +1;
//   - an answer of the reward gate is used once: a second "UpThreeLvAD" or "FlyGiftGive" (or a
//     late one) does nothing, a second "自动合成确认" does not start a second routine;
//   - the automatic merge passes over pairs of top-level heroes;
//   - leaving the panel mid-move sends the tile home and ends the drag and the routine's flag;
//   - new heroes skip cells that a record names (the home of a lifted tile looks empty);
//   - a tile dropped near the delete button without being sold goes home; a tile armed for sale
//     and then dropped elsewhere is disarmed; a sale finishes with the tile it began with, and
//     finishes at once when the panel is left within its 0.2 s;
//   - skill unlocks of the new-hero panel are saved at once;
//   - the offer waits out its cool-down (60 s after an accepted offer);
//   - a clock set back never lengthens the automatic merge past 600 s nor the cool-down past 60 s.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Sprite.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/GridInfor.h"
#include "game/core/Hero.h"
#include "game/core/IMessage.h"
#include "game/core/MyHero.h"
#include "game/roster/HeroGrid.h"
#include "game/roster/VelmorSmoothUi3DCamera.h"

namespace rh {

class UpLvPanel : public Component, public IMessage {
public:
    // ---- numbers of the board (canvas units, seconds) ----
    static constexpr float kDragMinY = 100.0f, kDragMaxY = 1400.0f;   // the drag point's height range
    static constexpr float kDeleteReach = 200.0f;     // a tile this near the delete button belongs to the sale
    static constexpr float kSaleDelay = 0.2f;         // s from a sale to the tile leaving the lists
    static constexpr int kAutoRewardCode = 12, kOfferRewardCode = 5, kGiftRewardCode = 6;
    static constexpr int kAutoSeconds = 600;          // one automatic-merge grant
    static constexpr float kAutoMoveSpeed = 2000.0f;  // canvas units per second
    static constexpr float kAutoReach = 100.0f;       // the automatic move ends this near its target
    static constexpr float kOfferCoolDown = 60.0f;    // s after an accepted offer
    static constexpr float kGiftRest = 40.0f;         // s between gift flights
    static constexpr float kGiftSpeed = 100.0f;       // canvas units per second
    static constexpr float kGiftReach = 5.0f;         // a way point counts as reached this near
    static constexpr float kFreeHeroSeconds = 60.0f;  // s of open panel per free hero
    static constexpr float kRoundBgSpeed = 20.0f;     // degrees per second
    static constexpr float kLessonStep = 8.0f, kLessonMerged = 8.5f;   // Date::newHandTeacherNum

    // ---- panel layout: the board ----
    std::vector<Ref<Toggle>> grids;              // the twelve cells; child 1 of each is its anchor
    Ref<GridLayoutGroup> girdsControl;           // lays the cells out
    std::vector<Ref<GameObject>> gridShowAnims;  // one decoration per cell, shown while it is occupied
    Ref<Transform> gridFather;                   // the drag layer, above the grid
    Ref<Transform> deletButton;                  // where a tile is dropped to be sold
    Ref<Image> chooseHeroShowImage;              // portrait of the battle hero
    std::vector<Ref<Text>> nowInforTexts;        // 4 lines: level, bullets, interval, attack
    std::vector<Ref<Text>> nextInforTexts;       // the same for the next level
    Ref<Text> showNowText;                       // "Lv." + level of the battle hero
    Ref<RawImage> heroModelImage;                // the battle hero's live model, turned by a drag
    Ref<VelmorSmoothUi3DCamera> heroModelTurner; // turns that model
    Ref<Image> bornButtonImage;                  // portrait of the buy level
    std::vector<Ref<Text>> bornHeroText;         // [0] "LV." + id, [1] the price
    Ref<Animator> bornAnim;                      // the buy button, state "move"
    Ref<GameObject> newHeroPanel;
    Ref<Animator> newPanelAnim;                  // state "move"
    Ref<Image> newHeroImage;
    std::vector<Ref<Text>> newHeroTexts;         // level, bullets, interval, the unlock line

    // ---- panel layout: the extras ----
    Ref<GameObject> autoPanel;                   // the automatic-merge offer
    Ref<GameObject> autoAdShow;                  // the "watch" badge on the automatic-merge button
    Ref<Text> autoButtonText;                    // "自动合成" or the time left
    Ref<GameObject> adThreePanel;                // the upgrade offer
    std::vector<Ref<Image>> adThreeImages;       // portraits: now, offered
    std::vector<Ref<Text>> adThreeTexts;         // levels shown: now, offered
    Ref<Transform> flyButton;                    // the flying gift
    std::vector<Ref<Transform>> wayPoint;        // its route; [0] is where it rests
    Ref<GameObject> luckPanel;                   // the caught gift
    std::vector<Ref<GameObject>> luckShow;       // [0] heroes, [1] gold
    Ref<Transform> roundBg;                      // turning light behind the gift
    std::vector<Ref<Image>> luckImage;           // [0] the heroes' portrait, [1] the gold picture
    std::vector<SpriteRef> luckSprite;           // [0] the gold picture
    std::vector<Ref<Text>> getNumText;           // [0] the heroes' level, [1] "X" + amount
    std::vector<Ref<GameObject>> teacherPanelSix;   // lesson 8: [0] buy, [1] merge, [2] the new hero

    // ---- the board's state ----
    GridInfors gridInfors;                       // the tiles' records
    std::vector<Ref<HeroGrid>> insGridList;      // the tiles, parallel to gridInfors.gridList
    std::vector<Hero> heros;                     // the hero table
    MyHeros myHeros;                             // the price list
    int heroBornLvNum = 0;                       // the buy level
    double heroNeedGold = 0;                     // the price of one purchase at that level
    Ref<Transform> bornGrid;                     // the cell the last empty-cell search found
    Ref<HeroGrid> chooseHeroGrid;                // the lifted tile (its record: ChosenRecord)
    int minDisGridNum = -1;                      // the cell nearest to the last dropped tile
    Ref<HeroGrid> deleteGrid;                    // the tile armed for sale
    Vector3 handPos;                             // the drag point (screen)
    bool isDrag = false;                         // a press is in progress

    // ---- the extras' state ----
    bool autoIsMove = false;                     // an automatic-merge period is running
    bool isAuto = false;                         // the merging routine is running
    Vector3 movePos;                             // the automatic drag point (screen)
    Ref<HeroGrid> adThreeHeroGrid;               // the upgrade offer's target, while it is open
    int addLv = 2;                               // levels the offer adds
    bool adThreeCanShow = true;                  // the cool-down is over
    float adThreeCountTime = 0.0f;               // s of cool-down left
    float adThreeCountTimeLine = kOfferCoolDown;
    float flyTime = 0.0f;                        // s the gift has rested
    bool canFly = false;                         // the gift is flying
    Vector3 nextPos;                             // the way point it flies to
    int wayNum = 0;                              // index of that way point
    int flyType = 0;                             // the caught gift: 0 heroes, 1 gold
    int flyGiveNum = 0;                          // heroes, or gold
    int flyHeroLv = 0;                           // the heroes' level
    float dogDropTime = 0.0f;                    // s since the last free hero
    int dogDropLv = 1;

    // ---- the board (bound operations first) ----
    void HeroBorn();                             // bound: the buy button
    void GirdDeleteIn();                         // bound: the lifted tile reaches the delete button
    void GirdDeleteUP();                         // bound: the finger is lifted on the delete button
    void NewHeroPaneClose();                     // bound
    void BeginShowModel();                       // bound: press on the hero's model view
    void EndShowModel();                         // bound: release there
    void ComposeInforRead();
    void HeroIns(int heroBornLvNum);
    int FindEmptyGrid();
    void GridDown();
    void GridsChoose();
    void GridFollowHand();
    void GridHandFire();
    void ChooseHeroInforShow();
    void NewHeroShow(int id);
    void GridShowAnim();
    void MoneyFlashText();

    // ---- the extras (bound operations first) ----
    void AutoPanelOpen();                        // bound: the automatic-merge button
    void AutoRequest();                          // bound: watch for the automatic merge
    void AutoCancel();                           // bound
    void AdThreeLvRequest();                     // bound: take the upgrade offer
    void AdThreeCancel();                        // bound: decline it
    void FlyButtonClick();                       // bound: catch the gift
    void FlyGiftRequest();                       // bound: take it
    void FlyNoGet();                             // bound: close it
    void TeacherFishBorn();                      // bound: lesson 8's buy button
    void TeacherPanelNewHeroClick();             // bound: lesson 8's last button
    void AutoTest();
    void AutoConfirm();
    void AutoMoveHero(int time);
    void AdThreeLevelUp(int nowLv, GridInfor& gridInfor, HeroGrid* changeHeroGrid);
    void AdThreeUpLvSuccess();
    void AdThreeCanShowTest();
    void FlyButtonNew();
    void ButtonFly();
    void FlyGiftGet();
    void DogDrop();
    void TeacherSixTest();

    // ---- queries ----
    int TileIndex(const HeroGrid* tile) const;   // -1 when not on the board
    // The record of the lifted tile, or null.
    GridInfor* ChosenRecord();
    // Canvas units per screen pixel of the panel's canvas.
    float UnitsPerPixel() const;
    bool OfferOpen() const { return static_cast<bool>(adThreeHeroGrid); }

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

private:
    // The board.
    static SpriteRef Portrait(const Hero& hero);   // "Heros/" + avatar
    Transform* Cell(int index) const;
    bool CellHoldsTile(int index) const;
    bool CellNamed(int index, const GridInfor* except) const;
    void RefreshBuyButton();
    void PlaceIn(HeroGrid& tile, int cell);
    void RemoveTile(HeroGrid* tile);
    void RaiseBy(GridInfor& record, HeroGrid& tile, int levels);
    void NewMaxLevel(int level);
    void UnlockSkills();
    void StoreGrids() const;
    void LetGo();
    void FinishSale(HeroGrid* tile);
    Co SaleSoon(Ref<HeroGrid> tile);
    Vector3 DragPoint(Vector3 screen) const;
    void Notice(std::string_view text) const;
    void OnLeave();
    // The extras.
    Co AutoMoveHeroIeu();
    Co AutoTimeDown(int time);
    void AutoExpired();
    void ShowOfferAnswer(bool accepted);
    Co TeachPanleSixTwo();
    void ShowLesson(int panel);

    bool loaded_ = false;
    bool registered_ = false;
    bool autoRequested_ = false;    // a request for reward 12 awaits its answer
    bool giftCaught_ = false;       // the gift panel holds a gift not yet taken
    std::vector<Ref<HeroGrid>> selling_;   // sold tiles waiting out their 0.2 s
    CoHandle autoRoutine_, autoCountdown_;
};

}  // namespace rh
