#pragma once
// Every message type that travels on the bus (cmessage_center), spelled exactly as handlers compare
// it: case-sensitive, several of them Chinese. Senders set `m_type` to one of these; a payload
// field that a type does not name stays at its default. The comment after each type says what it
// carries and what it means.
#include <string_view>

namespace rh::msg {

// ---- battle flow ----
inline constexpr std::string_view kBeingAttack = "beingAttack";          // the hero has landed: spawning and firing may start
inline constexpr std::string_view kOpenShadow = "打开影子";               // show the hero's shadow
inline constexpr std::string_view kHeroDrop = "英雄落下";                 // m_int 3 (unread): the helicopter lets the hero down
inline constexpr std::string_view kSkillAnimation = "技能动画";           // m_int 3 (unread): the skill bar's entry animation
inline constexpr std::string_view kEnemyDead = "enemyDead";              // m_int 1 ordinary (counted), 2 special-group member, 0 boss/spider
inline constexpr std::string_view kGameFailed = "gameFailed";            // an enemy reached the hero
inline constexpr std::string_view kReviveConfirm = "复活确认";            // the revive is granted (reward code 11)
inline constexpr std::string_view kHeroRevive = "英雄复活";               // the battle resumes after a revive
inline constexpr std::string_view kHeroGameOverAnim = "heroGameOverAnim";  // end pose; guns stop
inline constexpr std::string_view kTotalEnemyAdd = "totalEnemyAdd";      // m_int = enemies added to the battle's count
inline constexpr std::string_view kZombiesComing = "僵尸来袭";            // m_int 1 special group, 2 boss: the warning banner
inline constexpr std::string_view kEnemyAllDead = "enemyAllDead";        // every active enemy dies at once
inline constexpr std::string_view kInforShow = "InforShow";              // show the floating notice (text in Sys.showInforStr)
inline constexpr std::string_view kHeadInforRead = "headInforRead";      // refresh the gold, grenade and power texts
inline constexpr std::string_view kScoreChange = "scoreChange";          // the score changed (nobody handles it)

// ---- weapons, enemies and hits ----
inline constexpr std::string_view kFire = "开枪";                         // start firing
inline constexpr std::string_view kStopFire = "不开枪";                   // stop firing
inline constexpr std::string_view kReleaseFireStick = "不开枪枪";          // release the fire joystick's visual
inline constexpr std::string_view kLighting = "lighting";                // m_pos = strike point of a lightning bullet
inline constexpr std::string_view kFriendShake = "friendShake";          // boss missile hit: stun, slower gun, jitter
inline constexpr std::string_view kScreenGreen = "screenGreen";          // the camera's scene effect
inline constexpr std::string_view kEnemySlowDown = "怪物移动速度降低";      // every enemy slows down (tutorial)

// ---- skills ----
inline constexpr std::string_view kSkillDown = "技能按下";                 // m_int = skill id: a skill button is pressed
inline constexpr std::string_view kSkillButtonUp = "技能按钮抬起";          // m_int = skill id: the skill object is created
inline constexpr std::string_view kSkillEnd = "技能结束";                  // m_int = skill id 0..4: its cooldown starts
inline constexpr std::string_view kEnergyAdd = "能量增加";                 // an energy orb arrived
inline constexpr std::string_view kRobotExplode = "机器人爆炸";             // m_pos point, m_float radius, m_int damage
inline constexpr std::string_view kGrenadeBarrage = "手雷轰炸";            // m_int 3 (unread): the camera shakes
inline constexpr std::string_view kAttackSpeedUp = "攻速提升";             // shot interval / 1.3
inline constexpr std::string_view kAttackSpeedDown = "攻速降低";           // shot interval x 1.3

// ---- presentation and top bar ----
inline constexpr std::string_view kCoinFlyEffect = "CoinFlyEffect";        // m_pos: a burst of coins flies to the top bar
inline constexpr std::string_view kCoinFlyEffectBig = "CoinFlyEffectBig";  // m_pos: a burst twice as large
inline constexpr std::string_view kHandboomEffect = "HandboomEffect";      // m_pos: a burst of grenade icons
inline constexpr std::string_view kCollectCoin = "CollectCoin";            // pulse the coin icon
inline constexpr std::string_view kCollectHandBoom = "CollectHandBoom";    // pulse the grenade icon
inline constexpr std::string_view kCollectFight = "CollectFight";          // pulse the power icon
inline constexpr std::string_view kShopOpen = "shopOpen";                  // open the shop
inline constexpr std::string_view kShopNotOpen = "shopNotOpen";            // forbid the top bar's shop button
inline constexpr std::string_view kShopCanOpen = "shopCanOpen";            // allow it again
inline constexpr std::string_view kFightEffect = "FightEffect";            // m_pos (nobody handles it)

// ---- menus, panels and the merge board ----
inline constexpr std::string_view kBackToHome = "回到主界面";               // back to the home tab
inline constexpr std::string_view kFriendPanelOpen = "friendPanelOpen";    // refresh the partner tiles
inline constexpr std::string_view kModelHeroChange = "modelHeroChange";    // rebuild the displayed hero models
inline constexpr std::string_view kGunModelChange = "枪模更换";             // m_int = weapon id: swap the weapon model and gun
inline constexpr std::string_view kWeaponRotateDown = "武器旋转按钮按下";    // start turning the weapon model
inline constexpr std::string_view kWeaponRotateUp = "武器旋转按钮抬起";      // stop turning it
inline constexpr std::string_view kBeginShowModel = "BeginShowModel";      // start turning the hero model
inline constexpr std::string_view kEndShowModel = "EndShowModel";          // stop turning it
inline constexpr std::string_view kBeginShowFriendModel = "BeginShowFriendModel";
inline constexpr std::string_view kEndShowFriendModel = "EndShowFriendModel";
inline constexpr std::string_view kModelFriendChange = "modelFriendChange";  // nobody handles it
inline constexpr std::string_view kGridButtonDown = "gridButtonDown";        // pick up a merge-board tile
inline constexpr std::string_view kGridButtonUp = "gridButtonUp";            // end the drag
inline constexpr std::string_view kReleaseAllTiles = "来抬手吧";              // every tile is released and goes home
inline constexpr std::string_view kPrizeWheelPanel = "PrizeWheelPanel";      // nobody handles it
inline constexpr std::string_view kChangeLanguage = "ChangeLanguage";        // redraw texts in the new language
inline constexpr std::string_view kIdleRedDotCheck = "挂机红点检测";          // recheck the idle tab's red dot
inline constexpr std::string_view kTeacherSixOver = "teacherSixOver";        // menu lesson done
inline constexpr std::string_view kTeacherSevenOver = "teacherSevenOver";    // menu lesson done
inline constexpr std::string_view kTeacherNineDone = "教学9完成";             // menu lesson done
inline constexpr std::string_view kTeacherEightHalfShow = "教学8.5显示";      // m_int 2 (unread): the lesson 8.5 hint

// ---- idle mode ----
inline constexpr std::string_view kIdleHeroesOpen = "挂机英雄打开";   // m_intList = the squad (sender's list), m_bool = changed
inline constexpr std::string_view kIdlePanelOpen = "挂机界面打开";    // m_intList = the squad: start the idle battle view
inline constexpr std::string_view kIdlePanelClose = "挂机界面关闭";   // stop the idle battle view
inline constexpr std::string_view kChestClosed = "箱子关闭";         // the reward chest's look
inline constexpr std::string_view kChestHalfOpen = "箱子半开";
inline constexpr std::string_view kChestFullOpen = "箱子全开";

// ---- reward gate answers (one per reward code, see RewardCodeMessage) ----
inline constexpr std::string_view kAdSuccessPlay = "adSuccessPlay";            // codes 1 and 8: a free shop offer
inline constexpr std::string_view kFriendUIAD = "FriendUIAD";                  // 2: one grant toward a partner level
inline constexpr std::string_view kGameOverUIAD = "GameOverUIAD";              // 3: the triple game-over payout
inline constexpr std::string_view kSignAD = "SignAD";                          // 4: the doubled sign-in reward
inline constexpr std::string_view kUpThreeLvAD = "UpThreeLvAD";                // 5: the three-level upgrade offer
inline constexpr std::string_view kFlyGiftGive = "FlyGiftGive";                // 6: the flying gift
inline constexpr std::string_view kGiveMoreThing = "GiveMoreThing";            // 7: the gold or grenade top-up
inline constexpr std::string_view kGiveDoubleAttack = "给予双倍攻击力";           // 9: ignored by the battle
inline constexpr std::string_view kGiveDoubleIdleReward = "给予双倍挂机奖励";      // 10: the doubled idle reward
inline constexpr std::string_view kAutoMergeConfirm = "自动合成确认";             // 12: the automatic merge
inline constexpr std::string_view kDoubleAttackConfirm = "双倍攻击力确认";         // 13: the double-attack bonus
inline constexpr std::string_view kSkillUpgradeTwiceConfirm = "技能升级两次确认";  // 14: the double skill upgrade

// ---- handled somewhere but posted by nobody ----
inline constexpr std::string_view kGridBeginSort = "GridBeginSort";
inline constexpr std::string_view kGunChangeType = "gunChangeType";
inline constexpr std::string_view kPlayStop = "playStop";
inline constexpr std::string_view kChangeGun = "换枪";
inline constexpr std::string_view kRotateDown = "旋转按钮按下";
inline constexpr std::string_view kRotateUp = "旋转按钮抬起";

// The message the reward gate posts for reward code 1..14; empty for any other code.
constexpr std::string_view RewardCodeMessage(int code) {
    switch (code) {
        case 1: case 8: return kAdSuccessPlay;
        case 2: return kFriendUIAD;
        case 3: return kGameOverUIAD;
        case 4: return kSignAD;
        case 5: return kUpThreeLvAD;
        case 6: return kFlyGiftGive;
        case 7: return kGiveMoreThing;
        case 9: return kGiveDoubleAttack;
        case 10: return kGiveDoubleIdleReward;
        case 11: return kReviveConfirm;
        case 12: return kAutoMergeConfirm;
        case 13: return kDoubleAttackConfirm;
        case 14: return kSkillUpgradeTwiceConfirm;
        default: return {};
    }
}

}  // namespace rh::msg
