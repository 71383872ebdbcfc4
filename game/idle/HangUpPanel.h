#pragma once
// The idle panel ("UI/hangUpPanel"), the menu's idle tab: the squad of up to four heroes taken
// from the merge board, the gold (and the second award) it earns per minute, the time accrued
// since the last collection with the chest that shows it, and the collect dialog that pays the
// reward once or, through the reward gate (code 10, answered by "给予双倍挂机奖励"), twice.
//
// Each showing checks the stored squad (Date::hangUpHeroList) against the board's tiles
// ("gridInforString"): one squad place per tile, the best hero always in it (except during the
// idle lesson), and stores what it shows; a board that cannot be read is logged, and the squad
// shown without it is not stored over the player's. The accrued time is measured from the stored
// time of the last collection (Date::hangUpGetAwardTime), so the reward grows while the game is
// closed, up to two hours; it is paid in whole minutes, and the dialog shows what will be paid.
// Every 61 s the panel counts again: only then do the chest and the dialog change.
//
// The lesson (Date::newHandTeacherNum 9) points at the squad button, a hero and the confirm
// button (only while the squad is empty), then at the collect button and the lesson's own collect
// button, which pays 100 gold and ends the lesson (10, "教学9完成"). The lesson grants 601 s of
// idle time so that it can be collected, and keeps it until its button is pressed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GridInfor.h"
#include "game/core/IMessage.h"
#include "game/idle/FightHeroGrid.h"

namespace rh {

class HangUpPanel : public Component, public IMessage {
public:
    static constexpr int kRewardCode = 10;          // the doubled reward, answered by "给予双倍挂机奖励"
    static constexpr int kLesson = 9;               // Date::newHandTeacherNum of the idle lesson
    static constexpr int kLessonDone = 10;
    static constexpr double kLessonGold = 100.0;    // what the lesson's collect button pays
    static constexpr int kLessonSecond = 20;        // ... and its second award (a refresh only)
    static constexpr const char* kFreeSlot = "heroRawImageZ";   // the name of a model image without a hero

    // ---- panel layout ----
    Ref<GameObject> teamPanel;                      // the squad dialog (moved over the whole menu when first shown)
    std::vector<Ref<Button>> heroGridButtons;       // one per board tile; children "chooseImage", "mask/heroImage", "lvText"
    std::vector<Ref<RawImage>> heroRawImage;        // the squad's four model pictures
    std::vector<Ref<GameObject>> huan;              // the ring around each of them
    Ref<Text> upHeroNumText;                        // squad size "n/4"
    Ref<GameObject> canGet;                         // shown while the reward can be collected
    std::vector<Ref<Text>> showAwardTexts;          // [0] gold per minute, [1] second award per minute, [2] time accrued
    Ref<GameObject> awardPanel;                     // the collect dialog
    std::vector<Ref<Text>> awardPanelText;          // [0] time accrued, [1] gold, [2] second award
    std::vector<Ref<Transform>> iamgePos;           // [0] where the coins fly from
    std::vector<Ref<GameObject>> teacherMask;       // the lesson's five pointers (see above)
    Ref<Image> sceneBg;                             // the picture behind the fight ...
    std::vector<SpriteRef> sceneSprites;            // ... by the furthest stage's scene (first three characters)

    // ---- its own ----
    std::vector<FightHeroGrid> fightHeroGridList;   // one per tile button, built once
    std::vector<int32_t> chooseHeroIds;             // the squad's hero levels, at most 4
    GridInfors gridInfors;                          // the board's tiles as last read
    bool heroChange = false;                        // the squad changed since it was last confirmed
    int32_t goldBaseGet = 1, stoneBaseGet = 1;      // base rates
    int32_t goldAwardMin = 0;                       // gold per minute
    int32_t stoneAwardMin = 0;                      // second award per minute (changes no balance)
    double hangUpTime = 0.0;                        // s accrued, at most 7200
    float hangUPFlashTime = 0.0f;                   // s since the last recount

    // ---- bound to buttons ----
    void TeamButtonClick();                         // opens the squad dialog
    void HeroImageButtonClick(int id);              // tile `id` of the dialog (wired by the panel)
    void TeamConfirem();
    void AwardPanelOpen();
    void AwardGet();
    void AwardDoubleRequest();
    void TeatcherAwardButton();

    void InforRead();                               // the squad set-up of a showing
    void HangUpAwardCount();                        // the recount
    void AwardDoubleGet();                          // the double's extra half, then AwardGet

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

private:
    void BuildTiles();
    void ShowBackground();
    void ShowSquadSize();
    void ShowRates();
    void ShowAccrued();                             // the time text and the collect dialog
    void ShowChest();                               // the chest message and canGet
    void StoreSquad();
    void Stamp();                                   // now as the last collection
    void PayCollection(double times);
    void ShowModel(size_t image, int32_t level);
    void FreeModel(size_t image);
    // The first model picture whose name `named` accepts; heroRawImage.size() when none does.
    size_t FirstImage(const std::function<bool(const std::string&)>& named) const;
    Co TimeCount();
    Co TeacherPanelRead();
    void ShowPointer(int i, bool on);

    CoHandle timeCount_;
    bool boardReadable_ = true;                     // the board was read in full at the last showing
    bool lessonTime_ = false;                       // the lesson's 601 s hold until its button is pressed
    bool registered_ = false;
};

}  // namespace rh
