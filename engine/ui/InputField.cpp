/*
 * Keeps the text of an edit box and the start and end of an edit. Text changes go through Set,
 * which filters, stores, shows and then optionally notifies. Focus begins in OnSelect and ends in
 * DeactivateInputField, which clicks, deselection, disabling and typed keys all lead to in their
 * turn.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/ui/EventSystem.h"

namespace rh {

std::string InputField::Filter(std::string_view t) const {
    std::string out;
    for (size_t i = 0; i < t.size();) {
        size_t n = utf8::CodePointLength(t, i);
        std::string_view cp = t.substr(i, n);
        i += n;
        if (n == 1 && static_cast<unsigned char>(cp[0]) < 0x20) continue;   // one line: no control characters
        if (contentType == ContentType::IntegerNumber) {
            bool digit = n == 1 && std::isdigit(static_cast<unsigned char>(cp[0]));
            // A minus is accepted only as the first kept character: "a-5" gives "-5", while "5-3"
            // gives "53".
            bool sign = n == 1 && cp[0] == '-' && out.empty();
            if (!digit && !sign) continue;
        }
        out.append(cp);
    }
    // The limit is applied after filtering, so rejected characters use up none of it.
    if (characterLimit > 0) out = std::string(utf8::Prefix(out, static_cast<size_t>(characterLimit)));
    return out;
}

void InputField::Set(const std::string& t, bool notify) {
    std::string f = Filter(t);
    // Text that filters to the current value raises no event, for example a letter typed into a
    // number field.
    if (f == text_) return;
    text_ = std::move(f);
    Show();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& t) { Set(t, true); }
void InputField::SetTextWithoutNotify(const std::string& t) { Set(t, false); }

void InputField::Show() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::RefreshLook() {
    ApplyTransition();
    Show();
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    EventSystem::current().SetSelectedGameObject(gameObject());
    // OnSelect returns at once when already focused, so this call does no harm if selecting has
    // led there before.
    OnSelect();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the selection is, because OnDeselect leads back here; the nested call then
    // returns early and onEndEdit fires once.
    focused_ = false;
    EventSystem& es = EventSystem::current();
    if (es.currentSelectedGameObject() == gameObject()) es.SetSelectedGameObject(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::OnSelect() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    original_ = text_;
}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::ProcessTyping(const std::vector<InputService::Typing>& typing) {
    for (const InputService::Typing& t : typing) {
        // Checked for each entry, since a return, an escape or a listener may end the edit partway
        // through the frame's typing.
        if (!focused_) return;
        if (!t.key) {
            Set(text_ + t.value, true);
        } else if (t.value == "backspace") {
            Set(std::string(utf8::DropLast(text_)), true);
        } else if (t.value == "return" || t.value == "enter" || t.value == "keypad enter") {
            DeactivateInputField();
        } else if (t.value == "escape") {
            // Restored before the edit ends, so onEndEdit receives the original text.
            Set(original_, true);
            DeactivateInputField();
        }
    }
}

}  // namespace rh
