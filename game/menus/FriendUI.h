#pragma once
// The partners panel ("UI/friendPanel", inside the skills tab): one tile per partner with its
// level, stars and the price of its next level, and a detail view of the chosen partner. A
// partner's level (0 locked, 1..99) lives in the preference store under its partnerNameEng; each
// level is paid in gold (the balance must exceed the price), in diamonds (checked, never taken;
// the data ships no such partner) or in reward grants (code 2, answered by "FriendUIAD"), of which
// a level needs `upgradeCost`, counted under partnerNameEng + the level.
//
// Sound rules where the data could otherwise stall or break a partner:
//   - a reward-priced level completes once the count reaches at least its cost (a cost lowered by
//     a data change, or 0, still completes);
//   - no partner rises above 99, whatever asks;
//   - a stored level outside 0..99 shows the nearest valid row, one that is not an integer counts
//     as none, as in battle (logged; the stored value stays until the player buys a level);
//   - a tile's stars are exactly its row's starNum, counted from the end.
//
// The lesson at tutorial value 7 (when the panel first runs, past stage 2): a pointer on partner
// 0's button unlocks it at its own price and adds 2000 gold, once; a second pointer then closes the
// new-partner dialog, ends the tutorial and posts "teacherSixOver" and "shopCanOpen".
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Sprite.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/core/IMessage.h"
#include "game/core/Partner.h"

namespace rh {

// One tile's parts, found by child name under its node; the upgrade button is named after its
// operation and the tile's partner, "FriendUpRequest" + id.
struct FriendGridInfor {
    Ref<Image> friendImage;        // "friendImage"
    Ref<Text> friendLvText;        // "friendLvText"
    Ref<Transform> starBg;         // "starBg", children "star0".."star4"
    Ref<GameObject> mask;          // "mask": the locked overlay
    Ref<GameObject> maskText;      // "mask/maskText"
    Ref<GameObject> roundBg;       // "roundBg": the selection ring
    Ref<Button> upLvButton;        // "FriendUpRequest<id>"
    Ref<Image> goldImage;          // ".../goldImage"
    Ref<Image> goldImageBg;        // ".../goldImageBg"
    Ref<Text> upLvNumText;         // ".../upLvNumText"
    Ref<Animator> buttonAnim;      // ".../animaImage", state "move"

    static FriendGridInfor Of(Transform* tile, int id);
};

class FriendUI : public Component, public IMessage {
public:
    static constexpr int kRewardCode = 2;
    static constexpr int kTopLevel = 99;
    static constexpr int kStarSlots = 5;
    static constexpr float kLessonStep = 7.0f;       // Date::newHandTeacherNum of the partner lesson
    static constexpr int kLessonFromStage = 2;       // ... which runs once Date::maxLv is above 1
    static constexpr double kLessonGold = 2000;
    static constexpr float kLessonCheck = 0.1f;      // s between the lesson's checks
    enum Currency { Gold = 1, Rewards = 2, Diamonds = 3 };
    // buyIcons, by what they show.
    enum Icon {
        FaceShort = 0, FaceReward = 1, FaceAffordable = 2, RewardIcon = 4, GoldIconShort = 5, GoldIconAffordable = 6,
        BackReward = 7, BackAffordable = 8, BackShort = 9, kIconCount = 10,
    };

    // ---- panel layout ----
    Ref<Image> friendShowImage;                    // the shown partner's portrait
    std::vector<Ref<Text>> friendShowTexts;        // name, level, attack, attack interval, unlock state, description
    std::vector<Ref<GameObject>> friendStars;      // stars of the detail view
    std::vector<Ref<Transform>> friendGrids;       // tile nodes
    std::vector<SpriteRef> buyIcons;               // faces, icons and backgrounds of the tiles' buttons (Icon)
    Ref<Animator> upLvAnim;                        // state "move", played on every upgrade
    Ref<GameObject> newHeroPanel;                  // the new-partner dialog
    Ref<Animator> newPanelAnim;                    // its state "move"
    Ref<Image> newHeroImage;
    std::vector<Ref<Text>> newHeroTexts;           // level, attack, attack interval
    std::vector<Ref<GameObject>> teacherSevenPanel;   // lesson pointers: [0] unlock, [1] done
    Ref<Transform> newTeacherButton;               // the lesson's unlock button ...
    Ref<Transform> targetButton;                   // ... placed here
    Ref<Transform> targetSize;                     // ... with this local scale
    Ref<GridLayoutGroup> friendGridGroups;         // the tiles' grid, adapted to narrow screens

    void Start() override;                         // tiles, lesson, grid, bus
    void OnEnable() override;                      // the detail view of the shown partner
    void OnDestroy() override;
    void message(const s_message& message) override;

    // ---- bound to the panel's buttons (each plays the click sound) ----
    void FriendUpRequest(int id);
    void ClickShowFriendInfor(int friendId);
    void LastFriendShow();
    void NextFriendShow();
    void NewHeroPaneClose();
    void TeacherFriendUnlock();
    void TeacherSevenButtonClick();
    void BeginShowModel();
    void EndShowModel();

    void GridInforGive();
    void GridInforGiveById(int id);
    void ShowFriendInfor(int friendId);
    void UpLvSuccess();
    void NewHeroShow(int id);

    int chosenFriend() const { return chooseShowFriendId; }
    int requestedFriend() const { return buyRequstId; }

    // A partner's stored level (0 when missing), as the panel uses it: 0..99. A value outside is
    // read as the nearest valid level, one of another type as 0; either is logged once.
    int StoredLevel(const Partner& first) const;
    // Reward grants collected toward the level after `level` (0 when missing).
    int StoredProgress(const Partner& first, int level) const;
    static std::string ProgressKey(const Partner& first, int level) { return first.partnerNameEng + std::to_string(level); }
    // Whether star slot `slot` (0..4) of a tile shows: the last `starNum` slots do.
    static bool StarShown(int slot, int starNum);

private:
    int ReadStored(const std::string& key, int low, int high, const char* what) const;
    FriendGridInfor* Tile(int id);                 // null for an id without a tile
    int Count() const;
    const Partner& FirstRow(int id) const;        // level 0: its partnerNameEng keys the store
    void Select(int friendId);
    void SetIcons(FriendGridInfor& tile, Icon face, Icon icon, Icon back);
    void RefreshAfterUpgrade(int id);
    void NeedMore();
    void TeacherSevenTest();
    Co TeacherSevenWait();

    std::vector<FriendGridInfor> friendGridList;   // one per tile
    int chooseShowFriendId = 0;                    // partner of the detail view
    int rounBgNum = 0;                             // tile whose ring shows
    int buyRequstId = -1;                          // partner whose upgrade is under way; -1 none
    bool lessonUnlocked_ = false;                  // the lesson's unlock has acted
    mutable std::set<std::string> reported_;       // store keys whose bad value was logged
    bool registered_ = false;
};

}  // namespace rh
