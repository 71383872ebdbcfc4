#pragma once
// The skills tab's templates: "UI/cardPanel" (the skill cards on top, run by CardPanel) with
// "UI/friendPanel" inside it (the partners below, run by FriendUI). The tab fills the menu's
// panel container between the top bar and the tabs.
//
// The widget paths below are what a player's finger finds (tests and scripts press them); every
// button is named after the operation it runs, and a card's name carries its skill id between
// two letters "i", which is how the card panel tells the cards apart.
#include <string>
#include <vector>

#include "game/core/ConfigTables.h"

namespace rh::content {

// ---- the skill cards, as they open in the container ----
inline constexpr const char* kCardPanel = "Canvas/beginUIParent/cardPanel(Clone)";
// The card of skill `id` (0..4): ".../cards/ChooseCardi<id>i".
std::string SkillCardButton(int id);
inline constexpr const char* kSkillUpButton = "Canvas/beginUIParent/cardPanel(Clone)/skillInfo/UpButtonClick";
inline constexpr const char* kSkillPrice = "Canvas/beginUIParent/cardPanel(Clone)/skillInfo/UpButtonClick/moneyCost";
inline constexpr const char* kSkillDescription = "Canvas/beginUIParent/cardPanel(Clone)/skillInfo/des";
inline constexpr const char* kSkillUpTwoPanel = "Canvas/beginUIParent/cardPanel(Clone)/upTwoPanel";
inline constexpr const char* kSkillUpOneButton = "Canvas/beginUIParent/cardPanel(Clone)/upTwoPanel/card/SkillUpOne";
inline constexpr const char* kSkillTwoButton = "Canvas/beginUIParent/cardPanel(Clone)/upTwoPanel/card/SkillTwoRequest";
inline constexpr const char* kSkillLesson = "Canvas/beginUIParent/cardPanel(Clone)/teacher";
inline constexpr const char* kSkillLessonButton = "Canvas/beginUIParent/cardPanel(Clone)/teacher/up";

// ---- the partners, inside the skills tab ----
inline constexpr const char* kFriendPanel = "Canvas/beginUIParent/cardPanel(Clone)/friendPanel(Clone)";
// The tile of partner `id`, and its upgrade button.
std::string FriendTile(int id);
std::string FriendUpButton(int id);
inline constexpr const char* kFriendLast = "Canvas/beginUIParent/cardPanel(Clone)/friendPanel(Clone)/detail/LastFriendShow";
inline constexpr const char* kFriendNext = "Canvas/beginUIParent/cardPanel(Clone)/friendPanel(Clone)/detail/NextFriendShow";
inline constexpr const char* kFriendModel = "Canvas/beginUIParent/cardPanel(Clone)/friendPanel(Clone)/detail/friendShowImage";
inline constexpr const char* kNewFriendPanel = "Canvas/beginUIParent/cardPanel(Clone)/friendPanel(Clone)/newHeroPanel";
inline constexpr const char* kNewFriendClose = "Canvas/beginUIParent/cardPanel(Clone)/friendPanel(Clone)/newHeroPanel/card/NewHeroPaneClose";
inline constexpr const char* kFriendLesson = "Canvas/beginUIParent/cardPanel(Clone)/friendPanel(Clone)/teacherSevenPanel0";
inline constexpr const char* kFriendLessonUnlock =
    "Canvas/beginUIParent/cardPanel(Clone)/friendPanel(Clone)/teacherSevenPanel0/TeacherFriendUnlock";
inline constexpr const char* kFriendLessonDone = "Canvas/beginUIParent/cardPanel(Clone)/friendPanel(Clone)/teacherSevenPanel1";
inline constexpr const char* kFriendLessonDoneButton =
    "Canvas/beginUIParent/cardPanel(Clone)/friendPanel(Clone)/teacherSevenPanel1/TeacherSevenButtonClick";

void RegisterCards();

// What the tables name that the skills tab draws: each skill's icon in the skill atlas, each
// partner's portrait "friends/" + avatar and "friends/" + id. One line per problem, naming the
// table, the row and the field; empty when all exist.
std::vector<std::string> CheckCardContent(const ConfigTables& tables);

}  // namespace rh::content
