#pragma once
// The top-up panel ("UI/needMoreAdPanel"), opened by Sys::NeedMoreGoldOrHandBoom wherever the
// player lacks gold (type 1) or grenades (type 2): one tap on its request button grants gold
// worth Sys::ShopCount(1), or three grenades, through the reward gate (code 7, answered by
// "GiveMoreThing"). Five grants a day per kind, counted in the same daily key as the shop's free
// offer of that kind (today's date text + "ShopString" + the shop row's id).
//
// Showing the grenade top-up pauses the battle behind it 0.8 s later; granting or cancelling
// lets it run again.
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/IMessage.h"

namespace rh {

class NeedMorePanel : public Component, public IMessage {
public:
    static constexpr std::string_view kPoolKey = "needMoreAdPanel";
    static constexpr int kRewardCode = 7;
    static constexpr int kDailyGrants = 5;
    static constexpr int kGrenades = 3;            // grenades per grant
    static constexpr float kPauseDelay = 0.8f;     // s from showing the grenade top-up to the pause
    static constexpr float kRingSpeed = 20.0f;     // degrees per real second

    // ---- panel layout ----
    Ref<Text> titleText, showText, getNumText;
    Ref<Image> getImage;
    std::vector<SpriteRef> getSprites;             // [0] gold, [1] grenades
    Ref<Transform> roundBg;                        // decorative ring

    // ---- its own ----
    double getGoldNum = 0;                         // gold of one gold grant
    std::string adOneNumKeepStr, adTwoNumKeepStr;  // today's counter keys, gold and grenades
    int adOneNum = 0, adTwoNum = 0;                // today's counters when the panel was shown

    // ---- bound to the panel's buttons ----
    void GetRequest();
    void Cancel();

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

private:
    void Get();
    Co PauseBehind();
    void Hide();

    int type_ = 0;              // Sys::needMoreType when the panel was shown
    bool requested_ = false;    // a grant was asked for and has not arrived
    bool registered_ = false;
};

}  // namespace rh
