#pragma once
// Reward bursts in the interface: icons spring out around the place that paid (a button or a
// panel), then fly one after another to the matching icon of the top bar; each arrival posts
// "CollectCoin", "CollectHandBoom" or "CollectFight" so the top bar pulses. Icons are made and
// destroyed per burst (not pooled); a burst leaves nothing behind.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/math/Vector.h"
#include "game/core/IMessage.h"

namespace rh {

class CoinFly : public Component, public IMessage {
public:
    // Icon kinds (indexes of flyObjList and _toPosList).
    static constexpr int kFight = 0;
    static constexpr int kCoin = 1;
    static constexpr int kHandBoom = 2;
    static constexpr float kStagger = 0.06f;   // seconds between two icons' departures

    Prefab parentObj;                      // template of the container of one burst (scene)
    std::vector<Prefab> flyObjList;        // icon templates by kind: 0 power, 1 coin, 2 grenade
    std::vector<Ref<Transform>> _toPosList;   // destinations by kind: the top bar's icons
    int count = 8;                         // icons per burst at factor 1, >= 0
    float range = 160.0f;                  // radius of the burst, canvas units
    float boomTime = 0.35f;                // seconds of the spring outward (cubic ease-out)
    float flyTime = 0.55f;                 // seconds of the flight to the top bar (linear)
    int adNum = 1;                         // burst factor: 1, or 2 for the big burst
    std::string type;                      // the arrival message of the current burst

    // The current burst.
    Ref<Transform> parent;
    std::vector<Ref<GameObject>> coinList;
    std::vector<Vector3> fromPos;
    std::vector<Vector3> boomPos;
    Ref<GameObject> tempCoin;

    void Start() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

    // A burst of kind 0, 1 or 2 from `pos` (interface world space) at the factor adNum.
    void CoinsFly(const Vector3& pos, int kind);

private:
    bool registered_ = false;
};

}  // namespace rh
