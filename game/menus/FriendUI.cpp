/*
 * Draws one tile per partner and a detail view of the chosen one, and carries each upgrade from
 * the click to the stored level. A partner's level is read afresh from PlayerPrefs when something
 * is drawn or bought, and it picks the table row that supplies stars, portrait and the price of
 * the next level. FriendUpRequest records the partner in buyRequstId and UpLvSuccess consumes it,
 * at once for gold and diamonds, or when kFriendUIAD arrives for rewards. Start must fill the tile
 * list before a tile can be addressed. A short lesson leads through the first unlock over the same
 * path.
 */
#include "game/menus/FriendUI.h"

#include <algorithm>
#include <climits>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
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
using menus::SetText;
using menus::Show;

namespace {

GameObject* ObjectOf(const Ref<Button>& b) { return b ? b->gameObject() : nullptr; }

}  // namespace

FriendGridInfor FriendGridInfor::Of(Transform* tile, int id) {
    using menus::Part;
    using menus::PartObject;
    // The button's children are addressed through its name, so the id is part of their paths too:
    // for id 3 the price text is at "FriendUpRequest3/upLvNumText".
    const std::string up = "FriendUpRequest" + std::to_string(id);
    FriendGridInfor g;
    g.friendImage = Part<Image>(tile, "friendImage");
    g.friendLvText = Part<Text>(tile, "friendLvText");
    if (GameObject* stars = PartObject(tile, "starBg")) g.starBg = stars->transform();
    g.mask = PartObject(tile, "mask");
    g.maskText = PartObject(tile, "mask/maskText");
    g.roundBg = PartObject(tile, "roundBg");
    g.upLvButton = Part<Button>(tile, up);
    g.goldImage = Part<Image>(tile, up + "/goldImage");
    g.goldImageBg = Part<Image>(tile, up + "/goldImageBg");
    g.upLvNumText = Part<Text>(tile, up + "/upLvNumText");
    g.buttonAnim = Part<Animator>(tile, up + "/animaImage");
    return g;
}

// ---- lifecycle ----

void FriendUI::Start() {
    // A tile's index here is its partner id from now on, so the order of friendGrids must match
    // the partner table. The drawing, the ring and the lesson below read this list, and the lesson
    // looks at tile 0's mask, which GridInforGive must have set first.
    for (size_t id = 0; id < friendGrids.size(); ++id) friendGridList.push_back(FriendGridInfor::Of(friendGrids[id].get(), static_cast<int>(id)));
    GridInforGive();
    if (FriendGridInfor* tile = Tile(rounBgNum)) Show(tile->roundBg.get(), true);
    TeacherSevenTest();
    Sys::Instance().GridGroupChange(friendGridGroups.get());
    // Joining the bus after the list is built means that a message finds the tiles in place.
    RegisterHandler(this);
    registered_ = true;
}

// Works without tiles, since the detail view is filled from the partner table and the store alone.
void FriendUI::OnEnable() { ShowFriendInfor(chooseShowFriendId); }

void FriendUI::OnDestroy() {
    // An object destroyed before its Start ran has not registered, so there is nothing to take
    // back.
    if (registered_) UnregisterHandler(this);
}

void FriendUI::message(const s_message& m) {
    // Redrawing on opening picks up levels and gold that changed in the meantime. A kFriendUIAD
    // with no request pending is dropped by the buyRequstId test in UpLvSuccess.
    if (m.m_type == msg::kFriendPanelOpen) GridInforGive();
    else if (m.m_type == msg::kFriendUIAD) UpLvSuccess();
}

// ---- the store ----

int FriendUI::Count() const { return GameDate::Instance().partners.partnerCount(); }

const Partner& FriendUI::FirstRow(int id) const { return GameDate::Instance().partners.PartnerReturn(id, 0); }

int FriendUI::ReadStored(const std::string& key, int low, int high, const char* what) const {
    // A missing key is normal for a new player, so it answers 0 without a log line.
    if (!PlayerPrefs::HasKey(key)) return 0;
    const int v = PlayerPrefs::GetInt(key, INT_MIN);
    if (v >= low && v <= high) return v;
    // An integer getter answers its fallback for a key of another type: two fallbacks tell. Such
    // an entry counts as none, as the battle counts it.
    const bool integer = v != INT_MIN || PlayerPrefs::GetInt(key, INT_MAX) == INT_MIN;
    // For levels 0..99, a stored 150 is used as 99, -3 as 0 and a text as 0. The bad value stays
    // in the store and is met again on every redraw, so reported_ limits the warning to one per
    // key.
    const int used = integer ? std::clamp(v, low, high) : 0;
    if (reported_.insert(key).second)
        Log::Warning("preference \"{}\": expected {} as a whole number {}..{}; the partners panel uses {} (the stored value is kept)", key,
                     what, low, high, used);
    return used;
}

