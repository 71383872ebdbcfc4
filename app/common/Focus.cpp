/*
 * Moves a gamepad's focus between on-screen widgets and turns its button into pointer events.
 * Reachable is the one test of where the focus may rest, and the other methods rescan the event
 * system's selectables through it instead of keeping a list. Move, Set and Refresh change the
 * focused widget, while Press feeds a pointer down and up at its centre. Press also records what
 * was reachable, which FollowPress, run from Refresh, compares with later frames. The last centre
 * outlives the widget itself, so a lost or hidden focus resumes from that spot.
 */
#include "app/common/Focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiQuery.h"

namespace rh {
namespace {

// Half-open range: on a screen 1280 wide, x = 1279.5 is on it and x = 1280 is not.
bool OnScreen(Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::width) && p.y < static_cast<float>(Screen::height);
}

// A transform that is no RectTransform gives an empty rectangle rather than a failure.
Rect ScreenRect(const GameObject* go) {
    auto* rect = dynamic_cast<const RectTransform*>(go->transform());
    return rect ? rect->worldRect() : Rect{};
}

// The gap between two extents [a0, a1] and [b0, b1]; 0 where they overlap.
float Gap(float a0, float a1, float b0, float b1) { return std::max({0.0f, b0 - a1, a0 - b1}); }

// Unit vectors with y growing upwards, so Up is positive y.
Vector2 DirectionOf(UiFocus::Direction d) {
    switch (d) {
        case UiFocus::Direction::Up: return {0, 1};
        case UiFocus::Direction::Down: return {0, -1};
        case UiFocus::Direction::Left: return {-1, 0};
        case UiFocus::Direction::Right: return {1, 0};
    }
    return {0, 0};
}

}  // namespace

UiFocus& UiFocus::Get() { return Engine::Get().Service<UiFocus>(); }

// The ray from the widget's centre must come back to the widget itself: its hit may be a child,
// such as a label, so the handler is looked up from the hit object. A widget covered at its centre
// fails even if its edges show.
bool UiFocus::Reachable(const Selectable& s) const {
    GameObject* go = s.gameObject();
    if (!s.IsInteractable() || !go->activeInHierarchy()) return false;
    const Vector2 centre = WidgetScreenCenter(go);
    if (!OnScreen(centre)) return false;
    const RaycastResult hit = EventSystem::current().Raycast(centre);
    return hit.isValid() && EventSystem::GetEventHandler<IPointerDownHandler>(hit.gameObject.get()) == go;
}

std::vector<GameObject*> UiFocus::Candidates() const {
    std::vector<GameObject*> out;
    for (Selectable* s : EventSystem::current().selectables())
        if (Reachable(*s)) out.push_back(s->gameObject());
    return out;
}

std::vector<Ref<GameObject>> UiFocus::Reachables() const {
    std::vector<Ref<GameObject>> out;
    for (GameObject* go : Candidates()) out.emplace_back(go);
    return out;
}

// Counts down even when it changes nothing, so the watch ends by itself. Refresh calls it with the
// press released and the focused widget still reachable.
void UiFocus::FollowPress() {
    --followFrames_;
    const std::vector<Ref<GameObject>> now = Reachables();
    auto in = [](const std::vector<Ref<GameObject>>& list, const GameObject* go) {
        return std::any_of(list.begin(), list.end(), [go](const Ref<GameObject>& r) { return r.get() == go; });
    };
    for (const Ref<GameObject>& before : atPress_)
        if (before.get() != focused_.get() && in(now, before.get())) return;   // not covered (yet)
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    const Vector2 from = WidgetScreenCenter(focused_.get());
    for (const Ref<GameObject>& r : now) {
        // Only widgets that were out of reach at the press compete, so the pressed widget's old
        // neighbours can't win.
        if (in(atPress_, r.get())) continue;
        const float d = Vector2::Distance(WidgetScreenCenter(r.get()), from);
        if (d < bestDistance) bestDistance = d, best = r.get();
    }
    if (!best) return;   // nothing new yet: it may still be opening
    focused_ = best;
    lastCentre_ = WidgetScreenCenter(best);
    followFrames_ = 0;
}

// On equal distances the earlier selectable wins. When nothing is reachable the focus becomes null
// but lastCentre_ stays, so a later search starts from the same place.
void UiFocus::FocusNearest(Vector2 to) {
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Selectable* s : EventSystem::current().selectables()) {
        if (!Reachable(*s)) continue;
        const float d = Vector2::Distance(WidgetScreenCenter(s->gameObject()), to);
        if (d < bestDistance) bestDistance = d, best = s->gameObject();
    }
    focused_ = best;
    if (best) lastCentre_ = WidgetScreenCenter(best);
}

