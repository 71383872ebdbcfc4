#pragma once
// Marks a text widget for translation: when shown, and when "ChangeLanguage" arrives, its text is
// replaced by StrUtil::GetText of itself and the font size of the language is applied.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/core/IMessage.h"

namespace rh {

class UIText : public Component, public IMessage {
public:
    Ref<Text> text;          // the widget on the same object, found when the component is made
    int CNFontSize = 0;      // font size in Chinese; 0 or less keeps the layout's size
    int EngFontSize = 0;     // font size in English; 0 or less keeps the layout's size

    void Awake() override;
    void Start() override;       // registers on the bus
    void OnEnable() override;
    void OnDestroy() override;   // unregisters
    void message(const s_message& message) override;

    void FontSizeChange();

private:
    void Translate();
};

}  // namespace rh
