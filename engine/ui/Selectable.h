#pragma once
// Base of the widgets a player presses (buttons, toggles, sliders, input fields): whether it
// responds, and how it looks in each state. Front ends read the state (or simply draw the target
// graphic, whose canvasTint the selectable keeps up to date at the end of every frame).
#include "engine/assets/Sprite.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"

namespace rh {

enum class SelectionState : uint8_t { Normal, Highlighted, Pressed, Disabled };
enum class Transition : uint8_t { None, ColorTint, SpriteSwap };

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;  // 1..5, brightens all four
};

struct SpriteState {
    SpriteRef highlightedSprite;
    SpriteRef pressedSprite;
    SpriteRef disabledSprite;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;       // SpriteSwap: shown on the target Image
    Ref<Graphic> targetGraphic;    // tinted or swapped; defaults to a graphic on the same object

    // Responds to presses: its own flag, active and enabled, and every CanvasGroup above allows it.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerDown() const { return pressCount_ > 0; }
    bool isPointerInside() const { return insideCount_ > 0; }
    // Applies the state's tint or sprite to the target graphic (the event system calls this at
    // the end of every frame; widgets call it when their state changes).
    void ApplyTransition();
    // Brings everything the widget shows up to date (its transition, a slider's fill, a toggle's
    // mark); the event system calls it at the end of every frame.
    virtual void RefreshLook() { ApplyTransition(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

private:
    int pressCount_ = 0;           // pointers holding it down
    int insideCount_ = 0;          // pointers over it
};

}  // namespace rh
