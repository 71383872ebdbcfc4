/*
 * Switches a toggle's state and settles it with its group before showing the graphic and raising
 * the event. Set does the work for clicks and for both public setters, and a group turns its other
 * members off by calling Set on them in turn. A toggle is in the group's list only between
 * OnEnable, or SetGroup while active, and OnDisable.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace rh {

ToggleGroup* Toggle::group() const { return static_cast<ToggleGroup*>(group_.get()); }

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    // Stored before the group is told: the others being switched off then find this one on through
    // AnyTogglesOn and stay off.
    isOn_ = on;
    ToggleGroup* g = group();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // In a group that must keep one toggle on, the last one on cannot be switched off.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    ShowGraphic();
    // A refused switch-off has put isOn_ back to true, which differs from on, so no event is
    // raised.
    if (isOn_ == on && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* gr = graphic.get()) gr->SetCrossFadeAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::SetGroup(ToggleGroup* g) {
    // Leaves the old group while group_ still refers to it. An inactive toggle just stores the new
    // group and registers in OnEnable.
    if (ToggleGroup* old = group()) old->Unregister(this);
    group_ = g;
    if (g && isActiveAndEnabled()) {
        g->Register(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::RefreshLook() {
    ApplyTransition();
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group()) g->Register(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group()) g->Unregister(this);
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group()) g->Unregister(this);
}

// ---- group ----

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(t)) == toggles_.end()) toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Also drops entries whose toggle no longer exists.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Iterates over a copy, because a listener run by Set may add or remove toggles in toggles_.
    std::vector<Ref<Toggle>> others = toggles_;
    for (Ref<Toggle>& t : others)
        if (t && t.get() != toggle && t->isOn()) t->Set(false, sendCallback);
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Without this, Set would turn the last toggle straight back on.
    allowSwitchOff = true;
    std::vector<Ref<Toggle>> all = toggles_;
    for (Ref<Toggle>& t : all)
        if (t) t->Set(false, sendCallback);
    allowSwitchOff = old;
}

void ToggleGroup::Start() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (Ref<Toggle>& t : toggles_)
        if (t) {
            t->SetIsOn(true);
            return;
        }
}

}  // namespace rh