int FriendUI::StoredLevel(const Partner& first) const { return ReadStored(first.partnerNameEng, 0, kTopLevel, "a partner level"); }

// Each level counts its grants under its own key, so the next level starts from 0 without a reset:
// a partner named "Abc" at level 2 collects under "Abc2", at level 3 under "Abc3".
int FriendUI::StoredProgress(const Partner& first, int level) const {
    return ReadStored(ProgressKey(first, level), 0, INT_MAX, "a count of grants");
}

// With starNum 2 the bound is 5 - 2 = 3, so slots 3 and 4 show. The clamp makes a starNum above 5
// show all five and a negative one none.
bool FriendUI::StarShown(int slot, int starNum) { return slot >= kStarSlots - std::clamp(starNum, 0, kStarSlots); }

// ---- tiles ----

void FriendUI::GridInforGive() {
    // The table may hold more partners than there are tiles; GridInforGiveById passes over an id
    // without one.
    for (int id = 0; id < Count(); ++id) GridInforGiveById(id);
}

void FriendUI::SetIcons(FriendGridInfor& tile, Icon face, Icon icon, Icon back) {
    // An index past the end of buyIcons gives an empty sprite reference instead of a read outside
    // the vector.
    auto sprite = [this](Icon i) { return static_cast<size_t>(i) < buyIcons.size() ? buyIcons[static_cast<size_t>(i)] : SpriteRef(); };
    if (Button* b = tile.upLvButton)
        if (Image* img = b->GetComponent<Image>()) img->sprite = sprite(face);
    if (Image* img = tile.goldImage) img->sprite = sprite(icon);
    if (Image* img = tile.goldImageBg) img->sprite = sprite(back);
}

// The pointer leads into friendGridList and stays valid after Start, the one place where the list
// grows.
FriendGridInfor* FriendUI::Tile(int id) {
    return id >= 0 && static_cast<size_t>(id) < friendGridList.size() ? &friendGridList[static_cast<size_t>(id)] : nullptr;
}

// Rebuilds the tile from the store and the balance, so it can be called again after either
// changes. Row 0 gives the store key and the level picks the row to show: at level 4, row 4
// supplies the stars and the price of level 5.
void FriendUI::GridInforGiveById(int id) {
    FriendGridInfor* found = Tile(id);
    if (!found) return;
    FriendGridInfor& tile = *found;
    // 1. The button shows; the lock goes once the partner is owned.
    Show(ObjectOf(tile.upLvButton), true);
    Show(tile.maskText.get(), false);
    const Partner& first = FirstRow(id);
    const int lv = StoredLevel(first);
    Show(tile.mask.get(), lv == 0);
    // 2. Stars, level and portrait of the row.
    const Partner& row = GameDate::Instance().partners.PartnerReturn(id, lv);
    if (Transform* stars = tile.starBg)
        for (int a = 0; a < kStarSlots; ++a) Show(menus::PartObject(stars, "star" + std::to_string(a)), StarShown(a, row.starNum));
    SetText(tile.friendLvText.get(), std::to_string(lv));
    if (Image* img = tile.friendImage) img->sprite = Resources::LoadSprite("friends/" + row.avatar);
    Button* button = tile.upLvButton;
    // Reopens a button that an earlier draw may have shut; the top-level branch below shuts it
    // again.
    if (button) button->interactable = true;
    // 3. The top level.
    if (lv > kTopLevel - 1) {
        SetIcons(tile, FaceShort, GoldIconShort, BackShort);
        SetText(tile.upLvNumText.get(), "MAX");
        if (button) button->interactable = false;
        // Leaving here keeps the price code below from overwriting "MAX".
        return;
    }
    // 4.-5. The price: grants so far of the grants needed, or gold, grey when gold is short.
    if (row.currencyType == Rewards) {
        // With 2 grants counted of 5 needed, the button reads "2/5".
        SetText(tile.upLvNumText.get(), std::to_string(StoredProgress(first, lv)) + "/" + std::to_string(row.upgradeCost));
        SetIcons(tile, FaceReward, RewardIcon, BackReward);
        return;
    }
    SetText(tile.upLvNumText.get(), std::to_string(row.upgradeCost));
    if (GameDate::Instance().date.goldNum < static_cast<double>(row.upgradeCost)) SetIcons(tile, FaceShort, GoldIconShort, BackShort);
    else SetIcons(tile, FaceAffordable, GoldIconAffordable, BackAffordable);
}

