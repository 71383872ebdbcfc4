/*
 * Bus messages drive the bar: some rewrite the three figures from the player record, others pulse
 * an icon or switch the shop button's permission. A pulse is two chained tweens guarded by a flag
 * and a remembered transform, so a reward that arrives mid-pulse is ignored.
 */
#include "game/battle/HeadInfor.h"

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"

namespace rh {

int32_t HeadInfor::FightNum(const Date& date) {
    int32_t skills = 0;
    // With maxHeroLv 3 and skill levels 2 and 1 the figure is 100 + 300 + 300 = 700.
    for (const auto& [id, level] : date.skillLevels) skills += level;
    return 100 + 100 * date.maxHeroLv + 100 * skills;
}

void HeadInfor::Start() {
    RegisterHandler(this);
    registered_ = true;
    InforRead();
}

void HeadInfor::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

void HeadInfor::InforRead() {
    Date& date = GameDate::Instance().date;
    date.fightNum = FightNum(date);
    Sys& sys = Sys::Instance();
    if (Text* t = fightNumText) t->text = sys.NumToString(static_cast<double>(date.fightNum));
    if (Text* t = goldNumText) t->text = sys.NumToString(date.goldNum);
    if (Text* t = handBoomNumText) t->text = sys.NumToString(static_cast<double>(date.handboomNum));
}

void HeadInfor::message(const s_message& message) {
    if (message.m_type == msg::kCollectCoin) {
        Pulse(1, &HeadInfor::is_playgold);
    } else if (message.m_type == msg::kCollectHandBoom) {
        Pulse(2, &HeadInfor::is_playdiamond);
    } else if (message.m_type == msg::kCollectFight) {
        Pulse(0, &HeadInfor::is_playdiamond);
    } else if (message.m_type == msg::kHeadInforRead) {
        InforRead();
    } else if (message.m_type == msg::kShopNotOpen) {
        canOpenShop = false;
    } else if (message.m_type == msg::kShopCanOpen) {
        canOpenShop = true;
    }
}

void HeadInfor::ShopOpen() {
    if (canOpenShop) cmessage_center::Post(msg::kShopOpen);
}

void HeadInfor::Pulse(int icon, bool HeadInfor::*flag) {
    if (icon >= static_cast<int>(images.size())) return;
    Image* image = images[static_cast<size_t>(icon)];
    if (!image) return;
    Transform* t = image->transform();
    // A pulse whose tweens died with a hidden icon must not block the next one for good.
    Ref<Transform>& running = flag == &HeadInfor::is_playgold ? goldPulse_ : diamondPulse_;
    // The flag is cleared only when the second tween completes, so it counts only while a tween
    // still runs on the remembered icon. The power and grenade icons share one flag, so a pulse on
    // either holds off the other.
    if (this->*flag && running && Tween::IsTweening(running.get())) return;
    // Tested before the flag is set, so a hidden icon is not marked as pulsing.
    if (!image->gameObject()->activeInHierarchy()) return;
    this->*flag = true;
    running = t;
    // The callbacks run later, when the icon or the bar may be gone, so they hold Refs and test
    // them before use.
    const Ref<Transform> target(t);
    const Ref<HeadInfor> self(this);
    Tween::Scale(t, kPulseScale, kPulseHalf).OnComplete([target, self, flag] {
        Transform* back = target;
        if (!back) return;
        Tween::Scale(back, 1.0f, kPulseHalf).OnComplete([self, flag] {
            if (HeadInfor* bar = self) bar->*flag = false;
        });
    });
}

}  // namespace rh
