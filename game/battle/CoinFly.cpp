#include "game/battle/CoinFly.h"

#include <memory>
#include <string_view>

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/Messages.h"
#include "game/core/cmessage_center.h"

namespace rh {

namespace {

std::string_view ArrivalType(int kind) {
    switch (kind) {
        case CoinFly::kHandBoom: return msg::kCollectHandBoom;
        case CoinFly::kCoin: return msg::kCollectCoin;
        default: return msg::kCollectFight;
    }
}

}  // namespace

void CoinFly::Start() {
    RegisterHandler(this);
    registered_ = true;
}

void CoinFly::OnDestroy() {
    if (registered_) UnregisterHandler(this);
}

void CoinFly::message(const s_message& message) {
    if (message.m_type == msg::kCoinFlyEffect) {
        adNum = 1;
        CoinsFly(message.m_pos, kCoin);
    } else if (message.m_type == msg::kCoinFlyEffectBig) {
        adNum = 2;
        CoinsFly(message.m_pos, kCoin);
    } else if (message.m_type == msg::kHandboomEffect) {
        adNum = 1;
        CoinsFly(message.m_pos, kHandBoom);
    }
}

void CoinFly::CoinsFly(const Vector3& pos, int kind) {
    if (kind < 0 || kind >= static_cast<int>(flyObjList.size()) || kind >= static_cast<int>(_toPosList.size())) {
        Log::Error("CoinFly: no icon template or destination for kind {}", kind);
        return;
    }
    GameObject* canvas = GameObject::Find("Canvas");
    if (!canvas || !parentObj.build) return;

    // 1. The container, at the start point, at scale 1 under the canvas.
    GameObject* container = Instantiate(parentObj, canvas->transform());
    if (!container) return;
    Transform* box = container->transform();
    box->SetPosition(pos);
    box->SetLocalScale(Vector3::one());
    parent = box;

    // 2. The icons, where the container is.
    const int n = count * adNum;
    coinList.clear();
    fromPos.clear();
    boomPos.clear();
    type = std::string(ArrivalType(kind));
    // Canvas units to interface world units (screen pixels): the spread looks the same at any
    // window size.
    const float unit = box->lossyScale().x;
    for (int i = 0; i < n; ++i) {
        GameObject* icon = Instantiate(flyObjList[static_cast<size_t>(kind)], box);
        if (!icon) continue;
        icon->SetActive(true);
        icon->transform()->SetPosition(box->position());
        icon->transform()->SetLocalScale(Vector3::one());
        tempCoin = icon;
        coinList.emplace_back(icon);

        // 3. Where it springs to: a random point of the circle around the start, same depth.
        const Vector2 spread = Random::insideUnitCircle() * (range * unit);
        fromPos.push_back(icon->transform()->position());
        boomPos.push_back(pos + Vector3(spread.x, spread.y, 0.0f));
    }

    // 4. Out with a cubic ease-out, then one after another to the top bar at constant speed.
    // The burst's own kind and container travel with each icon, so a second burst started
    // meanwhile does not redirect this one.
    const Ref<Transform> destination = _toPosList[static_cast<size_t>(kind)];
    const auto arrival = std::make_shared<const std::string>(type);
    const Ref<GameObject> holder(container);
    const int last = static_cast<int>(coinList.size()) - 1;
    if (last < 0) {
        Destroy(container);
        return;
    }
    for (int i = 0; i <= last; ++i) {
        const Ref<GameObject> icon = coinList[static_cast<size_t>(i)];
        Tween::Move(icon->transform(), boomPos[static_cast<size_t>(i)], boomTime)
            .SetEase(Ease::OutCubic)
            .OnComplete([icon, destination, arrival, holder, i, last, flyTime = flyTime] {
                GameObject* go = icon;
                if (!go) return;
                const Vector3 to = destination ? destination->position() : go->transform()->position();
                Tween::Move(go->transform(), to, flyTime)
                    .SetDelay(static_cast<float>(i) * kStagger)
                    .SetEase(Ease::Linear)
                    .OnComplete([icon, arrival, holder, i, last] {
                        if (GameObject* done = icon) Destroy(done);
                        cmessage_center::Post(*arrival);
                        if (i == last)
                            if (GameObject* c = holder) Destroy(c);
                    });
            });
    }
}

}  // namespace rh