// ---- the detail view ----

void FriendUI::ShowFriendInfor(int friendId) {
    const GameDate& game = GameDate::Instance();
    const int lv = StoredLevel(FirstRow(friendId));
    const Partner& row = game.partners.PartnerReturn(friendId, lv);
    const bool chinese = game.date.language == 1;
    if (Image* img = friendShowImage) img->sprite = Resources::LoadSprite("friends/" + row.avatar);
    SetText(At(friendShowTexts, 0), chinese ? row.partnerName : row.partnerNameEng);
    auto stat = [](const char* label, const std::string& value) {
        return "<color=#8BE9F5>" + StrUtil::GetText(label) + "</color> <color=#FFFFFF>" + value + "</color>";
    };
    SetText(At(friendShowTexts, 1), stat("等级:", std::to_string(lv)));
    SetText(At(friendShowTexts, 2), stat("攻击力:", std::to_string(row.attack)));
    SetText(At(friendShowTexts, 3), stat("攻击间隔:", std::to_string(row.coolDown)));
    if (lv != 0) {
        SetText(At(friendShowTexts, 4), "<color=#47FF00>" + StrUtil::GetText("已解锁") + "</color>");
    } else {
        const char* how = row.currencyType == Gold ? "金币解锁" : row.currencyType == Rewards ? "广告解锁" : row.currencyType == Diamonds ? "钻石解锁" : nullptr;
        if (how) SetText(At(friendShowTexts, 4), "<color=#FF4800>" + StrUtil::GetText(how) + "</color>");
    }
    SetText(At(friendShowTexts, 5), chinese ? row.dec : row.decEng);
    // These stars fill from the front, unlike a tile's: starNum 2 shows entries 0 and 1.
    for (size_t i = 0; i < friendStars.size(); ++i) Show(friendStars[i].get(), static_cast<int>(i) < row.starNum);
    // The model must be set before the post, so that a listener reading it on the message finds
    // the new one.
    Sys::Instance().friendModelName = row.modelNum;
    cmessage_center::Post(msg::kModelFriendChange);
}

// ---- choosing ----

void FriendUI::ClickShowFriendInfor(int friendId) {
    FriendGridInfor* tile = Tile(friendId);
    if (!tile) return;
    // A tile whose upgrade button is hidden cannot be chosen, and the test precedes the sound so
    // that such a click stays silent.
    if (Button* button = tile->upLvButton; button && !button->gameObject()->activeSelf()) return;
    battle::ClickSound();
    Select(friendId);
}

void FriendUI::Select(int friendId) {
    FriendGridInfor* tile = Tile(friendId);
    if (!tile) return;
    // The old ring goes off before the new one comes on; in the other order, choosing the partner
    // already chosen would leave it without a ring.
    if (FriendGridInfor* ringed = Tile(rounBgNum)) Show(ringed->roundBg.get(), false);
    Show(tile->roundBg.get(), true);
    chooseShowFriendId = rounBgNum = friendId;
    ShowFriendInfor(friendId);
}

void FriendUI::LastFriendShow() {
    battle::ClickSound();
    const int n = Count();
    // Adding n keeps the remainder from going negative: with 5 partners, stepping back from 0
    // gives (0 - 1 + 5) % 5 = 4. The n > 0 test avoids a division by zero.
    if (n > 0) Select((chooseShowFriendId - 1 + n) % n);
}

void FriendUI::NextFriendShow() {
    battle::ClickSound();
    const int n = Count();
    if (n > 0) Select((chooseShowFriendId + 1) % n);
}

void FriendUI::BeginShowModel() { cmessage_center::Post(msg::kBeginShowFriendModel); }
void FriendUI::EndShowModel() { cmessage_center::Post(msg::kEndShowFriendModel); }

// ---- upgrading ----