void UiFocus::Move(Direction direction) {
    GameObject* current = focused_.get();
    Selectable* own = current ? current->GetComponent<Selectable>() : nullptr;
    // With no usable focus the direction is not followed: this call only shows the focus near the
    // starting point, and the next one moves it.
    if (!shown_ || !own || !Reachable(*own)) {
        shown_ = true;
        const Vector2 start = lastCentre_.x >= 0 ? lastCentre_
                                                 : Vector2(static_cast<float>(Screen::width) * 0.5f, static_cast<float>(Screen::height) * 0.3f);
        FocusNearest(start);
        return;
    }
    // A slider steps its value sideways: a tenth of its range, or one whole number.
    if (auto* slider = dynamic_cast<Slider*>(own); slider && (direction == Direction::Left || direction == Direction::Right)) {
        // A range of 0 to 5 steps by 0.5, or by 1 when the slider holds whole numbers.
        const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10.0f;
        // Right raises the value unless the slider runs right to left, where Left does. The return
        // below keeps sideways input on the slider; up and down go on to the search.
        const bool towardsMax = (direction == Direction::Right) != (slider->direction == SliderDirection::RightToLeft);
        slider->SetValue(slider->value() + (towardsMax ? step : -step));
        return;
    }
    const Vector2 from = WidgetScreenCenter(current), way = DirectionOf(direction);
    const Rect at = ScreenRect(current);
    const bool sideways = way.y == 0;
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : EventSystem::current().selectables()) {
        GameObject* go = s->gameObject();
        if (go == current || !Reachable(*s)) continue;
        // The centre must lie at least one pixel that way, which drops widgets level with this
        // one.
        if (Vector2::Dot(WidgetScreenCenter(go) - from, way) < 1.0f) continue;   // not that way
        const Rect r = ScreenRect(go);
        // Before the small centre term, a widget 10 ahead and 30 aside scores 10 + 2 * 30 = 70 and
        // loses to one 50 straight ahead, which scores 50.
        const float along = sideways ? Gap(at.x, at.xMax(), r.x, r.xMax()) : Gap(at.y, at.yMax(), r.y, r.yMax());
        const float across = sideways ? Gap(at.y, at.yMax(), r.y, r.yMax()) : Gap(at.x, at.xMax(), r.x, r.xMax());
        // Equal gaps: the nearer centre.
        const float score = along + 2.0f * across + 0.01f * Vector2::Distance(WidgetScreenCenter(go), from);
        if (score < bestScore) bestScore = score, best = go;
    }
    if (!best) return;   // nothing further that way: the focus stays
    focused_ = best;
    lastCentre_ = WidgetScreenCenter(best);
}

void UiFocus::Press(bool down) {
    if (!down) {
        // The up is fed only for a press in hand, so Hide can call this at any time.
        if (pressing_) Input::FeedPointer(kPointerId, PointerPhase::Up, pressedAt_);
        pressing_ = false;
        return;
    }
    if (pressing_) return;
    GameObject* go = focused();
    if (!go) {
        // Without a focus Move takes its showing branch, so the direction passed makes no
        // difference. pressing_ stays false and the matching release feeds nothing.
        Move(Direction::Up);   // shows it; the next press presses
        return;
    }
    pressedAt_ = WidgetScreenCenter(go);
    pressing_ = true;
    // Recorded before the pointer goes down, so nothing the press opens can be counted as already
    // there.
    atPress_ = Reachables();
    followFrames_ = kFollowFrames;
    Input::FeedPointer(kPointerId, PointerPhase::Down, pressedAt_);
}

// A refused widget leaves the focus, and whether it is shown, as they were.
bool UiFocus::Set(GameObject* go) {
    Selectable* s = go ? go->GetComponent<Selectable>() : nullptr;
    if (!s || !Reachable(*s)) return false;
    shown_ = true;
    focused_ = go;
    lastCentre_ = WidgetScreenCenter(go);
    return true;
}

// Releases first, so a held press still gets its up. focused_ and lastCentre_ are kept for the
// next Move.
void UiFocus::Hide() {
    Press(false);
    shown_ = false;
    followFrames_ = 0;
}

void UiFocus::Refresh() {
    if (!shown_) return;
    GameObject* go = focused_.get();
    Selectable* own = go ? go->GetComponent<Selectable>() : nullptr;
    if (own && Reachable(*own)) {
        // The follow frames are used up only after the release, so a long hold does not spend
        // them.
        if (followFrames_ > 0 && !pressing_) FollowPress();
        // Reads focused_ again because FollowPress may just have changed it.
        lastCentre_ = WidgetScreenCenter(focused_.get());
        return;
    }
    followFrames_ = 0;
    if (pressing_) return;   // the press in hand decides what comes next
    // lastCentre_ is still negative only if no widget has been focused yet; the search then starts
    // at the middle of the bottom edge.
    FocusNearest(lastCentre_.x >= 0 ? lastCentre_ : Vector2(static_cast<float>(Screen::width) * 0.5f, 0));
}

Rect UiFocus::focusRect() const {
    GameObject* go = focused();
    if (!go) return {};
    Rect r = ScreenRect(go);
    // A slider's knob may stand out of its track: the frame goes round both.
    if (auto* slider = go->GetComponent<Slider>(); slider && slider->handleRect) {
        const Rect k = slider->handleRect->worldRect();
        const float x0 = std::min(r.x, k.x), y0 = std::min(r.y, k.y);
        // A track from x 100 to 300 with a knob from 290 to 320 gives x 100 and width 220.
        r = {x0, y0, std::max(r.xMax(), k.xMax()) - x0, std::max(r.yMax(), k.yMax()) - y0};
    }
    return r;
}

}  // namespace rh
