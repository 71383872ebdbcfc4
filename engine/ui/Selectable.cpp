/*
 * Tracks which pointers press or hover over a widget and turns that into the look of its target
 * graphic. The pointer handlers keep two counters, currentSelectionState ranks them together with
 * interactability, and ApplyTransition writes the resulting tint or sprite. Enabling and disabling
 * also add the widget to and remove it from the event system's list.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace rh {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

SelectionState Selectable::currentSelectionState() const {
    // The order is the priority: disabled hides a press, and a press hides hovering.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressCount_ > 0) return SelectionState::Pressed;
    if (insideCount_ > 0) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyTransition() {
    Graphic* target = targetGraphic.get();
    if (!target) return;
    // An inactive widget takes the Normal look, since IsInteractable is false for it and would
    // otherwise select the disabled one.
    const SelectionState state = isActiveAndEnabled() ? currentSelectionState() : SelectionState::Normal;
    Color tint = Color::white();
    SpriteRef sprite;
    switch (transition) {
        case Transition::None: break;
        case Transition::ColorTint: {
            Color c = state == SelectionState::Disabled      ? colors.disabledColor
                      : state == SelectionState::Pressed     ? colors.pressedColor
                      : state == SelectionState::Highlighted ? colors.highlightedColor
                                                             : colors.normalColor;
            tint = c * colors.colorMultiplier;
            break;
        }
        case Transition::SpriteSwap:
            sprite = state == SelectionState::Disabled      ? spriteState.disabledSprite
                     : state == SelectionState::Pressed     ? spriteState.pressedSprite
                     : state == SelectionState::Highlighted ? spriteState.highlightedSprite
                                                            : nullptr;
            break;
    }
    // Written for every transition type: None and SpriteSwap pass white, which clears a tint left
    // from an earlier ColorTint.
    target->SetCanvasTint(tint);
    if (auto* image = dynamic_cast<Image*>(target); image && transition == Transition::SpriteSwap)
        image->overrideSprite = sprite;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    EventSystem::current().AddSelectable(this);
    ApplyTransition();
}

void Selectable::OnDisable() {
    EventSystem::current().RemoveSelectable(this);
    // Cleared before the look is applied. An up or exit that still arrives later finds zero and
    // cannot push a counter negative.
    pressCount_ = insideCount_ = 0;
    ApplyTransition();
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsInteractable()) return;
    ++pressCount_;
    ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    // Interactability is not checked, so a press that began before the widget was switched off is
    // still released. With two fingers down, lifting one leaves the count at 1 and the widget
    // stays pressed.
    if (e.button != InputButton::Left || pressCount_ == 0) return;
    --pressCount_;
    ApplyTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Counted even while not interactable, so the highlight appears as soon as the widget responds
    // again under a resting pointer.
    ++insideCount_;
    ApplyTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    if (insideCount_ > 0) --insideCount_;
    ApplyTransition();
}

}  // namespace rh