void FriendUI::FriendUpRequest(int id) {
    battle::ClickSound();
    FriendGridInfor* tile = Tile(id);
    if (tile)
        if (Animator* a = tile->buttonAnim) a->Play("move", -1, 0.0f);
    // Choosing comes before the price test, so a refused request still brings up the partner's
    // details.
    Select(id);
    if (id < 0 || id >= Count()) return;
    const int lv = StoredLevel(FirstRow(id));
    if (lv >= kTopLevel) return;   // the top level: the button is shut, and nothing else may raise it
    if (lv != 0 && tile) Show(tile->mask.get(), false);
    const Partner& row = GameDate::Instance().partners.PartnerReturn(id, lv);
    const Date& date = GameDate::Instance().date;
    switch (row.currencyType) {
        case Gold:
        case Diamonds:
            // The balance must exceed the price: at a price of 500, a balance of 500 leads to
            // NeedMore and 501 buys.
            if ((row.currencyType == Gold ? date.goldNum : date.diamondNum) > static_cast<double>(row.upgradeCost)) {
                buyRequstId = id;
                UpLvSuccess();
            } else {
                NeedMore();
            }
            break;
        case Rewards: {
            // Recorded before the video starts, because UpLvSuccess learns the partner from this
            // field alone when the reward message comes.
            buyRequstId = id;
            AdVideoPlay* gate = AdVideoPlay::Instance();
            gate->adNum = kRewardCode;
            gate->PlayAdVideo();
            break;
        }
        default: break;
    }
}

void FriendUI::NeedMore() { Sys::Instance().NeedMoreGoldOrHandBoom(transform()->parent(), 1); }

// The common end of purchases, reward messages and the lesson's unlock. It does not test the
// balance itself; for purchases FriendUpRequest has already done so.
void FriendUI::UpLvSuccess() {
    if (buyRequstId < 0) return;
    const int id = buyRequstId;
    // Cleared before the work begins, so a repeated message cannot act twice on one request.
    buyRequstId = -1;
    GameDate& game = GameDate::Instance();
    if (id >= Count()) return;
    // 1. The stored level, and the row that prices the next one.
    if (Animator* a = upLvAnim) a->Play("move", -1, 0.0f);
    const Partner& first = FirstRow(id);
    // Read again here because time can pass between a reward request and its answer.
    const int s = StoredLevel(first);
    if (s >= kTopLevel) return;
    // The row is fetched before the store changes, so the price below belongs to the level being
    // left: going from 3 to 4 costs row 3's upgradeCost.
    const Partner& row = game.partners.PartnerReturn(id, s);
    FriendGridInfor* tile = Tile(id);
    auto fightEffect = [tile] {
        auto m = std::make_shared<s_message>();
        m->m_type = msg::kFightEffect;
        if (tile && tile->buttonAnim) m->m_pos = tile->buttonAnim->transform()->position();
        cmessage_center::Post(m);
    };
    // 2. A first level of gold or diamonds shows the new partner at once.
    if (s != 0 && tile) Show(tile->mask.get(), false);
    const int next = s + 1;
    // Rewards are left out because one grant may not complete the level; their dialog opens
    // further down, once the count is reached.
    if (s == 0 && row.currencyType != Rewards) {
        NewHeroShow(id);
        // The store still holds level 0 at this point, so the detail view is drawn locked;
        // RefreshAfterUpgrade redraws it after the level is written.
        Select(id);
    }
    // 3.-5. The payment, then the level.
    switch (row.currencyType) {
        case Diamonds:
            // Diamonds are checked, not taken (no balance of them ever changes).
            game.DateNumChange(2, 0, -static_cast<double>(row.upgradeCost));
            PlayerPrefs::SetInt(first.partnerNameEng, next);
            RefreshAfterUpgrade(id);
            break;
        case Gold:
            PlayerPrefs::SetInt(first.partnerNameEng, next);
            game.DateNumChange(0, 0, -static_cast<double>(row.upgradeCost));
            // The refresh follows both writes because the tile reads the level and the gold.
            RefreshAfterUpgrade(id);
            if (next > 1) fightEffect();
            break;
        case Rewards: {
            const int count = StoredProgress(first, s) + 1;
            PlayerPrefs::SetInt(ProgressKey(first, s), count);
            // At a cost of 3 with 2 grants stored, this one makes 3 and the level rises; with 1
            // stored, only the count is saved.
            if (count >= row.upgradeCost) {
                PlayerPrefs::SetInt(first.partnerNameEng, next);
                if (next == 1) {
                    NewHeroShow(id);
                    Select(id);
                } else {
                    fightEffect();
                }
            }
            RefreshAfterUpgrade(id);
            break;
        }
        default: break;
    }
    // 6. The top bar and every tile.
    cmessage_center::Post(msg::kHeadInforRead);
    // Spent gold can turn the price of other partners grey, so redrawing this tile alone is not
    // enough.
    GridInforGive();
}

