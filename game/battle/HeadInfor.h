#pragma once
// The main menu's top bar: the power figure, gold and grenades, refreshed on "headInforRead";
// its icons pulse once when a reward icon arrives ("CollectCoin", "CollectHandBoom",
// "CollectFight"); its shop button asks for the shop ("shopOpen") unless the first-launch
// lessons keep the shop closed ("shopNotOpen" until "shopCanOpen").
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/IMessage.h"

namespace rh {

struct Date;

class HeadInfor : public Component, public IMessage {
public:
    static constexpr float kPulseScale = 1.5f;   // icon scale at the top of a pulse
    static constexpr float kPulseHalf = 0.03f;   // seconds up, and the same down

    Ref<Text> fightNumText;          // the power figure (layout)
    Ref<Text> goldNumText;           // gold (layout)
    Ref<Text> handBoomNumText;       // grenades owned (layout; optional)
    std::vector<Ref<Image>> images;  // icons: 0 power figure, 1 coin, 2 hand grenade (layout)
    bool is_playgold = false;        // the coin icon pulses
    bool is_playdiamond = false;     // the power or the grenade icon pulses (one flag for both)
    bool canOpenShop = true;         // the shop button may open the shop

    // 100 + 100 x the best hero level + 100 x the sum of all skill levels.
    static int32_t FightNum(const Date& date);

    void Start() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

    // Recomputes the power figure into the record and shows it, gold and grenades.
    void InforRead();
    // Bound to the top bar's shop button.
    void ShopOpen();

private:
    void Pulse(int icon, bool HeadInfor::*flag);
    bool registered_ = false;
    Ref<Transform> goldPulse_;      // the icon the is_playgold pulse runs on
    Ref<Transform> diamondPulse_;   // the icon the is_playdiamond pulse runs on
};

}  // namespace rh
