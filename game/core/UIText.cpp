/*
 * Keeps a widget's text in the current language: Awake must find the widget first, then both
 * enabling and the language message go through Translate, which ends by setting the font size.
 */
#include "game/core/UIText.h"

#include "engine/core/GameObject.h"
#include "game/core/GameDate.h"
#include "game/core/Messages.h"
#include "game/core/StrUtil.h"
#include "game/core/cmessage_center.h"

namespace rh {

void UIText::Awake() { text = GetComponent<Text>(); }
void UIText::Start() { RegisterHandler(this); }
void UIText::OnDestroy() { UnregisterHandler(this); }
void UIText::OnEnable() { Translate(); }

void UIText::message(const s_message& message) {
    if (message.m_type == msg::kChangeLanguage) Translate();
}

void UIText::Translate() {
    if (!text) return;
    text->text = StrUtil::GetText(text->text);
    FontSizeChange();
}

void UIText::FontSizeChange() {
    if (!text) return;
    const int language = GameDate::Instance().date.language;
    // A language other than 1 or 2 gives 0, which leaves size and best-fit untouched.
    const int size = language == 1 ? CNFontSize : language == 2 ? EngFontSize : 0;
    if (size <= 0) return;
    text->resizeTextForBestFit = false;
    text->fontSize = size;
}

}  // namespace rh
