/*
 * Start records where each child sits; each enable shows the children, and after the flight the
 * coroutine hides them and puts them back before the bullet is recycled.
 */
#include "game/battle/Bullet.h"

#include "game/core/Sys.h"

namespace rh {

void Bullet::Start() {
    bulletSonPos.clear();
    // A missing child still gets an entry, keeping both lists on the same index.
    for (const Ref<GameObject>& son : bulletSons)
        bulletSonPos.push_back(son ? son->transform()->localPosition() : Vector3::zero());
}

void Bullet::OnEnable() {
    for (const Ref<GameObject>& son : bulletSons)
        if (son) son->SetActive(true);
    StartCoroutine(Life());
}

Co Bullet::Life() {
    co_await WaitForSeconds(flyTime);
    for (size_t i = 0; i < bulletSons.size(); ++i) {
        GameObject* son = bulletSons[i];
        if (!son) continue;
        son->SetActive(false);
        if (i < bulletSonPos.size()) son->transform()->SetLocalPosition(bulletSonPos[i]);
    }
    co_await WaitForSeconds(kRecycleDelay);
    Sys::Instance().Recycle(recycleStr, gameObject());
}

}  // namespace rh
