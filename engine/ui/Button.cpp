/*
 * Invokes onClick on left clicks, dropping them while the button isn't interactable.
 */
#include "engine/ui/Button.h"

namespace rh {

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace rh
