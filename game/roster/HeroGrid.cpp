/*
 * Turns presses into messages and keeps a tile's shown level in step with its stored one.
 * `GridBorn` and `Compose` set `lv` first; `ShowLevel` then brings the text, the object name and
 * the portrait after it, at once or partway into the merge animation. A press or release changes
 * the tag before posting, because the board finds the pressed tile by its tag. The home is derived
 * from `targetFather`, not from the present parent, so it survives a lift and must be updated
 * whenever the tile changes cell.
 */
#include "game/roster/HeroGrid.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/ui/Toggle.h"
#include "game/core/Messages.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/roster/AllModelRenderControl.h"

namespace rh {

std::string HeroGrid::ModelPath(int level) { return "HeroModel/hero" + std::to_string(level + 1); }

void HeroGrid::Start() {
    RegisterHandler(this);
    registered_ = true;
}

void HeroGrid::OnDestroy() {
    // `Start` sets the flag, so a tile destroyed before it ran has no registration to undo.
    if (registered_) UnregisterHandler(this);
    if (AllModelRenderControl* renderer = AllModelRenderControl::Instance)
        if (RawImage* image = heroRawImage) renderer->RemoveRener(image);
}

void HeroGrid::OnEnable() {
    // A tile from the pool keeps its old level until GridBorn gives it a new one.
    if (Animator* anim = composeAnim) anim->Play("idel");
    // Mends a text that no longer matches `lv`, as when a merge set the level but its delayed text
    // never came: `lv` 4 must read "5".
    if (lv >= 0 && fishText && fishText->text != std::to_string(lv + 1)) ShowLevel(std::to_string(lv), lv);
    gameObject()->layer = kNewLayer;
    StartCoroutine(NewForAMoment());
}

Co HeroGrid::NewForAMoment() {
    co_await WaitForSeconds(kNewSeconds);
    gameObject()->layer = kUiLayer;
}

void HeroGrid::ShowLevel(const std::string& imageName, int level) {
    if (Text* t = fishText) t->text = std::to_string(level + 1);
    gameObject()->name = imageName;
    if (AllModelRenderControl* renderer = AllModelRenderControl::Instance) {
        if (RawImage* image = heroRawImage) renderer->RequestRender(image, ModelPath(level));
    } else {
        Log::Warning("HeroGrid: no portrait renderer in this scene; the tile shows its level only");
    }
}

void HeroGrid::GridBorn(const std::string& imageName, int lvNum, Transform* targetGrids, bool boxShow) {
    lv = lvNum;
    if (boxShow)
        if (Animator* anim = composeAnim) anim->Play("born", -1, 0.0f);
    ChangeTargetFather(targetGrids);
    ShowLevel(imageName, lvNum);
}

void HeroGrid::Compose(const std::string& imageName, int lvNum) {
    lv = lvNum;
    // A hidden tile shows its new level at once (its next showing would do it anyway).
    if (!gameObject()->activeInHierarchy()) {
        ShowLevel(imageName, lvNum);
        return;
    }
    if (Animator* anim = composeAnim) anim->SetTrigger("play");
    StartCoroutine(ComposeSteps(imageName, lvNum));
}

// The name is taken by value because the coroutine outlives the caller's string across its waits.
Co HeroGrid::ComposeSteps(std::string imageName, int level) {
    co_await WaitForSeconds(kComposeTextDelay);
    ShowLevel(imageName, level);
    co_await WaitForSeconds(kComposeLength - kComposeTextDelay);
    if (Animator* anim = composeAnim) anim->Play("idel");
}

void HeroGrid::ChangeTargetFather(Transform* targetGrids) {
    targetFather = targetGrids ? targetGrids->GetChild(1) : nullptr;
}

Transform* HeroGrid::HomeCell() const {
    Transform* anchor = targetFather;
    return anchor ? anchor->parent() : nullptr;
}

// The whole name must be a number: "12" gives 12, while "12a", an empty name or an overflowing one
// gives `lv`.
int HeroGrid::NameLevel() const {
    const std::string& name = gameObject()->name;
    int level = lv;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), level);
    return ec == std::errc() && end == name.data() + name.size() ? level : lv;
}

void HeroGrid::ReturnHome() {
    SetHomeLit(false);
    if (Transform* cell = HomeCell()) {
        transform()->SetParent(cell, false);
        transform()->SetLocalPosition(Vector3::zero());
    }
}

void HeroGrid::SetHomeLit(bool on) {
    if (Transform* cell = HomeCell())
        if (Toggle* toggle = cell->gameObject()->GetComponent<Toggle>()) toggle->SetIsOn(on);
}

void HeroGrid::HandDown() {
    // Set here and not in `ButtonDown`, so a press made through `ButtonDown` alone does not count
    // as the player's hand.
    Sys::Instance().handMove = true;
    ButtonDown();
}

void HeroGrid::ButtonDown() {
    SetHomeLit(true);
    gameObject()->tag = kPressedTag;
    cmessage_center::Post(msg::kGridButtonDown);
}

void HeroGrid::HandUp() {
    Sys::Instance().handMove = false;
    ButtonUp();
}

void HeroGrid::ButtonUp() {
    gameObject()->tag = kRestTag;
    cmessage_center::Post(msg::kGridButtonUp);
}

void HeroGrid::AutoComposeCancel() { gameObject()->tag = kRestTag; }

// Reaches registered tiles whether held or not. A hidden one is released but starts no coroutine.
void HeroGrid::message(const s_message& m) {
    if (m.m_type != msg::kReleaseAllTiles) return;
    HandUp();
    if (gameObject()->activeInHierarchy()) StartCoroutine(ReturnHomeSoon());
}

Co HeroGrid::ReturnHomeSoon() {
    co_await WaitForSeconds(kReturnHomeDelay);
    ReturnHome();
}

}  // namespace rh
