#pragma once
// A one-line text box. A click focuses it; while focused, text fed through Input::FeedText is
// appended (up to characterLimit code points), "backspace" removes the last character, "return"
// or "enter" ends the edit, "escape" restores the text it had when focused and ends the edit.
// Pressing anywhere else also ends the edit. onEndEdit then receives the text.
#include <string>

#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace rh {

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
public:
    enum class ContentType : uint8_t { Standard, IntegerNumber };

    Ref<Text> textComponent;       // shows the text
    Ref<Graphic> placeholder;      // shown while the text is empty
    int characterLimit = 0;        // code points; 0: no limit
    ContentType contentType = ContentType::Standard;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);            // filtered and cut to the limit; notifies
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();                     // focus (as a click does)
    void DeactivateInputField();                   // end the edit

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    // Called by the event system each frame while focused, with the frame's typing in order.
    void ProcessTyping(const std::vector<InputService::Typing>& typing);
    void RefreshLook() override;

private:
    std::string Filter(std::string_view t) const;
    void Set(const std::string& t, bool notify);
    void Show();
    std::string text_;
    std::string original_;         // the text when the edit began (escape restores it)
    bool focused_ = false;
};

}  // namespace rh