void FriendUI::RefreshAfterUpgrade(int id) {
    GridInforGiveById(id);
    // The player may have chosen another partner while a reward was pending, and that view is then
    // left as it is.
    if (id == chooseShowFriendId) ShowFriendInfor(id);
}

void FriendUI::NewHeroShow(int id) {
    const Partner& first = FirstRow(id);
    // The dialog's picture goes by partner id, so partner 3 loads "friends/3", while tiles and
    // detail view go by the row's avatar.
    if (Image* img = newHeroImage) img->sprite = Resources::LoadSprite("friends/" + std::to_string(id));
    SetText(At(newHeroTexts, 0), StrUtil::GetText("等级:") + "1");
    SetText(At(newHeroTexts, 1), StrUtil::GetText("攻击力:") + std::to_string(first.attack));
    SetText(At(newHeroTexts, 2), StrUtil::GetText("攻击间隔:") + std::to_string(first.coolDown));
    Show(newHeroPanel.get(), true);
    if (Animator* a = newPanelAnim) a->Play("move", -1, 0.0f);
}

void FriendUI::NewHeroPaneClose() {
    battle::ClickSound();
    Show(newHeroPanel.get(), false);
}

// ---- the lesson ----

void FriendUI::TeacherSevenTest() {
    const Date& date = GameDate::Instance().date;
    if (date.newHandTeacherNum != kLessonStep || date.maxLv < kLessonFromStage) return;
    const FriendGridInfor* first = Tile(0);
    // With partner 0 already unlocked there is nothing to point at, so the lesson goes straight to
    // its closing step.
    if (first && first->mask && !first->mask->activeSelf()) {
        TeacherSevenButtonClick();
        return;
    }
    Show(At(teacherSevenPanel, 0), true);
    StartCoroutine(TeacherSevenWait());
}

Co FriendUI::TeacherSevenWait() {
    // Waiting first lets Start finish, including its GridGroupChange call, before the target's
    // position is copied.
    co_await WaitForSeconds(kLessonCheck);
    if (Transform* button = newTeacherButton; button && targetButton) {
        button->SetPosition(targetButton->position());
        if (targetSize) button->SetLocalScale(targetSize->localScale());
    }
    // Partner 0 is unlocked once its lock is gone.
    for (const FriendGridInfor* first = Tile(0); first && first->mask && first->mask->activeSelf();) co_await WaitForSeconds(kLessonCheck);
    // Reached when the mask is off, or without further waiting when tile 0 or its mask is missing.
    Show(At(teacherSevenPanel, 1), true);
    Show(At(teacherSevenPanel, 0), false);
    GameDate& game = GameDate::Instance();
    // Saved before the closing click, so the lesson does not start over if the player quits at the
    // second pointer.
    game.date.newHandTeacherNum = 0;
    game.SaveInfor();
}

void FriendUI::TeacherFriendUnlock() {
    battle::ClickSound();
    // One unlock and one gift, however fast the pointer is pressed again.
    if (lessonUnlocked_) return;
    lessonUnlocked_ = true;
    // Follows the purchase path without FriendUpRequest's balance test. The gift is added after
    // the price is taken: at a gold price of 500 the player ends up 1500 richer.
    buyRequstId = 0;
    UpLvSuccess();
    GameDate::Instance().DateNumChange(0, 0, kLessonGold);
}

// TeacherSevenTest also calls this directly, so it must work when neither the dialog nor the
// second pointer was ever shown.
void FriendUI::TeacherSevenButtonClick() {
    battle::ClickSound();
    Show(newHeroPanel.get(), false);
    Show(At(teacherSevenPanel, 1), false);
    cmessage_center::Post(msg::kTeacherSixOver);
    cmessage_center::Post(msg::kShopCanOpen);
    GameDate& game = GameDate::Instance();
    game.date.newHandTeacherNum = 0;
    game.SaveInfor();
}

}  // namespace rh
